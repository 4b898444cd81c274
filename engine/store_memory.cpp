/*
 * Each call builds a separate, initially empty store, owned by the caller.
 */
#include "engine/store_mirror.h"

namespace engine {

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
  return std::make_unique<MirrorStore>();
}

}  // namespace engine
