#include "game/scene/BurstBuilder.h"

#include "game/run/GameManager.h"
#include "game/scene/RunUiBuilder.h"
#include "game/scene/UiWidgets.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlashNote.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

using namespace ui_color;

// The piece rolls along a floor whose top is 0.65 above the view's bottom edge: low enough that
// every wall's block reaches the piece at any point of its travel (the tops travel between 1 and 4
// units above that edge), so the burst smashes every wall it meets, and just clear of the
// trampolines' mats (0.6 above the edge at their top), which would throw it up.
constexpr float kFloorY = -4.55f;
// Wide enough to hold the piece through a frame's lag behind its x.
constexpr glm::vec3 kSlabSize{4.0f, 0.4f, 2.0f};
// The lift waits under the floor and, as the drive eases out, raises the piece to 2.5 below the
// view's centre: up among the boxes (which it smashes too) and the wall tops, where the run goes
// on once the burst is over.
constexpr float kLiftStartY = -5.2f;
constexpr float kLiftTopY = -2.7f;

// The offer sits under the game-over card, as a card of its own.
constexpr glm::vec2 kOfferPos{0.0f, -600.0f};
constexpr glm::vec2 kOfferSize{860.0f, 240.0f};
constexpr glm::vec2 kBuySize{520.0f, 150.0f};

SceneNode& AddSlab(Scene& scene, const char* name, SceneNode* parent, float y) {
  SceneNode* slab = scene.CreateNode(name, parent);
  slab->SetPosition({0.0f, y, 0.0f});
  slab->AddComponent<BoxCollider>(kSlabSize);
  return *slab;
}

}  // namespace

BurstRefs BuildBurst(Scene& scene, const RunUiRefs& run) {
  BurstRefs refs;
  GameManager* gm = run.gameManager.Get();
  SceneNode& floor = AddSlab(scene, "Burst Floor", nullptr, kFloorY);
  SceneNode& lift = AddSlab(scene, "Burst Lift", &floor, kLiftStartY);
  refs.floor = &floor;
  refs.lift = &lift;
  // One collider is enough: the drive pushes only along the course, so nothing lifts the piece
  // off the floor but the lift.
  gm->burstModeColliders[0] = &floor;
  gm->burstModeLowerCollider = &lift;
  gm->burstModeLowerColliderTopPos = kLiftTopY;

  SceneNode& offer =
      AddPanel(scene, *run.gameOverPanel, "BurstModePurchasePanel", kOfferPos, kOfferSize, kPanel)
          .Node();
  refs.purchasePanel = &offer;
  gm->burstModePurchasePanel = &offer;
  AddLabel(scene, offer, "BurstModeOfferText", {0.0f, 75.0f}, {800.0f, 60.0f},
           "Smash through the next run for 8 s", 40.0f, kSoftText);
  Handle<GameManager> manager = gm;
  Handle<FlashNote> note = run.actionNote;
  Button& buy = AddButton(scene, offer, "BurstModeButton", Icon::RoundedRect, {0.0f, -35.0f},
                          kBuySize, kDiamond, [manager, note] {
                            if (!manager) return;
                            const bool had = manager->BurstModeEnabled();
                            manager->PurchaseBurstMode();
                            // The offer goes once bought; the note says where the diamonds went.
                            if (!had && manager->BurstModeEnabled() && note)
                              note->Show("Burst mode on for the next run");
                          });
  AddLabel(scene, buy.Node(), "BurstModeButtonLabel", {-40.0f, 0.0f}, {360.0f, 150.0f}, "BURST  20",
           60.0f, kDarkText, FontStyle::Bold);
  AddIcon(scene, buy.Node(), "BurstModeButtonIcon", Icon::Diamond, {190.0f, 0.0f}, 70.0f,
          kDarkText);
  return refs;
}

}  // namespace plk
