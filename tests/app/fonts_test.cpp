// The game's own words for fonts it cannot load, and the cache that loads each path once.
#include "app/fonts.h"

#include <gtest/gtest.h>

#include <string>

namespace quorila {
namespace {

// Compares whole messages, so a change of wording or punctuation fails here too.
TEST(FontMessage, EachReasonIsOneLineThatSaysWhatToDo) {
  using Reason = engine::FontError::Reason;
  struct Case {
    engine::FontError error;
    std::string message;
  };
  // The last two cases fix how the names are joined: three take a comma and a final "or", while a
  // single name stands alone.
  const Case cases[] = {
      {{Reason::CannotRead, "/no/such.ttf", {}}, "quorila: cannot read font file /no/such.ttf"},
      {{Reason::NotAFont, "/tmp/notes.ttf", {}},
       "quorila: /tmp/notes.ttf is not a font file the game can read"},
      {{Reason::NoneFound, "", {"Inter", "Roboto", "DejaVu Sans"}},
       "quorila: no font found (looked for Inter, Roboto or DejaVu Sans among the system's "
       "fonts; install fonts-inter or pass --font PATH)"},
      {{Reason::NoneFound, "", {"Inter"}},
       "quorila: no font found (looked for Inter among the system's fonts; install fonts-inter "
       "or pass --font PATH)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FontMessage(c.error), c.message);
}

TEST(FontCache, LoadsAPathOnceAndKeepsNoFailure) {
  FontCache cache;
  std::string error;
  auto first = cache.Get("", &error);
  // Whether this load succeeds depends on the machine, so a failure skips the rest of the test,
  // the missing-file checks included.
  if (!first) GTEST_SKIP() << error;
  // Compares the returned handles: an equal font loaded a second time would not pass.
  EXPECT_EQ(cache.Get("", &error), first);

  EXPECT_EQ(cache.Get("/no/such/Face-Regular.ttf", &error), nullptr);
  EXPECT_EQ(error, "quorila: cannot read font file /no/such/Face-Regular.ttf");
  // Without this the message left by the first failure would satisfy the last check even if the
  // second call wrote none.
  error.clear();
  EXPECT_EQ(cache.Get("/no/such/Face-Regular.ttf", &error), nullptr);
  EXPECT_EQ(error, "quorila: cannot read font file /no/such/Face-Regular.ttf") << "tried again";
}

}  // namespace
}  // namespace quorila
