#include "engine/player.h"
#include "game/game.h"
#include "sound/peltavox.h"

namespace quorila {

void Game::SoundPlay(int id) {
  if (game_sound == 0) return;  // off sends nothing to the plugin at all
  peltavox->playSound(soundsIds[id], static_cast<float>(game_sound) * 0.2f);
}

}  // namespace quorila
