/*
 * Turns one of an object's ways into the text and colour of its label. Say picks the way,
 * SayingText translates its message and fills in the values, and ShowSaid writes the result to the
 * label. Where the way or the label is missing, nothing changes.
 */
#include "game/sayings.h"

#include <cstdint>
#include <cstdlib>

#include "engine/clock.h"

namespace quorila {

std::string Translated(const engine::Player& p, const Message& m,
                       const std::vector<std::string>& values) {
  if (m.plain) return m.msgid;
  if (m.plural) {
    const auto at = static_cast<size_t>(m.countOf);
    // The count arrives already written as text and is read back as a number; with no value at
    // that place it counts as 0.
    const long long n = at < values.size() ? std::strtoll(values[at].c_str(), nullptr, 10) : 0;
    return TrN(p, m.msgid, m.plural, n);
  }
  return m.context ? TrC(p, m.context, m.msgid) : Tr(p, m.msgid);
}

const Saying* WayOf(const engine::Object& o, int way) {
  const Sayings* sayings = o.Get<Sayings>();
  if (!sayings || way < 0 || static_cast<size_t>(way) >= sayings->ways.size()) return nullptr;
  return &sayings->ways[static_cast<size_t>(way)];
}

std::string SayingText(const engine::Player& p, const Saying& s,
                       const std::vector<std::string>& values) {
  const std::string text = Translated(p, s.text, values);
  if (!s.months) return engine::FormatMessage(text, values);
  std::array<std::string, 12> months;
  for (size_t i = 0; i < months.size(); ++i) months[i] = Translated(p, (*s.months)[i], {});
  const int64_t when = values.empty() ? 0 : std::strtoll(values[0].c_str(), nullptr, 10);
  return engine::FormatDateTime(when, text, months);
}

void ShowSaid(engine::Label& label, const Saying& s, const std::vector<std::string>& values,
              const std::string& text) {
  label.text = text;
  const Message& m = s.text;
  // An id is kept only where looking it up alone gives this text again; otherwise it is emptied,
  // since such a lookup would lose the values, context, plural form or months.
  const bool whole = !m.plain && !m.plural && !m.context && !s.months && values.empty();
  label.textId = whole ? m.msgid : "";
  const engine::Color c = s.color;
  if (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0) label.color = c;
}

void Say(engine::Object& o, int way, const std::vector<std::string>& values) {
  const Saying* s = WayOf(o, way);
  engine::Label* label = o.GetInChildren<engine::Label>();
  if (!s || !label) return;
  ShowSaid(*label, *s, values, SayingText(o.player(), *s, values));
}

}  // namespace quorila
