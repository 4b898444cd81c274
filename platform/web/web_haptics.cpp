/*
 * Hands each buzz first to the recording base class and then to the page's host object, without
 * asking CanVibrate, which queries that same object afresh.
 */
#include "platform/web/web_haptics.h"

#include <emscripten.h>

namespace quorila::web {

namespace {

EM_JS(int, web_can_vibrate, (), { return Module.host.canVibrate() ? 1 : 0; });
EM_JS(void, web_vibrate, (int ms, float strength), { Module.host.vibrate(ms, strength); });

}  // namespace

bool WebHaptics::CanVibrate() const {
  return web_can_vibrate() != 0;
}

void WebHaptics::Vibrate(int ms, float strength) {
  RecordingHaptics::Vibrate(ms, strength);
  web_vibrate(ms, strength);
}

}  // namespace quorila::web
