/*
 * Tells addresses that carry a scheme from bare page names, joins the latter to a base address,
 * and percent-escapes a folder into a base of that kind.
 */
#include "engine/url.h"

namespace engine {

namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// RFC 3986: a scheme is a letter, then letters, digits, "+", "-" or ".", then ":".
bool HasScheme(const std::string& url) {
  if (url.empty() || !IsAlpha(url[0])) return false;
  // The colon must come before any character a scheme cannot hold: "mailto:x" passes, while
  // "about.html" runs out without one.
  for (char c : url) {
    if (c == ':') return true;
    if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace

std::string ResolvePage(const std::string& pages, const std::string& url) {
  if (pages.empty() || HasScheme(url)) return url;
  return pages + url;
}

std::string FileUrl(const std::string& folder) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned, so a byte such as 0xC3 gives the table indexes 12 and 3 ("%C3") rather than a
  // negative one.
  for (unsigned char c : folder) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace engine
