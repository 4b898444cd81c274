// Compiled message catalogues (GNU gettext's .mo files) read by the engine itself, so the
// browser, which has no gettext, looks texts up exactly as the desktop does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A catalogue's Plural-Forms rule: which of its plural forms a count takes. Holds the C
// expression of the header, compiled once.
class PluralRule {
 public:
  // English's rule (two forms, the second for every count but 1), which also stands in for a
  // catalogue without one.
  PluralRule();
  // From a header's "nplurals=N; plural=EXPR;"; nothing when it cannot be read.
  static std::optional<PluralRule> Parse(std::string_view forms);

  int count() const { return count_; }
  // The form for n, from 0 to count() - 1 (a rule that points past its forms gives form 0).
  int FormFor(uint64_t n) const;

  struct Node {
    char op;  // 'n', '#' a number, '?' the conditional, '!', or a binary operator ('=' is ==,
              // '~' is !=, 'l' <=, 'g' >=, '&' &&, '|' ||)
    uint64_t value = 0;
    int a = -1, b = -1, c = -1;
  };

 private:
  uint64_t Eval(int node, uint64_t n) const;
  int count_ = 2;
  std::vector<Node> nodes_;
  int root_ = -1;
};

class Catalog {
 public:
  // Reads a compiled catalogue (either byte order); nothing, with the reason in `why`, when the
  // bytes are not one or point outside themselves.
  static std::optional<Catalog> Parse(std::string_view bytes, std::string* why);

  // The translation of msgid in context ("" for none); null when the catalogue has none.
  const std::string* Find(std::string_view context, std::string_view msgid) const;
  // The plural form for n of the entry msgid (its singular source text); null when absent.
  const std::string* FindPlural(std::string_view context, std::string_view msgid, uint64_t n) const;
  // The header's "Language:" field.
  const std::string& language() const { return language_; }
  const PluralRule& plural() const { return plural_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::vector<std::string> forms;  // one, or one a plural form
  };
  const Entry* Lookup(std::string_view context, std::string_view msgid) const;
  std::unordered_map<std::string, Entry> entries_;  // by context, '\4', msgid
  std::string language_;
  PluralRule plural_;
};

// The catalogues a game ships, laid out as gettext lays them out (FOLDER/CODE/LC_MESSAGES/
// DOMAIN.mo), and the one in use. With none in use every text is its source text.
class Texts {
 public:
  Texts() = default;
  Texts(std::string folder, std::string domain)
      : folder_(std::move(folder)), domain_(std::move(domain)) {}

  // Reads CODE's catalogue and uses it; "" goes back to the source texts. False, with the
  // reason in `why`, when it cannot be read (the language in use then stays as it was).
  bool Use(const std::string& code, std::string* why);
  // The catalogue in use, as if read from CODE (tests).
  void Use(const std::string& code, Catalog catalog);
  const std::string& language() const { return language_; }

  std::string_view Get(std::string_view msgid) const { return Get("", msgid); }
  std::string_view Get(std::string_view context, std::string_view msgid) const;
  // ngettext: the form for n, from the catalogue's rule, or the source's singular for 1 and
  // plural otherwise.
  std::string_view Plural(std::string_view msgid, std::string_view msgidPlural, uint64_t n) const;

  // The languages the system prefers, best first, as the platform reports them.
  std::vector<std::string> systemLanguages;
  // A language the command line or the page's address names for this run: it goes before the
  // player's own setting until the player changes that.
  std::string chosen;

 private:
  std::string folder_, domain_;
  std::string language_;
  std::optional<Catalog> catalog_;
};

// A printf-style message with its arguments already written out: "%s" and "%d" take the next
// argument, "%1$s" and "%2$d" a numbered one (so a translation can reorder them), "%%" is "%".
// A directive that names no argument is left out.
std::string FormatMessage(std::string_view format, const std::vector<std::string>& args);

}  // namespace engine
