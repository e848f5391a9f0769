/*
 * Checks when the menu asks for a rating and what each answer does, by loading the whole game
 * scene again and again on one store. The count of loads and the answer live in that store, so
 * they carry over from load to load, and each test or case starts with a scene of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/run/Star.h"
#include "game/run/StarParent.h"
#include "platform/services/DesktopLinks.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/Image.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using Press = InputRouter::ControlPress;

// Counts scene loads the way the game does: every launch and every restart is one.
struct RateScene : GameSceneFixture {
  RateScene() { MakeReturningPlayer(); }
  // The next load's menu; true when it shows the prompt.
  bool NextLoadPrompts() {
    Load();
    Frames(1);
    return refs.menu.ratePanel->ActiveSelf();
  }
  // The loads (1-based, from now on) whose menus show the prompt, up to `loads`.
  std::vector<int> PromptingLoads(int loads) {
    std::vector<int> shown;
    for (int load = 1; load <= loads; ++load)
      if (NextLoadPrompts()) shown.push_back(load);
    return shown;
  }
  const std::vector<std::string>& Links() const { return systems.links->Opened(); }
};

TEST(RatePrompt, ShowsOnTheNinthLoadAndEveryEighthAfterWhileNothingIsChosen) {
  RateScene s;
  EXPECT_EQ(s.PromptingLoads(17), (std::vector<int>{9, 17}));
  // The load that prompts leaves the counter at 1, as the first of the next eight, which puts the
  // prompt after load 9 on load 9 + 8 = 17.
  EXPECT_EQ(s.store->GetInt("TimesGamePlayed"), 1);
  EXPECT_EQ(s.store->GetInt("TimesToShowGameRated"), 8);

  // The run hides it; so does the menu's play control.
  ASSERT_EQ(s.Press("PlayButton"), Press::Pressed);
  EXPECT_FALSE(s.refs.menu.ratePanel->ActiveSelf());
}

TEST(RatePrompt, LaterPutsTheNextPromptTwelveLoadsAway) {
  RateScene s;
  ASSERT_EQ(s.PromptingLoads(9), std::vector<int>{9});
  ASSERT_EQ(s.Press("RateLaterButton"), Press::Pressed);
  EXPECT_FALSE(s.refs.menu.ratePanel->ActiveSelf());
  EXPECT_EQ(s.store->GetInt("TimesToShowGameRated"), 12);
  // Loads 10 to 21 of the install: the next prompt is on load 21.
  EXPECT_EQ(s.PromptingLoads(12), std::vector<int>{12});
}

TEST(RatePrompt, AnyRatingOrAFirmNoEndsThePromptingAndOnlyAGoodRatingOpensTheStorePage) {
  const struct {
    const char* control;
    const char* key;
    size_t links;
  } cases[] = {
      {"RateStar1", "GameRated", 0},        {"RateStar2", "GameRated", 0},
      {"RateStar3", "GameRated", 1},        {"RateStar5", "GameRated", 1},
      {"RateNeverButton", "NoGameRate", 0},
  };
  // The cases sit on both sides of the limit: two stars open no link, three open one.
  for (const auto& c : cases) {
    RateScene s;
    ASSERT_EQ(s.PromptingLoads(9), std::vector<int>{9}) << c.control;
    ASSERT_EQ(s.Press(c.control), Press::Pressed) << c.control;
    EXPECT_FALSE(s.refs.menu.ratePanel->ActiveSelf()) << c.control;
    EXPECT_EQ(s.store->GetInt(c.key), 1) << c.control;
    ASSERT_EQ(s.Links().size(), c.links) << c.control;
    for (const std::string& link : s.Links()) EXPECT_EQ(link, ServiceSettings{}.androidURL);
    // Twenty loads reach past both waits, the usual 8 and the 12 that the later button sets, so a
    // prompt merely put off would show up here.
    EXPECT_TRUE(s.PromptingLoads(20).empty()) << c.control;
    EXPECT_EQ(s.store->GetInt("TimesGamePlayed"), 1) << c.control << ": counting stopped";
  }
}

TEST(RatePrompt, APressedStarFillsTheStarsUpToItAndTheyEmptyWhenThePanelHides) {
  RateScene s;
  s.PromptingLoads(1);
  ASSERT_EQ(s.Press("RateButton"), Press::Pressed);
  s.Frames(1);
  // Indexes start at 0 while the controls count from 1: index 3 is RateStar4.
  const auto sprite = [&s](int star) {
    return s.refs.meta.stars->stars[static_cast<size_t>(star)]->GetComponent<Image>()->sprite;
  };
  const auto empty = sprite(0);
  // Filled directly, because pressing a star also hides the panel, and that would empty the stars
  // before they could be looked at. FillStar(4) fills indexes 0 to 3 and leaves 4 empty.
  s.scene.FindNode("RateStar4")->GetComponent<Star>()->FillStar(4);
  for (int star = 0; star < 5; ++star) EXPECT_EQ(sprite(star) == empty, star >= 4) << star;
  s.scene.FindNode("RateStar2")->GetComponent<Star>()->FillStar(2);
  EXPECT_NE(sprite(3), empty) << "filling never empties";
  s.refs.menu.ratePanel->SetActive(false);
  for (int star = 0; star < 5; ++star) EXPECT_EQ(sprite(star), empty) << star;
}

}  // namespace
}  // namespace plk
