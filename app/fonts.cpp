/*
 * Turns the engine's font loading into one of two outcomes: a shared, read-only set of faces, or
 * null with a one-line message. FontCache::Get goes through the same loader and stores only
 * successful sets, so each later request for a path shares the first one.
 */
#include "app/fonts.h"

namespace quorila {

std::string FontMessage(const engine::FontError& error) {
  using Reason = engine::FontError::Reason;
  switch (error.reason) {
    case Reason::CannotRead:
      return "quorila: cannot read font file " + error.path;
    case Reason::NotAFont:
      return "quorila: " + error.path + " is not a font file the game can read";
    case Reason::NoneFound:
      break;
  }
  std::string families;
  for (size_t i = 0; i < error.searched.size(); ++i) {
    // Gives "A or B" for two names and "A, B or C" for three.
    if (i > 0) families += i + 1 == error.searched.size() ? " or " : ", ";
    families += error.searched[i];
  }
  return "quorila: no font found (looked for " + families +
         " among the system's fonts; install fonts-inter or pass --font PATH)";
}

std::shared_ptr<const engine::FontSet> LoadGameFonts(const std::string& fontPath,
                                                     std::string* error) {
  engine::FontError why;
  engine::FontSet set = engine::LoadFonts(fontPath, &why);
  if (!set.regular) {
    // A caller may pass null to go without the message.
    if (error) *error = FontMessage(why);
    return nullptr;
  }
  return std::make_shared<const engine::FontSet>(std::move(set));
}

std::shared_ptr<const engine::FontSet> FontCache::Get(const std::string& fontPath,
                                                      std::string* error) {
  // A hit leaves `error` untouched, so the returned pointer tells success, not the string.
  if (auto it = loaded_.find(fontPath); it != loaded_.end()) return it->second;
  auto fonts = LoadGameFonts(fontPath, error);
  if (fonts) loaded_[fontPath] = fonts;
  return fonts;
}

}  // namespace quorila
