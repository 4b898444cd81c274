// The outside addresses the game links to, set once for the whole build by CMake
// (QUORILA_HOMEPAGE, QUORILA_CONTACT, QUORILA_PRIVACY_POLICY), so that the game, the desktop
// metadata and the man page can never name different ones. Where a build names none, the link
// opens a page the game ships with instead, named by its file alone (engine::ResolvePage): a
// player never meets an address that leads nowhere.
#pragma once

namespace quorila {

inline constexpr const char* kHomePage = QUORILA_HOMEPAGE;
inline constexpr const char* kContactEmail = QUORILA_CONTACT;
inline constexpr const char* kPrivacyPolicy = QUORILA_PRIVACY_POLICY;

// The README as a page, and the privacy policy, both shipped with every build.
inline constexpr const char* kAboutPage = "about.html";
inline constexpr const char* kPrivacyPage = "privacy-policy.html";

}  // namespace quorila
