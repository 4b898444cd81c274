// The outside addresses the game links to, in one place. Reserved example names: the real
// ones are set here when the game ships.
#pragma once

namespace quorila {

inline constexpr const char* kWebHost = "games.example.com";
inline constexpr const char* kContactEmail = "hello@example.com";

}  // namespace quorila
