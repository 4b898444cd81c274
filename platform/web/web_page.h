// What the page's entry point needs of Emscripten, so that the entry point itself is plain C++:
// the canvas's WebGL 2 context and the page's notice line.
#pragma once

#include <cstdint>
#include <string>

namespace quorila::web {

using GlContext = intptr_t;  // 0 for none

// A WebGL 2 context on the canvas the CSS selector names, made current; 0 when the browser has
// no WebGL 2.
GlContext CreateGlContext(const char* canvasSelector);
void MakeCurrent(GlContext context);

// One short line on the page, once, and the whole story in the console.
void ShowNotice(const std::string& line, const std::string& detail);

}  // namespace quorila::web
