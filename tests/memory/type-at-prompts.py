#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own, as a person at a terminal would: each time
the command writes a prompt that asks for a phrase (a line ending in ": " that names a phrase),
the first line of PHRASE_FILE is typed, then Enter. A key typed before the prompt would be
flushed with the type-ahead, so nothing is typed early. Everything the terminal shows is copied
to standard error; the exit status is the command's.
  usage: type-at-prompts.py PHRASE_FILE COMMAND [ARG...]
"""
import os
import pty
import re
import select
import sys
import time

PROMPT = re.compile(rb"[Pp]hrase[^\r\n]*: $")
TIMEOUT = 300  # seconds without the command ending: it is ended and the run fails


def main():
    with open(sys.argv[1], "rb") as source:
        line = source.readline().rstrip(b"\n") + b"\n"
    pid, terminal = pty.fork()
    if pid == 0:
        os.execvp(sys.argv[2], sys.argv[2:])
    shown = b""  # what the terminal showed since the last phrase was typed
    typed = 0
    deadline = time.monotonic() + TIMEOUT
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            sys.stderr.write("type-at-prompts: the command did not end\n")
            return 1
        ready, _, _ = select.select([terminal], [], [], left)
        if not ready:
            continue
        try:
            chunk = os.read(terminal, 4096)
        except OSError:  # the terminal is closed once the command has ended
            chunk = b""
        if not chunk:
            break
        sys.stderr.buffer.write(chunk)
        sys.stderr.flush()
        shown += chunk
        if PROMPT.search(shown):
            os.write(terminal, line)
            typed += 1
            shown = b""
    _, status = os.waitpid(pid, 0)
    sys.stderr.write("\ntype-at-prompts: typed the phrase %d times\n" % typed)
    return os.waitstatus_to_exitcode(status)


if __name__ == "__main__":
    sys.exit(main())
