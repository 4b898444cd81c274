#!/usr/bin/env python3
"""Fails on a link or an include that goes against the house's layers, on a backend's headers
included outside their backend, and on C++ that belongs to no library.

    tools/check_layers.py [--build DIR] [ROOT]

The layers are CMake's: the order of their libraries is QUORILA_LAYERS in CMakeLists.txt, and
which file is in which library, what each library links and where it finds its headers are read
from a build's CMake file API (DIR, configured again to answer; without --build a scratch
configuration of ROOT). Then:

- a library of a layer links only libraries of lower layers;
- a file includes only files of its own library and of what that library links, its includes
  resolved as the compiler would (a quoted include beside the including file first, then the
  library's include folders), so "../game/game.h" is judged by where it lands;
- SDL is included only in the desktop backend, Emscripten's and GL's headers only in the
  browser backend (and a few named places that drive SDL for tests and figures);
- every C and C++ file (any extension, at the top level too) is in a library or beside one; a
  header is in the library of the source of its name, else of the sources of its folder.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

EXTENSIONS = (".c", ".cc", ".cpp", ".cxx", ".c++", ".h", ".hh", ".hpp", ".hxx", ".h++", ".inl",
              ".ipp", ".tcc", ".tpp", ".ixx", ".cppm")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Headers of a platform, and the only places that may include them.
CONFINED = [
    ("SDL", re.compile(r"^(SDL2/|SDL[_.]|SDL$)"),
     # The trivial window the game's window is measured against, and the desktop backend's own
     # tests, which drive SDL (a virtual gamepad) to reach the backend's handlers.
     ["platform/sdl/", "bench/floor/", "tests/platform/"]),
    ("Emscripten", re.compile(r"^(emscripten[/.]|emscripten$)"), ["platform/web/"]),
    ("GL", re.compile(r"^(GL|GLES\d?|EGL|KHR|webgl)/"), ["platform/web/"]),
]


def git_files(root):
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
    return sorted(f for f in files if f.lower().endswith(EXTENSIONS)
                  and not f.startswith("build") and os.path.isfile(os.path.join(root, f)))


def query_cmake(root, build):
    """Configures `build` from `root` with the file API asked, and reads its answer: the
    targets (name: {sources, includes, links}) and the layers' order."""
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    for kind in ("codemodel-v2", "cache-v2"):
        open(os.path.join(query, kind), "w").close()
    done = subprocess.run(["cmake", "-S", root, "-B", build], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"check_layers: cmake cannot configure {root}:\n{done.stderr}")
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = max(f for f in os.listdir(reply) if f.startswith("index-"))
    with open(os.path.join(reply, index)) as f:
        objects = {o["kind"]: o["jsonFile"] for o in json.load(f)["objects"]}

    def read(name):
        with open(os.path.join(reply, name)) as f:
            return json.load(f)

    cache = {e["name"]: e["value"] for e in read(objects["cache"])["entries"]}
    if "QUORILA_LAYERS" not in cache:
        raise SystemExit("check_layers: CMakeLists.txt sets no QUORILA_LAYERS")
    layers = [group.split() for group in cache["QUORILA_LAYERS"].split(";") if group.strip()]

    codemodel = read(objects["codemodel"])
    config = codemodel["configurations"][0]
    ids = {t["id"]: t["name"] for t in config["targets"]}
    source_dir = os.path.realpath(codemodel["paths"]["source"])
    targets = {}
    for t in config["targets"]:
        target = read(t["jsonFile"])
        includes = []
        for group in target.get("compileGroups", []):
            for inc in group.get("includes", []):
                path = os.path.realpath(inc["path"])
                if path not in includes:
                    includes.append(path)
        sources = []
        for s in target.get("sources", []):
            path = s["path"]
            path = os.path.realpath(path if os.path.isabs(path) else os.path.join(source_dir, path))
            if path.startswith(source_dir + os.sep):
                sources.append(os.path.relpath(path, source_dir))
        targets[target["name"]] = {
            "type": target["type"],
            "sources": sources,
            "includes": includes,
            "links": [ids[d["id"]] for d in target.get("dependencies", []) if d["id"] in ids],
        }
    return targets, layers


