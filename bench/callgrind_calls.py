#!/usr/bin/env python3
"""Instructions per call of the functions whose names match a pattern, from a callgrind output:
the inclusive cost of every call to them (calls from a matching function to itself left out),
over the number of those calls.

    callgrind_calls.py CALLGRIND_OUT PATTERN
"""
import re
import sys


def main():
    path, pattern = sys.argv[1], re.compile(sys.argv[2])
    names = {}
    current = None  # the function whose costs follow
    target = None  # the function of the last calls= line
    calls = cost = 0
    pending = None  # calls of a call line, waiting for its cost line
    with open(path, errors="replace") as f:
        for line in f:
            m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?", line)
            if m:
                kind, ident, name = m.groups()
                if name:
                    names[ident] = name.strip()
                if kind == "fn":
                    current = ident
                else:
                    target = ident
                continue
            if line.startswith("calls="):
                pending = int(line.split("=")[1].split()[0])
                continue
            if pending is not None:
                fields = line.split()
                if (pattern.search(names.get(target, ""))
                        and not pattern.search(names.get(current, ""))):
                    calls += pending
                    cost += int(fields[1]) if len(fields) > 1 else 0
                pending = None
    if calls == 0:
        sys.exit("no calls to a function matching " + sys.argv[2])
    print(f"{cost / calls:.0f} {calls}")


main()
