/*
 * Checks the tweens that a Scene advances as its frames run: easing, delays, killing, sequences,
 * loops and what happens when the target is destroyed. Tests start a tween through scene.Tweens(),
 * run a counted number of frames and compare the value with one worked out by hand. Completion
 * callbacks raise counters or append to a list, so both the number of calls and their order can be
 * checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/ColorTarget.h"
#include "platform/engine/Scene.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

// A minimal target for Color and Fade: the tween writes through SetColor and the tests read the
// field directly.
struct Tint : Component, ColorTarget {
  glm::vec4 color{1, 1, 1, 1};
  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& c) override { color = c; }
};

class TweenTest : public ::testing::Test {
 protected:
  // Must come before node, whose initialiser creates the node from it.
  Scene scene;
  SceneNode* node = scene.CreateNode("n");
  // With the default of 0.1 s a frame, a duration of 0.4 takes four frames.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
};

TEST_F(TweenTest, MovesWithTheDefaultEaseOutQuadAndCompletesOnTheTarget) {
  int done = 0;
  scene.Tweens().MoveY(*node, 10.0f, {.duration = 0.4f, .onComplete = [&] { ++done; }});
  // Exact values on every frame: ease-out quadratic t(2 - t).
  const float expected[] = {10 * 0.25f * 1.75f, 10 * 0.5f * 1.5f, 10 * 0.75f * 1.25f, 10.0f};
  // The four values are 4.375, 7.5, 9.375 and 10.
  for (float e : expected) {
    Frames(1);
    EXPECT_NEAR(node->Position().y, e, 1e-4f);
  }
  EXPECT_EQ(done, 1);
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, StartsFromTheValueCurrentWhenItBegins) {
  node->SetPosition({0, 5, 0});
  scene.Tweens().Move(*node, {4, 5, 0}, {.duration = 0.2f, .delay = 0.2f, .ease = Ease::Linear});
  // The start is read when the delay ends, so the tween runs from 2 to 4 and is at 3 halfway. A
  // start taken at creation would give 2 there.
  node->SetPosition({2, 5, 0});  // moved before the delay ran out
  Frames(2);
  EXPECT_NEAR(node->Position().x, 2.0f, 1e-5f);
  Frames(1);
  EXPECT_NEAR(node->Position().x, 3.0f, 1e-5f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingByHandleAndByTarget) {
  int done = 0;
  TweenHandle h =
      scene.Tweens().Scale(*node, {3, 3, 3}, {.duration = 1.0f, .onComplete = [&] { ++done; }});
  Tint* tint = node->AddComponent<Tint>();
  scene.Tweens().Fade(*tint, 0.0f, {.duration = 1.0f, .onComplete = [&] { ++done; }});
  Frames(2);
  const glm::vec3 mid = node->LocalScale();
  // Kill returns how many tweens it stopped.
  EXPECT_EQ(scene.Tweens().Kill(h), 1);
  EXPECT_EQ(scene.Tweens().KillTarget(*tint), 1);
  // Two more seconds, well past both durations, so a tween that had survived its kill would show
  // up as a completion or a changed value.
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(node->LocalScale(), mid);
  EXPECT_GT(tint->color.a, 0.0f);

  scene.Tweens().Color(*tint, {1, 0, 0, 1}, {.duration = 1.0f, .onComplete = [&] { ++done; }});
  EXPECT_EQ(scene.Tweens().KillTarget(*tint, true), 1);
  EXPECT_EQ(done, 1) << "a completing kill jumps to the end and runs the completion";
  EXPECT_EQ(tint->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(TweenTest, SequencesRunStepsInOrderFromTheirCurrentValues) {
  std::vector<int> order;
  // Steps run one after another: move until 0.2 s, pause until 0.4 s, the callback, then the move
  // back. The callback given to Play comes last.
  scene.Tweens()
      .Sequence()
      .MoveX(*node, 1.0f, {.duration = 0.2f, .onComplete = [&] { order.push_back(1); }})
      .Interval(0.2f)
      .Callback([&] { order.push_back(2); })
      .MoveX(*node, 0.0f, {.duration = 0.2f, .ease = Ease::Linear})
      .Play([&] { order.push_back(3); });
  Frames(2);
  EXPECT_NEAR(node->Position().x, 1.0f, 1e-5f);
  Frames(10);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(node->Position().x, 0.0f, 1e-5f);
}

TEST_F(TweenTest, SequencesOfEveryLengthReuseKeptStepListsWithoutTheHeap) {
  const auto play = [&](int steps) {
    auto seq = scene.Tweens().Sequence();
    for (int i = 0; i < steps; ++i) seq.MoveY(*node, float(i), {.duration = 0.1f});
    seq.Play();
  };
  // A short sequence first, so its kept list is the one a longer sequence takes next.
  play(1);
  // The single step lasts one frame; the others let the sequence finish and hand its list back
  // before the count is taken.
  Frames(3);
  const uint64_t before = test::HeapAllocations();
  // Each round has three sequences playing at once, and the longest needs four of the six frames,
  // so a round ends with none active.
  for (int round = 0; round < 3; ++round) {
    play(4);
    play(1);
    play(4);
    Frames(6);
  }
  EXPECT_EQ(test::HeapAllocations() - before, 0u);
  EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroHaltsTweensAndDestroyedTargetsDropThem) {
  scene.Tweens().MoveX(*node, 10.0f, {.duration = 1.0f});
  scene.Clock().SetTimeScale(0.0f);
  // Three seconds of frames, longer than the whole tween, must not move the node at all.
  Frames(30);
  EXPECT_EQ(node->Position().x, 0.0f);
  scene.Clock().SetTimeScale(1.0f);
  Frames(1);
  EXPECT_GT(node->Position().x, 0.0f);
  scene.DestroyNow(node);
  // The tween is dropped on the frame after its target went; the node pointer must not be used
  // from here on.
  Frames(1);
  EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStepAndCompletionsMayStartTweens) {
  int chained = 0;
  scene.Tweens().MoveX(*node, 2.0f, {.duration = 0.0f, .onComplete = [&] {
                                       scene.Tweens().MoveX(
                                           *node, 4.0f,
                                           {.duration = 0.1f, .onComplete = [&] { ++chained; }});
                                     }});
  // The callback starts a second tween while the first is being stepped. The new one waits for the
  // next frame, so x is exactly 2 here and reaches 4 one frame later.
  Frames(1);
  EXPECT_FLOAT_EQ(node->Position().x, 2.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(node->Position().x, 4.0f);
  EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
  // The duration covers one direction: up to 1 in two frames, down to 0 in the next two. With
  // loops at -1 the tween is still playing after that.
  TweenHandle h = scene.Tweens().MoveY(
      *node, 1.0f,
      {.duration = 0.2f, .ease = Ease::Linear, .loops = -1, .loopType = LoopType::Yoyo});
  Frames(2);
  EXPECT_NEAR(node->Position().y, 1.0f, 1e-5f);
  Frames(1);
  EXPECT_NEAR(node->Position().y, 0.5f, 1e-5f);
  Frames(1);
  EXPECT_NEAR(node->Position().y, 0.0f, 1e-5f);
  EXPECT_TRUE(scene.Tweens().IsPlaying(h));
}

}  // namespace
}  // namespace plk
