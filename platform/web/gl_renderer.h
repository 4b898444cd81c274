// Turns the engine's draw list into pixels through WebGL 2. The preparation and the plan of the
// frame are the engine's (engine/render_plan.h): this uploads what the plan draws with and sends
// each of its batches as one draw call.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/drawlist.h"
#include "engine/letterbox.h"
#include "engine/prepared_pictures.h"
#include "engine/render_plan.h"

namespace quorila::web {

// The renderer's shaders handed to the GPU to compile and link, in the current WebGL 2 context.
// Nothing waits for the link until a renderer first draws a quad with the program, so what is
// done in between (a game's start, and its first frame, which only clears) runs while the GPU
// compiles.
GLuint StartRendererProgram();

class GlRenderer {
 public:
  // Needs a current WebGL 2 context; `assets` must outlive the renderer, which owns `program`
  // (from StartRendererProgram). The GL objects it draws with are made on the first frame that
  // draws a quad: a frame of clears alone asks the GPU nothing and waits for nothing. With a
  // program that did not link, only the clears are drawn, and the page says so once.
  explicit GlRenderer(engine::DrawAssets& assets) : GlRenderer(assets, StartRendererProgram()) {}
  GlRenderer(engine::DrawAssets& assets, GLuint program);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Clears the canvas (`canvasWidth` x `canvasHeight` pixels) and draws the list into the
  // letterbox. Text is rasterized at the letterbox scale, so it stays sharp at any size.
  void Draw(const engine::DrawList& list, const engine::Letterbox& box, int canvasWidth,
            int canvasHeight);

  // Draw calls and quads of the last frame, and its plan.
  int drawCalls() const { return drawCalls_; }
  int quads() const { return quads_; }
  const engine::RenderPlan& plan() const { return plan_; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t rgba[4];
  };
  struct Page {
    GLuint texture = 0;
    uint64_t generation = 0;
    int width = 0, height = 0;
  };

  // Makes what quads are drawn with, once; false when the program did not link.
  bool ReadyToDraw();
  // Lets go of the program's shaders, first adding what their compiles said to `logs` if given.
  void LetShadersGo(std::string* logs);
  // The uploaded level of a prepared picture, made when first drawn with.
  GLuint LevelTexture(const engine::PreparedPicture& picture, int level);
  GLuint TextureOf(const engine::PlanTexture& texture);
  // Brings the page textures up to date with the glyph atlas.
  void SyncPages();
  void DrawBatches(int canvasWidth, int canvasHeight);
  void Submit(const engine::PlanBatch& batch, GLuint texture);

  engine::DrawAssets& assets_;
  engine::RenderPlan plan_;
  std::map<const engine::PreparedPicture*, std::vector<GLuint>> levels_;
  std::vector<Page> pages_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  // Kept until the program's link is known: a failure's reasons are in their logs.
  GLuint shaders_[2] = {};
  GLsizei shaderCount_ = 0;
  GLint screenUniform_ = -1, coverageUniform_ = -1;
  enum class Readiness { Unasked, Ready, Broken } readiness_ = Readiness::Unasked;
  std::vector<Vertex> vertices_;
  size_t indexCapacity_ = 0;
  int drawCalls_ = 0, quads_ = 0;
};

}  // namespace quorila::web
