#include "platform/web/gl_renderer.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/web/web_page.h"

namespace quorila::web {

namespace {

// Positions arrive in canvas pixels (y down); pictures and the coverage of glyph pages are
// sampled the same way, a page's texel being white with its coverage as alpha.
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 screen;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = uv;
  vColor = color;
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0, 1);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
uniform bool coverage;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 t = texture(picture, vUv);
  fragColor = coverage ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
})";

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// What the browser said of a shader or program, without the trailing line ends.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  (program ? glGetProgramiv : glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  (program ? glGetProgramInfoLog : glGetShaderInfoLog)(object, length, nullptr, log.data());
  log.resize(log.find_last_not_of(std::string_view("\0\n\r ", 4)) + 1);
  return log;
}

bool ContextLost() {
  return emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
}

GLuint NewTexture() {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

GLuint StartRendererProgram() {
  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // The shaders stay until the renderer has asked how the link went: what went wrong is in
  // their own logs.
  glLinkProgram(program);
  // Sent to the GPU now, not with the next command that waits.
  glFlush();
  return program;
}

GlRenderer::GlRenderer(engine::DrawAssets& assets, GLuint program)
    : assets_(assets), program_(program) {
  // A lost context answers nothing (and its objects are gone with it).
  if (!ContextLost()) glGetAttachedShaders(program_, 2, &shaderCount_, shaders_);
}

void GlRenderer::LetShadersGo(std::string* logs) {
  for (GLsizei i = 0; i < shaderCount_; ++i) {
    if (std::string log = logs ? InfoLog(shaders_[i], false) : ""; !log.empty())
      *logs += (logs->empty() ? "" : "; ") + log;
    glDeleteShader(shaders_[i]);  // gone with the program
  }
  shaderCount_ = 0;
}

bool GlRenderer::ReadyToDraw() {
  if (readiness_ != Readiness::Unasked) return readiness_ == Readiness::Ready;
  // The first question about the program waits for the GPU to link it: asked as late as can
  // be, the link has run alongside the game's start and its first frame. Later answers about
  // the program come from what this one brought back.
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  // A context lost meanwhile says nothing of the link; its restoring brings a new renderer.
  if (!linked && ContextLost()) return false;
  if (!linked) {
    readiness_ = Readiness::Broken;
    std::string log = InfoLog(program_, true);
    LetShadersGo(&log);
    ShowNotice("Quorila cannot draw in this browser.",
               "Quorila: this browser's WebGL 2 did not link the game's shaders: " + log);
    return false;
  }
  LetShadersGo(nullptr);
  readiness_ = Readiness::Ready;
  screenUniform_ = glGetUniformLocation(program_, "screen");
  coverageUniform_ = glGetUniformLocation(program_, "coverage");

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, rgba)));

  white_ = NewTexture();
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return true;
}

GlRenderer::~GlRenderer() {
  // What a lost context held went with it, and the context given back in its place would only
  // complain of every object named to it again.
  if (!glIsProgram(program_)) return;
  for (auto& [picture, levels] : levels_)
    for (GLuint t : levels)
      if (t) glDeleteTextures(1, &t);
  for (Page& page : pages_)
    if (page.texture) glDeleteTextures(1, &page.texture);
  if (readiness_ == Readiness::Ready) {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
  }
  LetShadersGo(nullptr);
  glDeleteProgram(program_);
}

GLuint GlRenderer::LevelTexture(const engine::PreparedPicture& picture, int level) {
  std::vector<GLuint>& levels = levels_[&picture];
  if (levels.empty()) levels.assign(picture.levels.size(), 0);
  if (level < 0 || static_cast<size_t>(level) >= levels.size()) return 0;
  GLuint& t = levels[static_cast<size_t>(level)];
  if (!t) {
    const engine::Bitmap& b = picture.levels[static_cast<size_t>(level)];
    t = NewTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 b.rgba.data());
  }
  return t;
}

