#include "engine/catalog.h"

#include <cctype>
#include <cstring>

#include "engine/file_bytes.h"

namespace engine {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
// A catalogue of every text of the game is tens of kilobytes.
constexpr size_t kLargestCatalog = size_t{64} << 20;

uint32_t Swap(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

// A recursive-descent reader of the C expressions Plural-Forms allows. Its nesting and its size
// are bounded, so neither reading nor evaluating a hostile header can exhaust the stack.
class RuleParser {
 public:
  RuleParser(std::string_view text, std::vector<PluralRule::Node>& nodes)
      : text_(text), nodes_(nodes) {}

  int Whole() {
    int root = Conditional();
    Skip();
    return ok_ && at_ == text_.size() ? root : -1;
  }

 private:
  static constexpr int kMaxDepth = 64;
  // Far above any language's rule (Arabic's, the longest, has about 40).
  static constexpr size_t kMaxNodes = 256;

  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(at_, token.size()) != token) return false;
    at_ += token.size();
    return true;
  }
  int Add(PluralRule::Node node) {
    if (nodes_.size() >= kMaxNodes) return Fail();
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size()) - 1;
  }
  int Fail() {
    ok_ = false;
    return -1;
  }
  int Binary(char op, int a, int b) { return ok_ ? Add({op, 0, a, b, -1}) : -1; }

  int Conditional() {
    if (++depth_ > kMaxDepth) return Fail();
    int cond = Or();
    if (ok_ && Take("?")) {
      int yes = Conditional();
      if (!Take(":")) return Fail();
      int no = Conditional();
      cond = ok_ ? Add({'?', 0, cond, yes, no}) : -1;
    }
    --depth_;
    return cond;
  }
  int Or() {
    int a = And();
    while (ok_ && Take("||")) a = Binary('|', a, And());
    return a;
  }
  int And() {
    int a = Equality();
    while (ok_ && Take("&&")) a = Binary('&', a, Equality());
    return a;
  }
  int Equality() {
    int a = Relation();
    for (;;) {
      if (Take("=="))
        a = Binary('=', a, Relation());
      else if (Take("!="))
        a = Binary('~', a, Relation());
      else
        return a;
    }
  }
  int Relation() {
    int a = Sum();
    for (;;) {
      if (Take("<="))
        a = Binary('l', a, Sum());
      else if (Take(">="))
        a = Binary('g', a, Sum());
      else if (Take("<"))
        a = Binary('<', a, Sum());
      else if (Take(">"))
        a = Binary('>', a, Sum());
      else
        return a;
    }
  }
  int Sum() {
    int a = Product();
    for (;;) {
      if (Take("+"))
        a = Binary('+', a, Product());
      else if (Take("-"))
        a = Binary('-', a, Product());
      else
        return a;
    }
  }
  int Product() {
    int a = Unary();
    for (;;) {
      if (Take("*"))
        a = Binary('*', a, Unary());
      else if (Take("/"))
        a = Binary('/', a, Unary());
      else if (Take("%"))
        a = Binary('%', a, Unary());
      else
        return a;
    }
  }
  int Unary() {
    if (++depth_ > kMaxDepth) return Fail();
    int r;
    if (Take("!")) {
      int a = Unary();
      r = ok_ ? Add({'!', 0, a, -1, -1}) : -1;
    } else {
      r = Primary();
    }
    --depth_;
    return r;
  }
  int Primary() {
    if (Take("(")) {
      int inner = Conditional();
      return Take(")") ? inner : Fail();
    }
    Skip();
    if (at_ < text_.size() && text_[at_] == 'n') {
      ++at_;
      return Add({'n'});
    }
    if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return Fail();
    uint64_t v = 0;
    for (; at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])); ++at_) {
      if (v > 1'000'000'000) return Fail();
      v = v * 10 + static_cast<uint64_t>(text_[at_] - '0');
    }
    return Add({'#', v});
  }

  std::string_view text_;
  std::vector<PluralRule::Node>& nodes_;
  size_t at_ = 0;
  int depth_ = 0;
  bool ok_ = true;
};

