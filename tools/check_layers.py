#!/usr/bin/env python3
"""Fails on an include that points up or sideways against the house's layers, and on SDL
included anywhere but the SDL backend.

    tools/check_layers.py [ROOT]

The layers, lowest first; a file may include its own layer and the layers below it:

    engine/  <  game/ board/ cells/ progress/ menus/ hud/ sound/ diag/  <  scene/
             <  platform/sdl/, platform/web/  <  app/

The game folders are one layer and include each other. tests/, bench/ and tools/ may include
anything. A top-level folder of C++ that is in no layer fails too, so that a new folder is given
its place here (and a library in CMakeLists.txt) before it grows.
"""

import os
import re
import subprocess
import sys

# (layer name, rank, folders). Ranks order the layers; two layers of one rank (a second
# backend beside platform/sdl) may not include each other.
LAYERS = [
    ("engine", 0, ["engine"]),
    ("game", 1, ["game", "board", "cells", "progress", "menus", "hud", "sound", "diag"]),
    ("scene", 2, ["scene"]),
    ("platform/sdl", 3, ["platform/sdl"]),
    ("platform/web", 3, ["platform/web"]),
    ("app", 4, ["app"]),
]
FREE = ["tests", "bench", "tools"]  # may include any layer
SDL_HOME = "platform/sdl"
# The trivial SDL window that the window's figures are measured against, and the desktop
# backend's own tests, which drive SDL (a virtual gamepad) to reach the backend's handlers.
SDL_ALSO = ["bench/floor/", "tests/platform/"]
# The headless runner reaches the backend's renderer only through what main hands in, and its
# script library (the commands, the session, the snapshot) is shared by both backends.
BACKEND_FREE = {f"app/{name}": "platform" for name in [
    "headless.cpp", "headless.h", "script.cpp", "script.h", "session.cpp", "session.h",
    "snapshot.cpp", "snapshot.h"]}

SOURCE = re.compile(r"\.(cpp|cc|h|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL = re.compile(r"^(SDL2/|SDL[_.]|SDL$)")


def layer_of(path):
    """The layer (name, rank) of a file or included path, or None when it is in none."""
    for name, rank, folders in LAYERS:
        for folder in folders:
            if path.startswith(folder + "/"):
                return name, rank
    return None


def sources(root):
    try:
        out = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout
        files = out.splitlines()
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            files += [os.path.relpath(os.path.join(top, n), root) for n in names]
    return sorted(f for f in files if SOURCE.search(f) and os.path.isfile(os.path.join(root, f)))


def allowed(home):
    names = [name for name, r, _ in LAYERS if r < home[1]] + ["itself"]
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


def check(root):
    faults = []
    for path in sources(root):
        home = layer_of(path)
        free = path.split("/")[0] in FREE
        if not home and not free and "/" in path:
            faults.append(f"{path}: the folder is in no layer of tools/check_layers.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            opening, target = m.group(1), m.group(2)
            closing = ">" if opening == "<" else '"'
            where = f"{path}:{number}: #include {opening}{target}{closing}"
            if SDL.match(target) and not path.startswith(tuple([SDL_HOME + "/"] + SDL_ALSO)):
                faults.append(f"{where}: SDL is included only in {SDL_HOME}/")
                continue
            forbidden = BACKEND_FREE.get(path)
            if forbidden and target.startswith(forbidden + "/"):
                faults.append(f"{where}: the headless runner takes its renderer from main, "
                              f"not from {forbidden}/")
                continue
            to = layer_of(target)
            if free or not to or not home:
                continue
            if to[0] != home[0] and to[1] >= home[1]:
                way = "up" if to[1] > home[1] else "sideways"
                faults.append(f"{where}: points {way}; {home[0]} includes only {allowed(home)}")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check_layers: {len(faults)} against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
