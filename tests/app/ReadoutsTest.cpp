#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameDump.h"
#include "app/RouterInput.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}
bool Within(const glm::vec4& outer, const glm::vec4& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.z <= outer.x + outer.z &&
         inner.y + inner.w <= outer.y + outer.w;
}
bool Shown(const std::vector<ScreenRectOf>& rects, const char* name) {
  for (const ScreenRectOf& r : rects)
    if (r.name == name) return true;
  return false;
}

// The bot plays a returning player's run at level 12: hits from the first seconds, perfect hits,
// and the level-up after the twelfth hit (about 25 s in). Every 0.1 s from 3 s to 30 s no two
// rectangles of the dump's controls share a pixel, unless one lies wholly inside the other (a
// control's text), and every one is on screen: the hit pop-up keeps its rise and growth, and
// nothing stands in its way.
TEST(Readouts, NoTwoReadoutsOverlapThroughHitsLevelUpsAndPerfectHits) {
  for (const glm::ivec2 screen : {glm::ivec2{540, 1170}, glm::ivec2{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameSceneFixture s(1, GameSceneFixture::NoVideos(), {}, std::make_unique<PrefsStore>(), screen);
    s.MakeReturningPlayer();
    s.store->SetInt("Level", 12);
    s.Load();
    RouterInput hands(*s.systems.input, s.systems.render->GetScreen());
    Bot bot(s.scene, hands);
    const int framesPerSample = 6;  // 0.1 s
    int frame = 0;
    const auto play = [&](int frames) {
      for (int i = 0; i < frames; ++i, ++frame) {
        bot.Act();
        s.scene.RunFrame(GameSceneFixture::kDt);
      }
    };
    play(180);
    bool popUp = false, perfect = false, levelUp = false;
    std::vector<ScreenRectOf> rects;
    // 3 s to 30 s.
    for (int sample = 0; sample <= 270; ++sample, play(framesPerSample)) {
      rects.clear();
      ControlRects(s.scene, rects);
      popUp |= Shown(rects, "HitsText");
      perfect |= Shown(rects, "PerfectText");
      levelUp |= Shown(rects, "LevelUpLabel");
      for (const ScreenRectOf& r : rects) {
        // Wholly on screen; "PERFECT", at its full pop, well clear of the side edges.
        const float margin = r.name == "PerfectText" ? 0.05f * static_cast<float>(screen.x) : 0.0f;
        EXPECT_TRUE(r.rect.x >= margin && r.rect.y >= 0.0f &&
                    r.rect.x + r.rect.z <= static_cast<float>(screen.x) - margin &&
                    r.rect.y + r.rect.w <= static_cast<float>(screen.y))
            << r.name << " at " << frame * GameSceneFixture::kDt << " s";
      }
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
          const ScreenRectOf& a = rects[i];
          const ScreenRectOf& b = rects[j];
          const bool nested = Within(a.rect, b.rect) || Within(b.rect, a.rect);
          EXPECT_FALSE(Overlap(a.rect, b.rect) && !nested)
              << a.name << " and " << b.name << " at " << frame * GameSceneFixture::kDt << " s";
        }
    }
    EXPECT_EQ(s.State(), GameManager::GameState::Started);
    EXPECT_TRUE(popUp && perfect && levelUp) << popUp << perfect << levelUp;
  }
}

}  // namespace
}  // namespace plk
