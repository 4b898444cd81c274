// Turning the scene into a draw list: world sprites through the camera (far first, so z = -1
// is drawn over z = 0), then the UI in tree order, then the immediate-mode overlay.
#include <algorithm>

#include "engine/picture.h"
#include "engine/player.h"
#include "engine/widgets.h"

namespace engine {

namespace {

void FitAspect(const Pictures& pictures, const Image& img, Rect& r) {
  const std::string& name = img.picture;
  const Bitmap* b = pictures.Get(name);
  if (!b || b->width == 0 || b->height == 0 || r.width <= 0 || r.height <= 0) return;
  float aspect = static_cast<float>(b->width) / static_cast<float>(b->height);
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    r.x += (r.width - w) * img.alignX;
    r.width = w;
  } else {
    float h = r.width / aspect;
    r.y += (r.height - h) * img.alignY;
    r.height = h;
  }
}

DrawQuad RectQuad(const std::string& picture, Rect r, Color c) {
  return {
      picture,
      {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
      c};
}

// The nine pieces of a sliced image (see Image), each a part of the picture as a picture of
// its own, so that a backend needs nothing but whole-picture quads.
void SlicedQuads(const Pictures& pictures, const std::string& picture, const SliceInsets& in,
                 float fixedScale, Rect r, Color c, std::vector<DrawCommand>& out) {
  const Bitmap* b = pictures.Get(picture);
  if (!b || b->width <= 0 || b->height <= 0 || r.width <= 0 || r.height <= 0) {
    out.push_back(RectQuad(picture, r, c));
    return;
  }
  float scale = fixedScale > 0 ? fixedScale : r.height / static_cast<float>(b->height);
  if (in.left + in.right > 0)
    scale = std::min(scale, r.width / static_cast<float>(in.left + in.right));
  if (in.bottom + in.top > 0)
    scale = std::min(scale, r.height / static_cast<float>(in.bottom + in.top));
  // Columns left to right and rows top to bottom, in the picture and on the screen (y up).
  const int px[4] = {0, in.left, b->width - in.right, b->width};
  const int py[4] = {0, in.top, b->height - in.bottom, b->height};
  const float sx[4] = {r.x, r.x + static_cast<float>(in.left) * scale,
                       r.x + r.width - static_cast<float>(in.right) * scale, r.x + r.width};
  const float top = r.y + r.height;
  const float sy[4] = {top, top - static_cast<float>(in.top) * scale,
                       r.y + static_cast<float>(in.bottom) * scale, r.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      int w = px[col + 1] - px[col], h = py[row + 1] - py[row];
      if (w <= 0 || h <= 0 || sx[col + 1] <= sx[col] || sy[row] <= sy[row + 1]) continue;
      out.push_back(RectQuad(pictures.Part(picture, px[col], py[row], w, h),
                             {sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]},
                             c));
    }
}

// Far first, in tree order among equals. A scene has a few depths (the cells, their symbols,
// their markers), so the sprites are gathered depth by depth; a scene of many depths is sorted.
template <class Sprite>
void SortFarFirst(std::vector<Sprite>& sprites) {
  constexpr size_t kFewDepths = 16;
  std::vector<float> depths;
  for (const Sprite& s : sprites) {
    if (std::find(depths.begin(), depths.end(), s.z) != depths.end()) continue;
    if (depths.size() == kFewDepths || s.z != s.z) {
      std::stable_sort(sprites.begin(), sprites.end(),
                       [](const Sprite& a, const Sprite& b) { return a.z > b.z; });
      return;
    }
    depths.push_back(s.z);
  }
  if (depths.size() <= 1) return;
  std::sort(depths.begin(), depths.end(), std::greater<>());
  std::vector<Sprite> sorted;
  sorted.reserve(sprites.size());
  for (float z : depths)
    for (Sprite& s : sprites)
      if (s.z == z) sorted.push_back(std::move(s));
  sprites = std::move(sorted);
}

Color Shaded(Color c, float shade) {
  return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

DrawText LabelText(const Font& font, const std::string& text, float size, Rect r, HAlign h,
                   VAlign v, bool wrap, Color color) {
  DrawText t;
  t.font = &font;
  t.size = size;
  t.color = color;
  t.origin = {r.x, r.y};
  t.glyphs = LayOutText(font, text, size, r.width, r.height, h, v, wrap).glyphs;
  return t;
}

}  // namespace

struct Player::Sprite {
  float z;
  size_t order;
  DrawQuad quad;
};

// One walk of the tree for either part of the list: the world's sprites (with a camera), or the
// UI's images and labels into `ui`.
void Player::Walk(bool world, std::vector<Sprite>& sprites, std::vector<DrawCommand>& ui) const {
  Camera* cam = world ? mainCamera() : nullptr;
  if (world && !cam) return;
  // The look of the pressed or hovered button whose subtree is being drawn.
  float shade = 1, sink = 0;
  // Transforms and rectangles are passed down the tree, each worked out once, in the same
  // steps as Object::position(), rotation() and ScreenRect() would take.
  auto visit = [&](auto& self, const Object& o, Vec3 pos, Quat rot, Rect parentRect) -> void {
    if (!o.activeSelf() || o.destroyed()) return;
    float outerShade = shade, outerSink = sink;
    const char* variant = nullptr;
    const Button* button = o.Get<Button>();
    if (button && (&o == pressedLook_ || &o == hovered_)) {
      bool pressed = &o == pressedLook_;
      shade = pressed ? button->pressedShade : button->hoverShade;
      sink = pressed && o.hasRect() ? button->pressedSink * o.RectWithin(parentRect).height : 0;
      variant = pressed ? "@pressed" : "@hover";
    } else if (button) {
      shade = 1;
      sink = 0;
    }
    Rect rect = parentRect;
    if (o.hasRect() && !world) {
      rect = o.RectWithin(parentRect);
      // What stands on a pressed button's face sinks with it; the face itself stays put.
      auto sunk = [&](Rect r) {
        r.y -= sink;
        return r;
      };
      // A picture not painted yet shows from the frame after the one that asks for it, so that
      // no frame waits for a painting (when painting is deferred); fitting its aspect would
      // paint it, so it is asked first.
      auto* img = o.Get<Image>();
      const bool clearAtRest = img && img->color->a <= 0;
      if (img && (!clearAtRest || (variant && pictures_.Has(img->picture.get() + variant))) &&
          !pictures_.Deferred(img->picture)) {
        Rect r = variant ? rect : sunk(rect);
        if (img->keepAspect) FitAspect(pictures_, *img, r);
        std::string picture = img->picture;
        Color color = Shaded(img->color, shade);
        if (variant && pictures_.Has(picture + variant) && !pictures_.Deferred(picture + variant)) {
          picture += variant;
          color = clearAtRest ? Color{} : img->color.get();
        }
        // A clear background whose look is still being painted shows nothing yet.
        if (color.a > 0 && img->slice->empty())
          ui.push_back(RectQuad(picture, r, color));
        else if (color.a > 0)
          SlicedQuads(pictures_, picture, img->slice, img->sliceScale, r, color, ui);
      }
      if (auto* label = o.Get<Label>(); label && label->color->a > 0 && !label->text->empty()) {
        ui.push_back(LabelText(label->font(), label->text, label->DrawSize(), sunk(rect),
                               label->hAlign, label->vAlign, label->wrap,
                               Shaded(label->color, shade)));
      }
    } else if (!o.hasRect() && world) {
      auto draw = [&](const std::string& picture, Vec2 size, Vec3 at, Color color, float scale) {
        float hx = size.x * scale / 2, hy = size.y * scale / 2;
        const Vec3 local[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
        DrawQuad quad{picture, {}, color};
        for (int i = 0; i < 4; ++i)
          quad.corners[i] = cam->WorldToScreenPoint(at + rot.Rotate(local[i]));
        sprites.push_back({at.z, sprites.size(), std::move(quad)});
      };
      if (auto* s = o.Get<SpriteRenderer>()) {
        if (s->enabled && s->color->a > 0 && s->scale > 0 && !pictures_.Deferred(s->picture))
          draw(s->picture, s->size, pos, s->color, s->scale);
      } else if (auto* set = o.Get<SpriteSet>(); set && !pictures_.Deferred(set->picture)) {
        for (const SpriteSet::Sprite& one : *set->sprites)
          if (one.color.a > 0 && one.scale > 0)
            draw(set->picture, set->size, pos + rot.Rotate(one.position), one.color, one.scale);
      }
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
      const Object& child = o.child(i);
      self(self, child, pos + rot.Rotate(child.localPosition()), rot * child.localRotation(), rect);
    }
    shade = outerShade;
    sink = outerSink;
  };
  const Rect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  for (auto& r : roots_) visit(visit, *r, r->localPosition(), r->localRotation(), screen);
}

void Player::BuildWorld(std::vector<DrawCommand>& out) const {
  std::vector<Sprite> sprites;
  std::vector<DrawCommand> none;
  Walk(true, sprites, none);
  SortFarFirst(sprites);
  out.reserve(out.size() + sprites.size());
  for (auto& s : sprites) out.emplace_back(std::move(s.quad));
}

void Player::BuildUi(std::vector<DrawCommand>& out) const {
  std::vector<Sprite> none;
  Walk(false, none, out);
  for (auto& item : gui_.items_) {
    Rect r{item.rect.x, static_cast<float>(height_) - item.rect.y - item.rect.height,
           item.rect.width, item.rect.height};
    out.emplace_back(LabelText(fonts().Face(item.style.bold), item.text,
                               static_cast<float>(item.style.fontSize), r, item.style.hAlign,
                               item.style.vAlign, false, item.style.color));
  }
}

DrawList Player::BuildDrawList() const {
  DrawList list;
  list.screenWidth = width_;
  list.screenHeight = height_;
  if (Camera* cam = mainCamera()) list.clear = cam->background;
  BuildWorld(list.commands);
  BuildUi(list.commands);
  return list;
}

}  // namespace engine