// The value of `field` ("Plural-Forms") in a catalogue's header, without its line break.
std::string_view HeaderField(std::string_view header, std::string_view field) {
  for (size_t line = 0; line < header.size();) {
    size_t end = std::min(header.find('\n', line), header.size());
    std::string_view text = header.substr(line, end - line);
    if (text.size() > field.size() && text.substr(0, field.size()) == field &&
        text[field.size()] == ':') {
      text.remove_prefix(field.size() + 1);
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      return text;
    }
    line = end + 1;
  }
  return {};
}

std::vector<std::string> SplitNul(std::string_view s) {
  std::vector<std::string> parts;
  for (size_t begin = 0;;) {
    size_t end = s.find('\0', begin);
    if (end == std::string_view::npos) {
      parts.emplace_back(s.substr(begin));
      return parts;
    }
    parts.emplace_back(s.substr(begin, end - begin));
    begin = end + 1;
  }
}

std::string Key(std::string_view context, std::string_view msgid) {
  std::string key(context);
  key += '\4';
  key += msgid;
  return key;
}

}  // namespace

PluralRule::PluralRule() {
  // n != 1
  nodes_ = {{'n'}, {'#', 1}, {'~', 0, 0, 1, -1}};
  root_ = 2;
}

std::optional<PluralRule> PluralRule::Parse(std::string_view forms) {
  size_t counted = forms.find("nplurals=");
  size_t expr = forms.find("plural=", counted == std::string_view::npos ? 0 : counted + 9);
  if (counted == std::string_view::npos || expr == std::string_view::npos) return std::nullopt;
  int count = 0;
  for (size_t i = counted + 9;
       i < forms.size() && std::isdigit(static_cast<unsigned char>(forms[i])) && count <= 16; ++i)
    count = count * 10 + (forms[i] - '0');
  if (count < 1 || count > 16) return std::nullopt;
  std::string_view text = forms.substr(expr + 7);
  text = text.substr(0, text.find(';'));
  PluralRule rule;
  rule.count_ = count;
  rule.nodes_.clear();
  rule.root_ = RuleParser(text, rule.nodes_).Whole();
  if (rule.root_ < 0) return std::nullopt;
  return rule;
}

uint64_t PluralRule::Eval(int node, uint64_t n) const {
  const Node& x = nodes_[static_cast<size_t>(node)];
  switch (x.op) {
    case 'n':
      return n;
    case '#':
      return x.value;
    case '!':
      return Eval(x.a, n) == 0;
    case '?':
      return Eval(x.a, n) != 0 ? Eval(x.b, n) : Eval(x.c, n);
    case '&':
      return Eval(x.a, n) != 0 && Eval(x.b, n) != 0;
    case '|':
      return Eval(x.a, n) != 0 || Eval(x.b, n) != 0;
    default:
      break;
  }
  const uint64_t a = Eval(x.a, n), b = Eval(x.b, n);
  switch (x.op) {
    case '=':
      return a == b;
    case '~':
      return a != b;
    case '<':
      return a < b;
    case '>':
      return a > b;
    case 'l':
      return a <= b;
    case 'g':
      return a >= b;
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return b == 0 ? 0 : a / b;  // a rule that divides by zero chooses the first form
    case '%':
      return b == 0 ? 0 : a % b;
    default:
      return 0;
  }
}

int PluralRule::FormFor(uint64_t n) const {
  uint64_t form = Eval(root_, n);
  return form < static_cast<uint64_t>(count_) ? static_cast<int>(form) : 0;
}

