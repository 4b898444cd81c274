// The rules again, from the About screen. The two how-to screens are those shown before a first
// game; opened from About, their last tap (or the back key) leads back there instead of into a
// level.
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/game.h"
#include "game/text.h"

namespace quorila {

namespace {

engine::Label* LastLine(Game& g) {
  engine::Object* o = g.MenuItem("mHowTo2/Text3");
  return o ? o->Get<engine::Label>() : nullptr;
}

}  // namespace

void Game::MenuRules() {
  rulesFromAbout = true;
  if (engine::Label* line = LastLine(*this)) {
    rulesLastLine = line->textId;
    line->textId = N_("Tap to go back");
    line->text = std::string(player().texts().Get(line->textId));
  }
  MenuSelect("mHowTo");
}

void Game::MenuRulesContinue() {
  if (!rulesFromAbout) {
    MenuPlayStart();
    return;
  }
  rulesFromAbout = false;
  if (engine::Label* line = LastLine(*this)) {
    line->textId = rulesLastLine;
    line->text = std::string(player().texts().Get(rulesLastLine));
  }
  MenuSelect("mAbout");
}

}  // namespace quorila
