#!/usr/bin/env python3
"""The layer check against a small tree of four layers, each rule broken once: the tree as it
stands passes, and each change to it fails with the fault it names."""

import importlib.util
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location(
    "check_layers", os.path.join(HERE, "..", "..", "tools", "check_layers.py"))
check_layers = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(check_layers)

CMAKE = """cmake_minimum_required(VERSION 3.25)
project(fixture LANGUAGES CXX)
set(QUORILA_LAYERS low "mid side" high CACHE INTERNAL "")
add_library(low STATIC low/low.cpp)
target_include_directories(low PUBLIC ${CMAKE_SOURCE_DIR})
add_library(mid STATIC mid/mid.cpp)
target_link_libraries(mid PUBLIC low)
add_library(side STATIC side/side.cpp)
target_link_libraries(side PUBLIC low)
add_library(high STATIC high/high.cpp)
target_link_libraries(high PUBLIC mid side)
add_executable(tool tools/tool.cpp)
target_link_libraries(tool PRIVATE high)
%s
"""

TREE = {
    "low/low.h": "#pragma once\n#include <vector>\n",
    "low/low.cpp": '#include "low/low.h"\n',
    "low/detail.h": '#pragma once\n#include "low.h"\n',
    "mid/mid.h": '#pragma once\n#include "low/low.h"\n',
    "mid/mid.cpp": '#include "mid/mid.h"\n#include "../low/detail.h"\n',
    "side/side.h": "#pragma once\n",
    "side/side.cpp": '#include "side/side.h"\n',
    "high/high.cpp": '#include "mid/mid.h"\n#include "side/side.h"\n',
    "tools/tool.cpp": '#include "high/high.cpp"\n',
}

# (what is broken, files written over the tree, a line added to CMakeLists.txt, the fault)
CASES = [
    ("an include up", {"low/low.cpp": '#include "mid/mid.h"\n'}, "",
     "low/low.cpp:1: #include \"mid/mid.h\": mid/mid.h is in mid, which low does not link"),
    ("a relative include up", {"low/detail.h": '#include "../side/side.h"\n'}, "",
     "low/detail.h:1: #include \"../side/side.h\": side/side.h is in side"),
    ("an include sideways", {"side/side.cpp": '#include <mid/mid.h>\n'}, "",
     "mid/mid.h is in mid, which side does not link"),
    ("an include beside the file that lands up", {"mid/mid.cpp": '#include "../high/high.cpp"\n'},
     "", "high/high.cpp is in high, which mid does not link"),
    ("a new extension", {"low/low.inl": '#include "side/side.h"\n'}, "",
     "low/low.inl:1: #include \"side/side.h\": side/side.h is in side, which low does not link"),
    ("a file at the top", {"stray.hh": "#pragma once\n"}, "",
     "stray.hh: in no library of CMakeLists.txt, nor beside one"),
    ("a folder in no library", {"extra/extra.cc": "int x;\n"}, "",
     "extra/extra.cc: in no library"),
    ("Emscripten below the browser backend", {"low/low.cpp": "#include <emscripten.h>\n"}, "",
     "low/low.cpp:1: #include <emscripten.h>: Emscripten is included only in platform/web/"),
    ("GL below the browser backend", {"mid/mid.h": "#include <GLES3/gl3.h>\n"}, "",
     "GL is included only in platform/web/"),
    ("SDL outside the desktop backend", {"high/high.cpp": '#include "SDL.h"\n'}, "",
     "SDL is included only in platform/sdl/"),
    ("an upward link", {}, "target_link_libraries(low PUBLIC mid)",
     "CMakeLists.txt: low links mid, which points up"),
    ("a sideways link", {}, "target_link_libraries(side PUBLIC mid)",
     "CMakeLists.txt: side links mid, which points sideways"),
    ("a layer that is no library", {}, 'set(QUORILA_LAYERS low gone CACHE INTERNAL "")',
     "QUORILA_LAYERS names gone, which is no target"),
]


class CheckLayers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="check_layers_test-")
        cls.root = os.path.join(cls.work, "src")
        cls.build = os.path.join(cls.work, "build")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def faults(self, files, cmake_line):
        shutil.rmtree(self.root, ignore_errors=True)
        tree = dict(TREE, **files)
        tree["CMakeLists.txt"] = CMAKE % cmake_line
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(self.root, path)), exist_ok=True)
            with open(os.path.join(self.root, path), "w") as f:
                f.write(text)
        targets, layers = check_layers.query_cmake(self.root, self.build)
        return check_layers.check(self.root, targets, layers)

    def test_the_tree_as_it_stands_passes(self):
        self.assertEqual(self.faults({}, ""), [])

    def test_each_broken_rule_fails(self):
        for what, files, cmake_line, fault in CASES:
            with self.subTest(what):
                faults = self.faults(files, cmake_line)
                self.assertTrue(any(fault in f for f in faults), "\n".join(faults) or "no fault")


if __name__ == "__main__":
    sys.exit(unittest.main())