std::optional<Catalog> Catalog::Parse(std::string_view bytes, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<Catalog> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (bytes.size() < 28) return fail("too short for a compiled catalogue");
  bool swapped = false;
  auto word = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return swapped ? Swap(v) : v;
  };
  uint32_t magic = word(0);
  if (magic == kMagicSwapped)
    swapped = true;
  else if (magic != kMagic)
    return fail("not a compiled catalogue");
  if ((word(4) >> 16) > 1) return fail("a compiled catalogue of an unknown revision");
  const uint64_t count = word(8), originals = word(12), translations = word(16);
  const uint64_t size = bytes.size();
  if (originals + count * 8 > size || translations + count * 8 > size)
    return fail("its string tables lie outside the file");

  // An entry's string: its length and offset from the table, checked against the file.
  auto text = [&](uint64_t table, uint64_t i, std::string_view* out) {
    const uint64_t length = word(static_cast<size_t>(table + i * 8));
    const uint64_t offset = word(static_cast<size_t>(table + i * 8 + 4));
    if (offset > size || length > size - offset) return false;
    *out = bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    return true;
  };

  Catalog catalog;
  for (uint64_t i = 0; i < count; ++i) {
    std::string_view id, str;
    if (!text(originals, i, &id) || !text(translations, i, &str))
      return fail("a string lies outside the file");
    if (id.empty()) {
      if (std::string_view forms = HeaderField(str, "Plural-Forms"); !forms.empty()) {
        std::optional<PluralRule> rule = PluralRule::Parse(forms);
        if (!rule) return fail("its Plural-Forms cannot be read");
        catalog.plural_ = *rule;
      }
      catalog.language_ = std::string(HeaderField(str, "Language"));
      continue;
    }
    // "context\4msgid\0plural": the singular names the entry.
    std::string_view context, msgid = id.substr(0, id.find('\0'));
    if (size_t cut = msgid.find('\4'); cut != std::string_view::npos) {
      context = msgid.substr(0, cut);
      msgid.remove_prefix(cut + 1);
    }
    catalog.entries_[Key(context, msgid)] = Entry{SplitNul(str)};
  }
  return catalog;
}

const Catalog::Entry* Catalog::Lookup(std::string_view context, std::string_view msgid) const {
  auto it = entries_.find(Key(context, msgid));
  return it == entries_.end() ? nullptr : &it->second;
}

const std::string* Catalog::Find(std::string_view context, std::string_view msgid) const {
  const Entry* e = Lookup(context, msgid);
  return e && !e->forms[0].empty() ? &e->forms[0] : nullptr;
}

const std::string* Catalog::FindPlural(std::string_view context, std::string_view msgid,
                                       uint64_t n) const {
  const Entry* e = Lookup(context, msgid);
  if (!e) return nullptr;
  auto form = static_cast<size_t>(plural_.FormFor(n));
  if (form >= e->forms.size() || e->forms[form].empty()) return nullptr;
  return &e->forms[form];
}

bool Texts::Use(const std::string& code, std::string* why) {
  if (code.empty()) {
    catalog_.reset();
    language_.clear();
    return true;
  }
  const std::string path = folder_ + "/" + code + "/LC_MESSAGES/" + domain_ + ".mo";
  std::string bytes;
  if (folder_.empty() || !ReadFileBytes(path, &bytes, kLargestCatalog)) {
    if (why) *why = "cannot read " + path;
    return false;
  }
  std::string reason;
  std::optional<Catalog> catalog = Catalog::Parse(bytes, &reason);
  if (!catalog) {
    if (why) *why = path + ": " + reason;
    return false;
  }
  Use(code, std::move(*catalog));
  return true;
}

void Texts::Use(const std::string& code, Catalog catalog) {
  catalog_ = std::move(catalog);
  language_ = code;
}

std::string_view Texts::Get(std::string_view context, std::string_view msgid) const {
  if (catalog_)
    if (const std::string* s = catalog_->Find(context, msgid)) return *s;
  return msgid;
}

std::string_view Texts::Plural(std::string_view msgid, std::string_view msgidPlural,
                               uint64_t n) const {
  if (catalog_)
    if (const std::string* s = catalog_->FindPlural("", msgid, n)) return *s;
  return n == 1 ? msgid : msgidPlural;
}

std::string FormatMessage(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    size_t j = i + 1;
    if (format[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    size_t index = next++;
    size_t digits = j;
    size_t number = 0;
    while (digits < format.size() && std::isdigit(static_cast<unsigned char>(format[digits])) &&
           digits - j < 3)
      number = number * 10 + static_cast<size_t>(format[digits++] - '0');
    if (digits > j && digits < format.size() && format[digits] == '$') {
      index = number - 1;  // numbered from 1; 0 names no argument
      j = digits + 1;
    }
    if (j < format.size() && (format[j] == 's' || format[j] == 'd')) {
      if (index < args.size()) out += args[index];
      i = j;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace engine
