#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

using Key = AnimatorKey;
using P = AnimatorKey::Property;

class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest() {
    SceneNode* canvas = s.scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    notice = s.scene.CreateNode("Notice", canvas);
    SceneNode* glow = s.scene.CreateNode("Glow", notice);
    image = glow->AddComponent<Image>();
    anim = notice->AddComponent<Animator>();
    // A pop of the notice (0.2 + 0.2 s) while its glow fades out over 0.6 s.
    anim->AddClip({.trigger = "LevelUpgrade",
                   .tracks = {{.keys = {{P::Scale, glm::vec4(1.5f), 0.2f, Ease::Linear},
                                        {P::Scale, glm::vec4(1.0f), 0.2f, Ease::Linear}}},
                              {.target = "Glow",
                               .keys = {{P::Alpha, glm::vec4(0.0f), 0.6f, Ease::Linear}}}}});
    anim->AddEndEvent("LevelUpgrade", [this] { ++ended; });
  }

  // Frames of 0.05 s until `seconds` of scaled time have passed.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) s.Frame(0.05f);
  }

  test::PresentedScene s;
  SceneNode* notice = nullptr;
  Image* image = nullptr;
  Animator* anim = nullptr;
  int ended = 0;
};

TEST_F(AnimatorTest, TriggerPlaysEveryTrackAndRaisesTheEndEventOnce) {
  anim->SetTrigger("LevelUpgrade");
  EXPECT_TRUE(anim->IsPlaying());
  EXPECT_EQ(anim->PlayingClip(), "LevelUpgrade");
  Run(0.2f);
  EXPECT_NEAR(notice->LocalScale().x, 1.5f, 0.08f);
  Run(0.3f);
  EXPECT_EQ(notice->LocalScale(), glm::vec3(1.0f));  // the scale track is done...
  EXPECT_EQ(ended, 0);                               // ...but the fade is not
  EXPECT_GT(image->color.a, 0.0f);
  Run(0.25f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_FALSE(anim->IsPlaying());
  Run(1.0f);
  EXPECT_EQ(ended, 1);
}

TEST_F(AnimatorTest, CutShortByAnotherTriggerOrByDisablingRaisesNothing) {
  anim->SetTrigger("LevelUpgrade");
  Run(0.4f);
  anim->SetTrigger("LevelUpgrade");  // starts over: the first play never ends
  Run(0.4f);
  EXPECT_EQ(ended, 0);
  Run(0.35f);
  EXPECT_EQ(ended, 1);

  image->color.a = 1.0f;
  anim->SetTrigger("LevelUpgrade");
  Run(0.2f);
  notice->SetActive(false);
  EXPECT_FALSE(anim->IsPlaying());
  notice->SetActive(true);
  Run(1.0f);
  EXPECT_EQ(ended, 1);

  anim->SetTrigger("NoSuchTrigger");
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimatorTest, AnEndQueuedBeforeARestartDoesNotEndTheRestartedPlay) {
  int pops = 0;
  anim->AddClip({.trigger = "Pop", .tracks = {{.keys = {{P::Scale, glm::vec4(2.0f), 0.3f}}}}});
  anim->AddEndEvent("Pop", [&pops] { ++pops; });
  // Game code whose tween ends in the same step as the clip restarts it from its completion.
  float unused = 0.0f;
  s.scene.Tweens().Float(
      *anim, [&unused] { return unused; }, [&unused](float v) { unused = v; }, 1.0f,
      {.duration = 0.3f, .onComplete = [this] { anim->SetTrigger("Pop"); }});
  anim->SetTrigger("Pop");
  Run(0.4f);  // the first play's end is reported in this time, and must be ignored
  EXPECT_EQ(pops, 0);
  EXPECT_TRUE(anim->IsPlaying());
  Run(0.3f);
  EXPECT_EQ(pops, 1);
}

TEST_F(AnimatorTest, LoopingClipRaisesItsEventEveryCycle) {
  int blinks = 0;
  anim->AddClip({.trigger = "Blink",
                 .tracks = {{.target = "Glow",
                             .keys = {{P::Alpha, glm::vec4(0.2f), 0.25f},
                                      {P::Alpha, glm::vec4(1.0f), 0.25f}}}},
                 .loop = true});
  anim->AddEndEvent("Blink", [&blinks] { ++blinks; });
  anim->SetTrigger("Blink");
  Run(1.7f);  // cycles end near 0.5, 1.0 and 1.5 s
  EXPECT_EQ(blinks, 3);
  EXPECT_TRUE(anim->IsPlaying());
}

}  // namespace
}  // namespace plk