def check(root, targets, layers):
    faults = []
    rank = {name: r for r, group in enumerate(layers) for name in group}
    for name in rank:
        if name not in targets:
            faults.append(f"CMakeLists.txt: QUORILA_LAYERS names {name}, which is no target")
    libraries = {n for n, t in targets.items() if t["type"] != "UTILITY"}

    # Links: a layer's library links only lower layers.
    for name, r in rank.items():
        for to in targets.get(name, {}).get("links", []):
            if to in rank and rank[to] >= r:
                way = "up" if rank[to] > r else "sideways"
                faults.append(f"CMakeLists.txt: {name} links {to}, which points {way}")

    closure = {}

    def reach(name, seen=()):
        if name not in closure:
            out = {name}
            for to in targets[name]["links"]:
                if to in libraries and to not in seen:
                    out |= reach(to, seen + (name,))
            closure[name] = out
        return closure[name]

    # Which library a file is in: its own, else that of the source of its name, else that of
    # the sources beside it (or in the nearest folder above that has any).
    owners = {}
    for name in libraries:
        for s in targets[name]["sources"]:
            owners.setdefault(s, set()).add(name)
    by_folder = {}
    for s, names in owners.items():
        by_folder.setdefault(os.path.dirname(s), set()).update(names)

    def owner_of(path):
        if path in owners:
            return owners[path]
        stem = os.path.splitext(path)[0]
        for s, names in owners.items():
            if os.path.splitext(s)[0] == stem:
                return names
        folder = os.path.dirname(path)
        while folder:
            if folder in by_folder:
                return by_folder[folder]
            below = set().union(*[n for f, n in by_folder.items() if f.startswith(folder + "/")])
            if below:
                return below
            folder = os.path.dirname(folder)
        return set()

    def judge_as(names):
        # A header shared by several libraries answers to the strictest of them.
        ranked = [n for n in names if n in rank]
        return {min(ranked, key=lambda n: rank[n])} if ranked else names

    root = os.path.realpath(root)
    files = git_files(root)
    for path in files:
        home = judge_as(owner_of(path))
        if not home:
            faults.append(f"{path}: in no library of CMakeLists.txt, nor beside one")
            continue
        roots = []
        for name in home:
            roots += [i for i in targets[name]["includes"] if i not in roots]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            opening, target = m.group(1), m.group(2)
            where = f"{path}:{number}: #include {opening}{target}{'>' if opening == '<' else chr(34)}"
            searched = ([os.path.join(root, os.path.dirname(path))] if opening == '"' else [])
            found = None
            for folder in searched + roots:
                candidate = os.path.realpath(os.path.join(folder, target))
                if os.path.isfile(candidate):
                    found = candidate
                    break
            if found and found.startswith(root + os.sep):
                included = os.path.relpath(found, root)
                to = owner_of(included)
                if not to:
                    continue  # reported as a file of its own
                # A program outside the layers (a test, a tool) may read another's header.
                if all(n not in rank for n in home) and all(n not in rank for n in to):
                    continue
                for name in home:
                    if not (to & reach(name)):
                        others = " or ".join(sorted(to))
                        faults.append(f"{where}: {included} is in {others}, which {name} "
                                      f"does not link")
                continue
            for platform, pattern, places in CONFINED:
                if pattern.match(target) and not path.startswith(tuple(places)):
                    faults.append(f"{where}: {platform} is included only in "
                                  f"{', '.join(places)}")
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", help="a build folder of ROOT to ask (configured again)")
    parser.add_argument("root", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args(argv)
    root = os.path.realpath(args.root)
    if args.build:
        targets, layers = query_cmake(root, os.path.realpath(args.build))
    else:
        with tempfile.TemporaryDirectory(prefix="check_layers-") as build:
            targets, layers = query_cmake(root, build)
    faults = check(root, targets, layers)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check_layers: {len(faults)} against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