GLuint GlRenderer::TextureOf(const engine::PlanTexture& texture) {
  if (texture.picture) return LevelTexture(*texture.picture, texture.level);
  if (texture.coverage() && static_cast<size_t>(texture.page) < pages_.size())
    return pages_[static_cast<size_t>(texture.page)].texture;
  return white_;  // untextured quads sample one white texel, through the same shader
}

void GlRenderer::SyncPages() {
  const engine::GlyphAtlas& atlas = assets_.glyphs;
  if (pages_.size() < atlas.pageSlots()) pages_.resize(atlas.pageSlots());
  for (size_t i = 0; i < pages_.size(); ++i) {
    Page& mine = pages_[i];
    const engine::GlyphAtlas::Page* page = atlas.page(i);
    if (page && mine.generation == page->generation) continue;
    if (!page) {
      if (mine.texture) glDeleteTextures(1, &mine.texture);
      mine = Page{};
      continue;
    }
    if (!mine.texture) mine.texture = NewTexture();
    glBindTexture(GL_TEXTURE_2D, mine.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page->width, page->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 page->coverage.data());
    mine.width = page->width;
    mine.height = page->height;
    mine.generation = page->generation;
  }
}

void GlRenderer::Submit(const engine::PlanBatch& batch, GLuint texture) {
  vertices_.clear();
  for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
    const engine::PlanQuad& q = plan_.quads[i];
    if (!q.triangles) continue;
    for (int k = 0; k < 4; ++k)
      vertices_.push_back({q.corners[k].x,
                           q.corners[k].y,
                           q.uv[k].x,
                           q.uv[k].y,
                           {q.rgba[0], q.rgba[1], q.rgba[2], q.rgba[3]}});
  }
  if (vertices_.empty()) return;
  size_t quads = vertices_.size() / 4;
  if (quads > indexCapacity_) {
    // One index list serves every batch: quad k is vertices 4k..4k+3 as two triangles.
    indexCapacity_ = std::max(quads, indexCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexCapacity_ * 6);
    for (uint32_t k = 0; k < indexCapacity_; ++k)
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(4 * k + i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(coverageUniform_, batch.texture.coverage() ? 1 : 0);
  // What covers its pixels completely is written without blending, which costs the GPU less.
  if (batch.opaque)
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  quads_ += static_cast<int>(quads);
}

void GlRenderer::Draw(const engine::DrawList& list, const engine::Letterbox& box, int canvasWidth,
                      int canvasHeight) {
  drawCalls_ = 0;
  quads_ = 0;
  engine::PlanFrame(list, box, canvasWidth, canvasHeight, assets_, {}, plan_);
  SyncPages();

  glViewport(0, 0, canvasWidth, canvasHeight);
  glDisable(GL_SCISSOR_TEST);
  const engine::Color bars = plan_.barColor, background = plan_.background;
  if (!plan_.bars.empty()) {
    // The whole canvas in the bars' colour, then the view in the background's, and what is
    // drawn after it kept inside it. A view that fills the canvas is one clear.
    glClearColor(bars.r, bars.g, bars.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const engine::PixelRect& view = plan_.view;
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    glScissor(view.x, canvasHeight - view.y - view.height, view.width, view.height);
  }
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  if (!plan_.batches.empty() && ReadyToDraw()) DrawBatches(canvasWidth, canvasHeight);
  glDisable(GL_SCISSOR_TEST);
  assets_.glyphs.EndFrame();
  SyncPages();
}

void GlRenderer::DrawBatches(int canvasWidth, int canvasHeight) {
  glUseProgram(program_);
  glUniform2f(screenUniform_, static_cast<float>(canvasWidth), static_cast<float>(canvasHeight));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const engine::PlanBatch& batch : plan_.batches)
    if (GLuint texture = TextureOf(batch.texture)) Submit(batch, texture);
}

}  // namespace quorila::web
