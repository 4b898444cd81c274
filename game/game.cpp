// The controller's three engine moments: start-up, the per-frame dispatch with the back key,
// and the application going to the background. Also the level initialisation.
#include "game/game.h"

#include "engine/player.h"
#include "game/settings.h"
#include "sound/peltavox.h"

namespace quorila {

Game::Game()
    : privacyUrl(*kPrivacyPolicy ? kPrivacyPolicy : kPrivacyPage), contactEmail(kContactEmail) {}

void Game::Start() {
  state = StateIntro;
  state_time = 0;
  engine::Object* canvas = player().Find("Canvas");
  goIntro = canvas->FindChild("Intro");
  goMenu = canvas->FindChild("Menu");
  goState = canvas->FindChild("State");
  soundsIds[SoundRotate] = peltavox->loadSound("Rotate");
  soundsIds[SoundMatch] = peltavox->loadSound("Match");
  scrRatio =
      static_cast<float>(player().screenWidth()) / static_cast<float>(player().screenHeight());
  LevelsCreate();
  SavesLevels();
  SavesSettings();
  LanguageApply();
  MenuCreate();
  PlayControlsLayout();
}

void Game::Update() {
  // The screens the scene left for later are made once the intro's logo stands still (from 1.5
  // to 3.5 s), where a long frame shows nothing, or when the intro is over; sooner where
  // something needs them.
  if (goMenu && (state != StateIntro || state_time >= kIntroLogoStill)) goMenu->BuildChildren();
  const engine::Input& input = player().input();
  // A touch or a click puts the keys' markers away until the next key.
  if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began)
    keysInUse = false;
  if (input.keyPressed()) KeysSeen();
  // A key that settles the last turn must not also press a button of the screen that turn opens.
  const bool playing = state == StatePlay;
  switch (state) {
    case StateCreate:
      GameCreate();
      break;
    case StateInit:
      GameInit();
      break;
    case StatePlay:
      GamePlay_Touch();
      StateScores(false);
      break;
    case StateIntro:
      GameIntro();
      break;
    default:
      break;
  }

  if (!playing) KeyMenu();
  if (input.backPressed()) MenuBack();
  KeyMarkers();
  PlayControls();
}

void Game::MenuBack() {
  const std::string menu = activeMenu.value_or("");
  const bool hasMenu = activeMenu.has_value();
  if (hasMenu && menu == "mMain") {
    if (quitAsks)
      MenuSelect("mQuit");
    else
      MenuQuit();
  } else if (hasMenu && menu == "mPlayPacks") {
    MenuSelect("mMain");
  } else if (hasMenu && menu == "mPlayLevels") {
    MenuSelect("mPlayPacks");
  } else if (hasMenu && (menu == "mScores" || menu == "mSettings" || menu == "mAbout")) {
    MenuSelect("mMain");
  } else if (hasMenu && menu == "mReset") {
    MenuResetNo();
  } else if (hasMenu && menu == "mPause") {
    MenuResume();
  } else if (hasMenu && (menu == "mLevelComplete" || menu == "mQuit")) {
    MenuSelect("mMain");
  } else if (rulesFromAbout && (menu == "mHowTo" || menu == "mHowTo2")) {
    MenuRulesContinue();  // the rules opened from About: back there
  } else if (state == StatePlay) {
    MenuPause();
  }
}

void Game::OnApplicationPause(bool paused) {
  if (paused && state == StatePlay) MenuPause();
}

void Game::GameInit() {
  SetLevel();
  game_steps = 0;
  game_stepsTotal = 0;
  game_colors = 0;
  state_scores = 0;
  state_scoresTotal = 0;
  game_time = 0;
  game_timeTotal = 0;
  game_scores = 0;
  game_scoresTotal = 0;
  StateText();
  CreateColors(10);
  sel.clear();
  KeyTurnReset();
  keyCursor = -1;
  undoTurns.clear();
  undoBefore.clear();
  hintShown.reset();
  state = StatePlay;
}

engine::Object* Game::MenuItem(const std::string& path) const {
  return goMenu ? goMenu->Find(path) : nullptr;
}

}  // namespace quorila
