/*
 * Checks rotations about the z axis and the random generators. Rotations are compared within a
 * tolerance, as they pass through sines and cosines. The random tests step equally seeded
 * generators side by side, so one draw too many on either side would shift the results that
 * follow.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace engine {
namespace {

// EulerZ reads back within one positive turn, so -60 comes out as 300 and -300 as 60. Positive
// angles turn x towards y.
TEST(QuatTest, RotationAboutZ) {
  struct Case {
    float degrees, euler;
    Vec3 x;  // where (1, 0, 0) goes
  };
  for (Case c : {Case{0, 0, {1, 0, 0}}, Case{90, 90, {0, 1, 0}}, Case{-60, 300, {0.5f, -0.866f, 0}},
                 Case{180, 180, {-1, 0, 0}}, Case{-300, 60, {0.5f, 0.866f, 0}}}) {
    Quat q = Quat::AngleZ(c.degrees);
    EXPECT_NEAR(q.EulerZ(), c.euler, 1e-3) << c.degrees;
    Vec3 v = q.Rotate({1, 0, 0});
    EXPECT_NEAR(v.x, c.x.x, 1e-3) << c.degrees;
    EXPECT_NEAR(v.y, c.x.y, 1e-3) << c.degrees;
  }
}

TEST(QuatTest, SlerpTakesTheShorterArcAndClamps) {
  Quat a = Quat::AngleZ(0), b = Quat::AngleZ(-120);
  // Halfway from 0 to -120 is -60, read as 300; the longer arc would give 120.
  EXPECT_NEAR(Quat::Slerp(a, b, 0.5f).EulerZ(), 300, 1e-3);
  EXPECT_NEAR(Quat::Slerp(Quat::AngleZ(350), Quat::AngleZ(10), 0.5f).EulerZ(), 0, 1e-2);
  // The 2 is clamped to 1, so the result is b itself: -120, read as 240.
  EXPECT_NEAR(Quat::Slerp(a, b, 2).EulerZ(), 240, 1e-3);
  // Equal ends have no angle between them, where the plain formula would divide zero by zero.
  EXPECT_NEAR(Quat::Slerp(a, a, 0.3f).w, 1, 1e-6);
}

TEST(RandomTest, SeededDrawsAreInRangeAndRepeatable) {
  Pcg32Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(-5, 6);
    EXPECT_GE(x, -5);
    EXPECT_LT(x, 6);
    EXPECT_EQ(x, b.Range(-5, 6));
    // One difference in 1000 draws is enough, since two seeds will now and then agree among only
    // 11 values.
    differs |= x != c.Range(-5, 6);
  }
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(3, 3), 3);
  // Pinned: a change of generator would change every board of every seed.
  Pcg32Random pinned(1);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(pinned.Range(0, 1000));
  EXPECT_EQ(first, (std::vector<int>{562, 488, 678, 210, 519}));
}

TEST(RandomTest, RecordingAndScripted) {
  ScriptedRandom scripted({4, 99, -3});
  // The recorder hands on each result and logs at most 3; the fourth draw still gets its value and
  // is only counted as dropped.
  RecordingRandom rec(scripted, 3);
  EXPECT_EQ(rec.Range(0, 10), 4);
  EXPECT_EQ(rec.Range(0, 10), 9) << "clamped into its range";
  EXPECT_EQ(rec.Range(0, 10), 0);
  EXPECT_EQ(rec.Range(2, 10), 2) << "past the script, the lower bound";
  ASSERT_EQ(rec.draws().size(), 3u) << "the log keeps its first draws, no more";
  EXPECT_EQ(rec.dropped(), 1u);
  EXPECT_EQ(rec.draws()[1].b, 10);
  EXPECT_EQ(rec.draws()[1].result, 9);
}

// Many draws at once are the draws one at a time, for every generator, with a range that
// needs rejections (7 does not divide 2^32) and one of a single value; the record keeps them.
TEST(RandomTest, DrawsAtOnceAreTheDrawsOneAtATime) {
  auto script = [] {
    std::vector<int> results;
    // The results run from -1 to 7, so some lie outside each range below and have to be clamped.
    for (int i = 0; i < 40; ++i) results.push_back(i * 5 % 9 - 1);
    return results;
  };
  Pcg32Random pcgOne(7), pcgMany(7), recordedOne(9), recordedMany(9);
  ScriptedRandom scriptedOne(script()), scriptedMany(script());
  // Three ranges of 12 make 36 draws, within the 40 scripted. The limit of 30 falls inside the
  // last batch, so that batch is logged in part and 6 draws are dropped.
  RecordingRandom recOne(recordedOne, 30), recMany(recordedMany, 30);
  std::pair<Random*, Random*> pairs[] = {
      {&pcgOne, &pcgMany}, {&scriptedOne, &scriptedMany}, {&recOne, &recMany}};
  for (auto [one, many] : pairs)
    for (auto [a, b] : {std::pair{0, 7}, {3, 4}, {-2, 5}}) {
      std::vector<int> drawn(12), expected;
      many->Ranges(a, b, drawn);
      for (size_t i = 0; i < drawn.size(); ++i) expected.push_back(one->Range(a, b));
      EXPECT_EQ(drawn, expected) << a << " " << b;
    }
  ASSERT_EQ(recMany.draws().size(), 30u);
  EXPECT_EQ(recMany.dropped(), recOne.dropped());
  for (size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(recMany.draws()[i].a, recOne.draws()[i].a) << i;
    EXPECT_EQ(recMany.draws()[i].result, recOne.draws()[i].result) << i;
  }
}

}  // namespace
}  // namespace engine
