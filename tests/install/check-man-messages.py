#!/usr/bin/env python3
"""Every message a manual page quotes is one the programs really say.

A quoted sentence of a manual page (in double quotes, at least 12 characters, ending with
".", "!" or "?") must stand, word for word up to blanks and line breaks, in a string of the
programs' sources (adjacent string literals joined) or in a help page's text (a topic's title).
The "shs: " before a message is the program's own prefix; a message the error box ends with a
full stop may stand in the sources without it.

    usage: check-man-messages.py SOURCE-DIR
"""
import html
import pathlib
import re
import sys


def man_text(path):
    lines = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith('.\\"'):
            continue
        if line.startswith("."):
            macro, _, rest = line.partition(" ")
            if macro in (".B", ".BR", ".I", ".IR", ".RB", ".BI", ".IB", ".RI", ".TP", ".SH", ".SS"):
                rest = rest.replace('" "', " ").replace('"', "")
            line = rest
        for escape, plain in (("\\-", "-"), ("\\(dq", '"'), ("\\e", "\\"), ("\\&", ""), ("\\ ", " ")):
            line = line.replace(escape, plain)
        lines.append(re.sub(r"\\f[BIRP]", "", line))
    return " ".join(lines)


def literals(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    for run in re.finditer(r'(?:"(?:[^"\\\n]|\\.)*"\s*)+', text):
        parts = re.findall(r'"((?:[^"\\\n]|\\.)*)"', run.group(0))
        yield "".join(parts).replace('\\"', '"').replace("\\n", "\n").replace("\\\\", "\\")


def normal(text):
    return re.sub(r"\s+", " ", text).strip()


def main():
    root = pathlib.Path(sys.argv[1])
    said = []
    for folder in ("engine", "cli", "ui"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                said.extend(normal(text) for text in literals(path))
    for path in sorted((root / "help").rglob("*.html")):
        said.append(normal(html.unescape(re.sub(r"<[^>]*>", " ", path.read_text(encoding="utf-8")))))
    everything = "\0".join(said)

    checked = 0
    wrong = []
    for page in sorted((root / "packaging" / "man").glob("*.1")):
        for quoted in re.findall(r'"([^"]*)"', man_text(page)):
            message = normal(quoted)
            if len(message) < 12 or not re.search(r"[.!?]$", message):
                continue
            checked += 1
            if message.startswith("shs: "):
                message = message[len("shs: "):]
            if message not in everything and message[:-1] + "\0" not in everything + "\0":
                wrong.append(f'{page.name}: "{message}"')
    if checked == 0:
        print("FAIL: no quoted message found in the manual pages")
        return 1
    for line in wrong:
        print(f"FAIL: the programs never say {line}")
    print(f"{checked} quoted messages checked, {len(wrong)} not said by the programs")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
