// What an item of the scene says when the game fills it in: the ways it can read (a setting off
// or on, a new best or the best that stands), each a text the scene writes with its colour. The
// game chooses the way and gives the values (numbers, names, dates); the words are the scene's.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/text.h"

namespace quorila {

using MonthNames = std::array<Message, 12>;

struct Saying {
  Message text;
  // Transparent black keeps the colour the label has.
  engine::Color color{0, 0, 0, 0};
  // A date and time: the text is its pattern (engine::FormatDateTime), written with these
  // months' names, and the first value is the moment, local seconds since 1970.
  const MonthNames* months = nullptr;
  // What the way shows beside its text: a level button's completed picture (LevelButtonDone).
  int look = 0;
};

class Sayings : public engine::ComponentOf<Sayings> {
 public:
  std::vector<Saying> ways;
};

// The message in the language in use, its plural form chosen by its count, not yet filled in.
std::string Translated(const engine::Player& p, const Message& m,
                       const std::vector<std::string>& values);

// The object's way `way`, or null where it has no such way.
const Saying* WayOf(const engine::Object& o, int way);

// The way's text in the language in use, filled with the values.
std::string SayingText(const engine::Player& p, const Saying& s,
                       const std::vector<std::string>& values);

// Shows the object's way `way` on its label, with the way's colour; the layout is left as it is.
void Say(engine::Object& o, int way, const std::vector<std::string>& values = {});

// The label reads `text` from now on: kept in the language in use by its message id where the
// way's text is a whole message of its own, else the game's to write again.
void ShowSaid(engine::Label& label, const Saying& s, const std::vector<std::string>& values,
              const std::string& text);

}  // namespace quorila
