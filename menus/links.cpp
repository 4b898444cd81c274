// Leaving the game for the outside world: the background, the maker's pages, an e-mail.
#include "engine/java.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/host_player.h"
#include "game/settings.h"

namespace quorila {

void Game::MenuQuit() {
  // The class handle is released when it goes out of scope, also when the call throws; the
  // failure is then passed on to the caller.
  std::shared_ptr<engine::JavaClass> host = player().java().FindClass(kHostPlayerClass);
  engine::JavaValue activity = host->GetStatic(kHostActivityField);
  auto* obj = std::get_if<engine::JavaObjectRef>(&activity);
  if (!obj || !*obj) throw engine::JavaException("java.lang.NullPointerException: no activity");
  (*obj)->Call("moveTaskToBack", {true});
}

void Game::MoreGames() {
  player().urls().Open(*kHomePage ? kHomePage : kAboutPage);
}

void Game::MenuPrivacyPolicy() {
  player().urls().Open(privacyUrl);
}

void Game::MenuSendEmail() {
  // A build that names no contact opens the About page rather than an e-mail to nobody.
  player().urls().Open(contactEmail.empty() ? std::string(kAboutPage) : "mailto:" + contactEmail);
}

}  // namespace quorila
