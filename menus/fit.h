// Texts that fit their place in every language: a caption too wide for the room its widget has
// is drawn smaller, down to a floor, and a paragraph keeps the lines its source text takes.
#pragma once

#include "engine/math.h"
#include "engine/widgets.h"

namespace quorila {

// The smallest share of its design's size a text is drawn at; one that does not fit even then
// is left at the floor for the layout test to find.
inline constexpr float kFitFloor = 0.6f;

// The font size, at most `fs`, at which the label's text with `pad` font sizes of width beside
// it is at most `room` pixels wide.
int FitFontSize(const engine::Label& label, int fs, float pad, float room);

// How wide a widget whose pivot (`pivotX`, a fraction of its width) stands at x may be inside
// the span from `left` to `right`.
float RoomAt(float left, float right, float x, float pivotX);

// A wrapped label in its rectangle: its font size, at most `fs`, at which its text takes no more
// lines than its source text (Label::textId) takes at `fs`, and its longest word fits the width.
int FitParagraph(const engine::Label& label, int fs, engine::Vec2 box);

}  // namespace quorila
