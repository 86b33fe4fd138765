#!/usr/bin/env python3
"""The rooms' directions, read from directions.txt, held by every #include of the sources.

Compiler-independent and quick: it reads the include lines, so it says the same under any
compiler. An include of a folder the room may not name, a relative include ("../", "./x/"),
or a Qt header in the engine, is an error.

    usage: check-directions.py SOURCE-DIR [--plant FILE LINE]
--plant adds LINE to FILE (relative to SOURCE-DIR) in what is read, to show that a wrong include
is caught; nothing is written.
"""
import pathlib
import re
import sys

SOURCES = (".cpp", ".h", ".inc")


def rooms(table):
    allowed = {}
    for line in table.read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].split()
        if line:
            allowed[line[0]] = set(line[1:]) | {line[0], "shs"}
    return allowed


def room_of(relative, allowed):
    folders = [room for room in allowed if relative == room or relative.startswith(room + "/")]
    return max(folders, key=len) if folders else None


def folder_of(header):
    parts = header.split("/")
    # engine/internal/X.h names engine/internal; engine/X.h names engine; ui/widgets/X.h names ui/widgets
    if len(parts) >= 3 and parts[0] in ("engine", "ui", "web"):
        return "/".join(parts[:2])
    return parts[0] if len(parts) > 1 else None


def main():
    root = pathlib.Path(sys.argv[1])
    planted = {}
    if len(sys.argv) == 5 and sys.argv[2] == "--plant":
        planted[sys.argv[3]] = sys.argv[4]
    allowed = rooms(pathlib.Path(__file__).with_name("directions.txt"))
    files = {}
    for room in allowed:
        for path in (root / room).rglob("*"):
            if path.suffix in SOURCES and path.is_file():
                files[path.relative_to(root).as_posix()] = path.read_text(encoding="utf-8", errors="replace")
    for name, line in planted.items():
        files[name] = files.get(name, "") + "\n" + line + "\n"

    errors = []
    for name, text in sorted(files.items()):
        room = room_of(name, allowed)
        if room is None:
            continue
        for number, line in enumerate(text.splitlines(), 1):
            quoted = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            angled = re.match(r"\s*#\s*include\s+<([^>]+)>", line)
            where = f"{name}:{number}"
            if quoted:
                header = quoted.group(1)
                if header.startswith("../") or header.startswith("./") or "/../" in header:
                    errors.append(f"{where}: relative include across rooms: {header}")
                    continue
                folder = folder_of(header)
                if folder is None:
                    continue  # a header beside the source
                if folder not in allowed[room]:
                    errors.append(f"{where}: {room} may not include {header}")
            elif angled and (room == "engine" or room.startswith("engine/")) and angled.group(1).startswith("Q"):
                errors.append(f"{where}: the engine includes no Qt header: {angled.group(1)}")
    for error in errors:
        print(f"FAIL: {error}")
    print(f"{len(files)} files of {len(allowed)} rooms read, {len(errors)} wrong includes")
    return 1 if errors or not files else 0


if __name__ == "__main__":
    sys.exit(main())
