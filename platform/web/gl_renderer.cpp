#include "platform/web/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <variant>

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

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

uint32_t Pack(engine::Color c) {
  return uint32_t{Byte(c.r)} | uint32_t{Byte(c.g)} << 8 | uint32_t{Byte(c.b)} << 16 |
         uint32_t{Byte(c.a)} << 24;
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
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

GlRenderer::GlRenderer(engine::DrawAssets& assets) : assets_(assets) {
  program_ = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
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

  // Untextured quads sample one white texel, so every batch goes through the same shader.
  white_ = NewTexture();
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

GlRenderer::~GlRenderer() {
  for (auto& [name, picture] : pictures_)
    for (GLuint t : picture.levels)
      if (t) glDeleteTextures(1, &t);
  for (Page& page : pages_)
    if (page.texture) glDeleteTextures(1, &page.texture);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

GlRenderer::Picture& GlRenderer::PictureFor(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  Picture picture;
  picture.prepared = &assets_.pictures.Get(name);
  picture.levels.assign(picture.prepared->levels.size(), 0);
  return pictures_.emplace(name, std::move(picture)).first->second;
}

GLuint GlRenderer::LevelTexture(Picture& picture, size_t level) {
  if (level >= picture.levels.size()) return 0;
  GLuint& t = picture.levels[level];
  if (!t) {
    const engine::Bitmap& b = picture.prepared->levels[level];
    t = NewTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 b.rgba.data());
  }
  return t;
}

void GlRenderer::PrepareText(const engine::DrawList& list, float scale) {
  engine::PrepareGlyphs(assets_.glyphs, list, scale);
  SyncPages();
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

void GlRenderer::Emit(GLuint texture, bool coverage, bool opaque, const engine::Vec2 corners[4],
                      const engine::Vec2 uv[4], uint32_t rgba) {
  if (texture != batchTexture_ || coverage != batchCoverage_ || opaque != batchOpaque_) {
    Flush();
    batchTexture_ = texture;
    batchCoverage_ = coverage;
    batchOpaque_ = opaque;
  }
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i].x, corners[i].y, uv[i].x, uv[i].y, rgba});
  ++quads_;
}

void GlRenderer::Flush() {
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
  glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : white_);
  glUniform1i(coverageUniform_, batchCoverage_ ? 1 : 0);
  // What covers its pixels completely is written without blending, which costs the GPU less.
  if (batchOpaque_)
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  vertices_.clear();
}

void GlRenderer::DrawQuad(const engine::DrawQuad& quad, const engine::Letterbox& box) {
  engine::Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = box.ToOutput(quad.corners[i]);
  // Picture row 0 is its top: the quad's bottom corners take the bottom row.
  static constexpr engine::Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  engine::Color color = quad.color;
  Picture* picture = quad.picture.empty() ? nullptr : &PictureFor(quad.picture);
  if (picture && picture->prepared->flat) {
    const engine::Color& flat = *picture->prepared->flat;
    color = {color.r * flat.r, color.g * flat.g, color.b * flat.b, color.a * flat.a};
    picture = nullptr;
  }
  if (picture && !picture->prepared->width) return;  // an unknown picture draws nothing
  uint32_t rgba = Pack(color);
  bool opaque = (rgba >> 24) == 255;
  GLuint texture = 0;
  if (picture) {
    float w = Distance(quad.corners[0], quad.corners[1]) * box.scale;
    float h = Distance(quad.corners[0], quad.corners[3]) * box.scale;
    if (w < 0.5f || h < 0.5f) return;
    const engine::PreparedPicture& p = *picture->prepared;
    texture = LevelTexture(*picture, p.NearestLevel(w, h));
    if (!texture) return;
    opaque = opaque && p.opaque;
  }
  Emit(texture, false, opaque, corners, kUv, rgba);
}

void GlRenderer::DrawText(const engine::DrawText& text, const engine::Letterbox& box) {
  if (!text.font || text.glyphs.empty()) return;
  uint32_t rgba = Pack(text.color);
  for (const engine::PlacedGlyph& g : text.glyphs) {
    // Found, not made: PrepareText made every glyph of the frame already.
    const engine::GlyphAtlas::Glyph& glyph =
        assets_.glyphs.Find(*text.font, text.size * box.scale, g.cp);
    if (glyph.page < 0) continue;
    const Page& page = pages_[static_cast<size_t>(glyph.page)];
    if (!page.texture) continue;
    const auto [x0, y0, x1, y1] = engine::PlaceGlyph(glyph, text, g, box);
    float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    float u0 = static_cast<float>(glyph.x) / pw, v0 = static_cast<float>(glyph.y) / ph;
    float u1 = static_cast<float>(glyph.x + glyph.width) / pw;
    float v1 = static_cast<float>(glyph.y + glyph.height) / ph;
    const engine::Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const engine::Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Emit(page.texture, true, false, corners, uv, rgba);
  }
}

void GlRenderer::Draw(const engine::DrawList& list, const engine::Letterbox& box, int canvasWidth,
                      int canvasHeight) {
  drawCalls_ = 0;
  quads_ = 0;
  PrepareText(list, box.scale);

  glViewport(0, 0, canvasWidth, canvasHeight);
  glDisable(GL_SCISSOR_TEST);
  // The bars are a darker shade of the background, so the game's edges stay visible.
  glClearColor(list.clear.r * 0.5f, list.clear.g * 0.5f, list.clear.b * 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  int x0 = static_cast<int>(std::lround(box.offsetX));
  int y0 = static_cast<int>(std::lround(box.offsetY));
  int x1 =
      static_cast<int>(std::lround(box.offsetX + static_cast<float>(box.gameWidth) * box.scale));
  int y1 =
      static_cast<int>(std::lround(box.offsetY + static_cast<float>(box.gameHeight) * box.scale));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, canvasHeight - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
  glClearColor(list.clear.r, list.clear.g, list.clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glUseProgram(program_);
  glUniform2f(screenUniform_, static_cast<float>(canvasWidth), static_cast<float>(canvasHeight));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batchTexture_ = 0;
  batchCoverage_ = false;
  batchOpaque_ = false;
  for (const engine::DrawCommand& command : list.commands) {
    if (auto* quad = std::get_if<engine::DrawQuad>(&command))
      DrawQuad(*quad, box);
    else
      DrawText(std::get<engine::DrawText>(command), box);
  }
  Flush();
  glDisable(GL_SCISSOR_TEST);
  assets_.glyphs.EndFrame();
  SyncPages();
}

}  // namespace quorila::web
