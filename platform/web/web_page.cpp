#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace quorila::web {

namespace {
EM_JS(void, web_notice, (const char* line, const char* detail),
      { Module.host.notice(UTF8ToString(line), UTF8ToString(detail)); });

// The canvas's WebGL 2 context (the page has usually made it already, and a canvas gives a second
// call the context it has), handed to Emscripten's GL layer as its own; 0 when there is none.
// emscripten_webgl_create_context would check the context's kind with `instanceof
// WebGLRenderingContext`, and a browser builds that interface, constants and all, on its first
// mention: half a millisecond of the start, several on a slow phone. A WebGL 1 context (which
// some browsers once gave for "webgl2") has no createVertexArray. WebGL 2 itself is all the
// renderer draws with; enabling every extension as well would cost the first frame tens of
// milliseconds.
EM_JS(intptr_t, web_gl_context, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const attributes = {
    alpha : false,
    antialias : false,
    depth : false,
    stencil : false,
    premultipliedAlpha : false
  };
  const gl = canvas && canvas.getContext("webgl2", attributes);
  if (!gl || typeof gl.createVertexArray != "function") return 0;
  return GL.registerContext(gl, Object.assign(attributes, {
    majorVersion : 2,
    minorVersion : 0,
    enableExtensionsByDefault : 0,
  }));
});
}  // namespace

GlContext CreateGlContext(const char* canvasSelector) {
  const GlContext context = web_gl_context(canvasSelector);
  if (context > 0) emscripten_webgl_make_context_current(context);
  return context;
}

void MakeCurrent(GlContext context) {
  if (context > 0) emscripten_webgl_make_context_current(context);
}

void ShowNotice(const std::string& line, const std::string& detail) {
  web_notice(line.c_str(), detail.c_str());
}

}  // namespace quorila::web
