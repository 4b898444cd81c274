// The JSON snapshot of a running game that the headless runner's `dump` writes. Its keys are a
// public interface: tools outside the repository read them, so keys are added, never renamed.
#pragma once

#include <nlohmann/json.hpp>

#include "app/session.h"

namespace quorila {

nlohmann::json Snapshot(Session& session);

}  // namespace quorila
