#include "game/scene/PerfectHitBuilder.h"

#include "game/course/Wall.h"
#include "game/player/PerfectionTester.h"
#include "game/scene/CourseBuilder.h"
#include "game/scene/UiWidgets.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// Canvas units of the 1080 x 2340 reference screen, origin at its centre. The read-outs share one
// line 450 above the centre: above the course and the piece's landings, below the run's hits and
// diamonds, so the player reads "PERFECT +1" while still watching the hop. They stand left and
// right of the middle, where the hit pop-up rises at the same landing.
constexpr float kReadoutY = 450.0f;
constexpr float kPerfectX = -230.0f;
constexpr float kDiamondX = 250.0f;
// Smaller than the run's hits (180) and the hit pop-up (110): they grow by half as they pop.
constexpr float kPerfectFont = 84.0f;
constexpr float kDiamondFont = 72.0f;
constexpr float kIconSize = 70.0f;
// White for the word, the run interface's diamond cyan for the diamond, like the balance.
constexpr glm::vec4 kPerfectColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDiamondColor{0.35f, 0.9f, 1.0f, 1.0f};

}  // namespace

PerfectHitRefs BuildPerfectHits(Scene& scene, SceneNode& inGameMenu) {
  PerfectHitRefs refs;
  refs.perfectionText =
      &AddLabel(scene, inGameMenu, "PerfectText", {kPerfectX, kReadoutY}, {420.0f, 120.0f},
                "PERFECT", kPerfectFont, kPerfectColor, FontStyle::Bold);
  SceneNode& display = AddGroup(scene, inGameMenu, "PerfectDiamond", {kDiamondX, kReadoutY});
  refs.diamondDisplay = &display;
  AddIcon(scene, display, "PerfectDiamondIcon", Icon::Diamond, {-60.0f, 0.0f}, kIconSize,
          kDiamondColor);
  TextLabel& amount =
      AddLabel(scene, display, "PerfectDiamondText", {30.0f, 0.0f}, {140.0f, 100.0f}, "+1",
               kDiamondFont, kDiamondColor, FontStyle::Bold);
  amount.hAlign = TextLabel::HAlign::Left;
  refs.diamondText = &amount;
  return refs;
}

void WirePerfectHits(const PerfectHitRefs& readouts, const CourseRefs& course) {
  for (const Handle<Wall>& wall : course.walls) {
    SceneNode* zone = wall ? wall->perfectionTester.Get() : nullptr;
    PerfectionTester* tester = zone ? zone->GetComponent<PerfectionTester>() : nullptr;
    if (!tester) continue;
    tester->perfectionText = readouts.perfectionText;
    tester->diamondText = readouts.diamondText;
    tester->diamondDisplay = readouts.diamondDisplay;
  }
}

}  // namespace plk
