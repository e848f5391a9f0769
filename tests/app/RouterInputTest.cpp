#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RouterInput.h"
#include "platform/ui/Image.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using State = GameManager::GameState;

// The fade overlay's opacity, read where the frame is about to be drawn; -1 without one.
float FadeAlpha(const Scene& scene) {
  SceneNode* node = scene.FindNode("Fade");
  Image* image = node ? node->GetComponent<Image>() : nullptr;
  return image ? image->color.a : -1.0f;
}

// Notes the overlay's opacity at the end of every frame it lives through.
struct FadeWatch final : Component {
  float* seen = nullptr;
  void AfterFrame() override { *seen = FadeAlpha(GetScene()); }
};

TEST(RouterInput, ARestartPlaysOutItsFrameUnderTheFadeAndTheNewMenuClearsFromDark) {
  GameSceneFixture s;
  ASSERT_TRUE(s.StartAndLand());
  // Nobody taps: the view leaves the piece behind and the run ends.
  ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 60.0f));
  RouterInput hands(*s.systems.input, s.systems.render->GetScreen());
  ASSERT_TRUE(s.RunUntil([&] { return s.Find("RestartButton"); }, 10.0f));
  float lastFrameFade = -1.0f;
  s.scene.CreateNode("Watch")->AddComponent<FadeWatch>()->seen = &lastFrameFade;
  s.Frames(1);
  EXPECT_EQ(lastFrameFade, 0.0f) << "clear during the run";

  const Handle<GameManager> before = GameManager::Instance(s.scene);
  const uint64_t loads = s.scene.LoadCount();
  ASSERT_EQ(hands.Press("RestartButton"), ScriptedInput::PressResult::Pressed);
  EXPECT_EQ(s.scene.LoadCount(), loads) << "the press waits for the frame";
  s.Frames(1);
  // The scene that took the press lived through its frame and was drawn dark; then it reloaded.
  EXPECT_GT(lastFrameFade, 0.95f);
  EXPECT_EQ(s.scene.LoadCount(), loads + 1);
  EXPECT_FALSE(before);
  EXPECT_EQ(s.State(), State::NotStarted);

  // The new scene opens dark and clears within the fade's 0.3 s, and the menu takes play at once.
  s.Frames(1);
  EXPECT_GT(FadeAlpha(s.scene), 0.95f);
  s.Seconds(0.15f);
  const float halfway = FadeAlpha(s.scene);
  EXPECT_GT(halfway, 0.1f);
  EXPECT_LT(halfway, 0.9f);
  s.Seconds(0.15f);
  EXPECT_EQ(FadeAlpha(s.scene), 0.0f);
  ASSERT_EQ(hands.Press("PlayButton"), ScriptedInput::PressResult::Pressed);
  s.Frames(1);
  EXPECT_EQ(s.State(), State::Started);
}

// Notes each focus change and whether it came inside a frame.
struct FocusWatch final : Component {
  std::vector<std::string>* seen = nullptr;
  void AppFocus(bool focused) override {
    seen->push_back(std::string(focused ? "gained" : "lost") +
                    (GetScene().InFrame() ? "" : " outside a frame"));
  }
};

TEST(RouterInput, NamesAreCheckedAtOnceAndFocusWaitsForTheFrame) {
  GameSceneFixture s;
  s.Load();
  s.Frames(1);
  RouterInput hands(*s.systems.input, s.systems.render->GetScreen());
  EXPECT_EQ(hands.Press("Nowhere"), ScriptedInput::PressResult::Unknown);
  EXPECT_EQ(hands.Press("RestartButton"), ScriptedInput::PressResult::Inactive) << "in the menu";

  std::vector<std::string> seen;
  s.scene.CreateNode("Watch")->AddComponent<FocusWatch>()->seen = &seen;
  hands.Focus(false);
  hands.Focus(true);
  EXPECT_TRUE(seen.empty());
  s.Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"lost", "gained"}));
}

}  // namespace
}  // namespace plk
