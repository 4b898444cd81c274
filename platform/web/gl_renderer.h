// Turns the engine's draw list into pixels through WebGL 2. The preparation is the engine's
// (engine/prepared_pictures.h, glyph_atlas.h): this uploads what it draws with, and sends
// consecutive quads of one texture as one batch of triangles.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/drawlist.h"
#include "engine/letterbox.h"
#include "engine/prepared_pictures.h"

namespace quorila::web {

class GlRenderer {
 public:
  // Needs a current WebGL 2 context; `assets` must outlive the renderer.
  explicit GlRenderer(engine::DrawAssets& assets);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Clears the canvas (`canvasWidth` x `canvasHeight` pixels) and draws the list into the
  // letterbox. Text is rasterized at the letterbox scale, so it stays sharp at any size.
  void Draw(const engine::DrawList& list, const engine::Letterbox& box, int canvasWidth,
            int canvasHeight);

  // Draw calls and quads of the last frame.
  int drawCalls() const { return drawCalls_; }
  int quads() const { return quads_; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint32_t rgba;  // bytes r, g, b, a in memory order
  };
  struct Picture {
    const engine::PreparedPicture* prepared = nullptr;
    std::vector<GLuint> levels;  // uploaded when first drawn with
  };
  struct Page {
    GLuint texture = 0;
    uint64_t generation = 0;
    int width = 0, height = 0;
  };

  Picture& PictureFor(const std::string& name);
  GLuint LevelTexture(Picture& picture, size_t level);
  void PrepareText(const engine::DrawList& list, float scale);
  void SyncPages();
  void DrawQuad(const engine::DrawQuad& quad, const engine::Letterbox& box);
  void DrawText(const engine::DrawText& text, const engine::Letterbox& box);
  // Appends a quad, flushing first when it needs another texture, kind or blending.
  void Emit(GLuint texture, bool coverage, bool opaque, const engine::Vec2 corners[4],
            const engine::Vec2 uv[4], uint32_t rgba);
  void Flush();

  engine::DrawAssets& assets_;
  std::map<std::string, Picture, std::less<>> pictures_;
  std::vector<Page> pages_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  GLint screenUniform_ = -1, coverageUniform_ = -1;
  GLuint batchTexture_ = 0;
  bool batchCoverage_ = false, batchOpaque_ = false;
  std::vector<Vertex> vertices_;
  size_t indexCapacity_ = 0;
  int drawCalls_ = 0, quads_ = 0;
};

}  // namespace quorila::web
