#!/usr/bin/env python3
"""The rooms' directions, read from directions.txt, held by every #include of the sources.

Compiler-independent and quick: it reads the include lines, so it says the same under any
compiler. A room's public headers sit in <room>/include/<room>/, so an include names its room
and its file ("ui/widgets/MessageDlg.h" is of the room ui/widgets); a name without a folder is a
header beside the source. An include of a room the including room may not name (in quotes or
in angle brackets), a relative include ("../", "./x/"), or a Qt header in the engine, is an error.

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
    # "ui/widgets/X.h" names the room ui/widgets, "engine/internal/X.h" engine/internal, "X.h" none
    return header.rpartition("/")[0] or None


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

    known = set(allowed) | set().union(*allowed.values())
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
            elif angled:
                header = angled.group(1)
                if folder_of(header) in known and folder_of(header) not in allowed[room]:
                    errors.append(f"{where}: {room} may not include {header}")
                elif (room == "engine" or room.startswith("engine/")) and header.startswith("Q"):
                    errors.append(f"{where}: the engine includes no Qt header: {header}")
    for error in errors:
        print(f"FAIL: {error}")
    print(f"{len(files)} files of {len(allowed)} rooms read, {len(errors)} wrong includes")
    return 1 if errors or not files else 0


if __name__ == "__main__":
    sys.exit(main())
