/*
 * Bobs a node through a chain of tweens in which the end of each leg starts the opposite one. The
 * check made each frame only sets off the first leg; the started flag keeps a second chain from
 * running beside it.
 */
#include "game/course/BobbingPart.h"

#include "game/run/GameManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Tween.h"

namespace plk {
namespace {
// Each leg of the bob takes its own duration in this range, so neighbouring parts drift apart.
constexpr float kMinLegTime = 0.6f;
constexpr float kMaxLegTime = 1.4f;
}  // namespace

void BobbingPart::Started() {
  if (const GameManager* gm = GameManager::Instance(GetScene())) level = gm->GetLevel();
}

void BobbingPart::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  level = gm->GetLevel();
  if (level > lastStillLevel_ && level != prevLevel && Node().ActiveInScene() && !bobStarted) {
    MinimizeY();
    bobStarted = true;
  }
  prevLevel = level;
}

void BobbingPart::MinimizeY() { Leg(-bobDepth, true); }

void BobbingPart::MaximizeY() { Leg(bobDepth, false); }

void BobbingPart::Leg(float deltaY, bool down) {
  // A handle, not a bare pointer, because the part may be gone when the tween ends; the chain then
  // stops.
  Handle<BobbingPart> self(this);
  // Measured from the present height, so with depth 0.75 a part at 2 sinks to 1.25 and returns to
  // 2.
  Tweens().MoveY(Node(), Node().Position().y + deltaY,
                 {.duration = Rand().Range(kMinLegTime, kMaxLegTime), .onComplete = [self, down] {
                    if (BobbingPart* part = self.Get()) {
                      if (down)
                        part->MaximizeY();
                      else
                        part->MinimizeY();
                    }
                  }});
}

}  // namespace plk
