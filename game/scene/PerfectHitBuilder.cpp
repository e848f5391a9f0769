#include "game/scene/PerfectHitBuilder.h"

#include "game/course/Wall.h"
#include "game/player/PerfectionTester.h"
#include "game/scene/CourseBuilder.h"
#include "game/scene/UiWidgets.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// Canvas units of the 1080 x 2340 reference screen, origin at its centre. The read-outs share one
// line 220 above the centre: above the course and the piece's landings, under the run's diamonds
// and clear of the hit pop-up, which rises above the run's hits at the same landing, so the player
// reads "PERFECT +1" while still watching the hop. At their full pop (half as big again) the word
// spans -435..135 and the diamond 177..470: apart, and 70 in from the edges of the narrowest
// screen.
constexpr float kReadoutY = 220.0f;
constexpr float kPerfectX = -150.0f;
constexpr glm::vec2 kPerfectSize{380.0f, 110.0f};
constexpr float kDiamondX = 320.0f;
// Smaller than the run's hits (180) and the hit pop-up (110): they grow by half as they pop.
constexpr float kPerfectFont = 76.0f;
constexpr float kDiamondFont = 68.0f;
constexpr float kIconSize = 64.0f;
// White for the word, the run interface's diamond cyan for the diamond, like the balance.
constexpr glm::vec4 kPerfectColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDiamondColor{0.35f, 0.9f, 1.0f, 1.0f};

}  // namespace

PerfectHitRefs BuildPerfectHits(Scene& scene, SceneNode& inGameMenu) {
  PerfectHitRefs refs;
  refs.perfectionText =
      &AddLabel(scene, inGameMenu, "PerfectText", {kPerfectX, kReadoutY}, kPerfectSize, "PERFECT",
                kPerfectFont, kPerfectColor, FontStyle::Bold);
  SceneNode& display = AddGroup(scene, inGameMenu, "PerfectDiamond", {kDiamondX, kReadoutY});
  refs.diamondDisplay = &display;
  AddIcon(scene, display, "PerfectDiamondIcon", Icon::Diamond, {-60.0f, 0.0f}, kIconSize,
          kDiamondColor);
  TextLabel& amount =
      AddLabel(scene, display, "PerfectDiamondText", {30.0f, 0.0f}, {130.0f, 100.0f}, "+1",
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
