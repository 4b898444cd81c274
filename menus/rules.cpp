// The rules again, from the About screen. The two how-to screens are those shown before a first
// game; opened from About, their last tap (or the back key) leads back there instead of into a
// level.
#include "engine/player.h"
#include "game/game.h"
#include "game/sayings.h"

namespace quorila {

namespace {

// The scene's ways of the last how-to line: on into play, or back to About.
constexpr int kToPlay = 0, kBack = 1;

void LastLine(Game& g, int way) {
  if (engine::Object* o = g.MenuItem("mHowTo2/Text3")) Say(*o, way);
}

}  // namespace

void Game::MenuRules() {
  rulesFromAbout = true;
  LastLine(*this, kBack);
  MenuSelect("mHowTo");
}

void Game::MenuRulesContinue() {
  if (!rulesFromAbout) {
    MenuPlayStart();
    return;
  }
  rulesFromAbout = false;
  LastLine(*this, kToPlay);
  MenuSelect("mAbout");
}

}  // namespace quorila
