// The Java classes the game asks for, as the page provides them: the sound plugin on Web Audio
// (platform/web/shell/page.js) and the host activity whose `moveTaskToBack` hands the back
// key to the browser. Both are recorders whose handlers do the work, so the page's snapshot
// lists their calls as the headless runner's does.
#pragma once

#include <memory>

#include "engine/java.h"

namespace quorila::web {

std::shared_ptr<engine::RecordingJavaObject> MakeSoundPlugin();
std::shared_ptr<engine::RecordingJavaObject> MakeHostActivity();

}  // namespace quorila::web
