#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace quorila::web {

namespace {
EM_JS(void, web_notice, (const char* line, const char* detail),
      { Module.host.notice(UTF8ToString(line), UTF8ToString(detail)); });
}  // namespace

GlContext CreateGlContext(const char* canvasSelector) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.antialias = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.premultipliedAlpha = false;
  // WebGL 2 itself is all the renderer draws with; asking for every extension as well costs the
  // first frame tens of milliseconds.
  attributes.enableExtensionsByDefault = 0;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(canvasSelector, &attributes);
  if (context <= 0) return 0;
  emscripten_webgl_make_context_current(context);
  return context;
}

void MakeCurrent(GlContext context) {
  if (context > 0) emscripten_webgl_make_context_current(context);
}

void ShowNotice(const std::string& line, const std::string& detail) {
  web_notice(line.c_str(), detail.c_str());
}

}  // namespace quorila::web
