// The language setting: automatic (the system's language where the game ships it, else
// English) or one language chosen by name. A change shows at once: every authored text is
// looked up again and every screen laid out again around the new widths.
#include <string>

#include "engine/language.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/languages.h"
#include "game/text.h"

namespace quorila {

std::string Game::LanguageInUse() const {
  const engine::Texts& texts = player().texts();
  return texts.language().empty() ? "en" : texts.language();
}

void Game::LanguageApply() {
  engine::Texts& texts = player().texts();
  std::string code;
  if (!texts.chosen.empty())
    code = texts.chosen;
  else if (const Language* chosen = LanguageOfSetting(game_language))
    code = chosen->code;
  else
    code = engine::MatchLanguage(texts.systemLanguages, LanguageCodes());
  // English is the source texts themselves; a catalogue that cannot be read leaves the game in
  // English rather than half translated.
  if (code.empty() || code == "en" || !texts.Use(code, nullptr)) texts.Use("", nullptr);
  player().Retranslate();
}

void Game::MenuLanguage(int val) {
  if (val == MenuLanguageStep) {
    // Automatic, then every language in the table's order, then automatic again.
    const auto all = Languages();
    const Language* now = LanguageOfSetting(game_language);
    size_t next = 0;
    if (now) next = static_cast<size_t>(now - all.data()) + 1;
    val = now && next >= all.size() ? 0 : LanguageSetting(all[next].code);
  }
  game_language = LanguageOfSetting(val) ? val : 0;
  player().store().SetInt("la", game_language);
  player().texts().chosen.clear();
  LanguageApply();
  // Every fixed screen takes the new texts' widths; the screens made on each visit are made in
  // the new language the next time they open.
  MenuCreate();
  if (txtScoresTotal) StateText();
  MenuSettings();
}

}  // namespace quorila
