#include "engine/player.h"
#include "game/game.h"
#include "sound/peltavox.h"

namespace quorila {

void Game::SoundPlay(int id) {
  if (game_sound == 0) return;  // off sends nothing to the plugin at all
  peltavox->playSound(soundsIds[id], static_cast<float>(game_sound) * 0.2f);
}

void Game::SoundWin() {
  if (game_sound == 0) return;
  // Not loaded with the two effects at start-up, which stay as they always were.
  if (!soundWinId) soundWinId = peltavox->loadSound("Win");
  peltavox->playSound(*soundWinId, static_cast<float>(game_sound) * 0.2f);
}

}  // namespace quorila
