#include "game/menus/ShareScript.h"

#include <string>

#include "game/menus/GameMenu.h"
#include "game/run/GameManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RgbImage.h"
#include "platform/services/ShareSheet.h"

namespace plk {
namespace {

constexpr const char* kSubject = "Checkout my new score in Plinkora!";

}  // namespace

void ShareScript::Started() {
  GetScene().Instances().Set(this);
  SetActive(CanvasShareObj, false);
}

void ShareScript::AppFocus(bool focus) { isFocus = focus; }

void ShareScript::ShareBtnPress() {
  if (isProcessing) return;
  SetActive(CanvasShareObj, true);
  SetActive(gameUIcanvas, false);
  if (GameMenu* menu = GameMenu::Instance(GetScene())) menu->DisableDiamondsReceivedPanel();
  StartRoutine(Share());
}

SteppedRoutine ShareScript::Share() {
  isProcessing = true;
  // The frame with the share canvas is drawn first.
  co_await WaitEndOfFrame{};
  RgbImage picture;
  std::string error;
  RenderSystem* render = GetScene().GetSystem<RenderSystem>();
  // A frame that could not be captured leaves the picture empty, which the sheet refuses.
  if (render) render->Capture(picture, error);
  const GameManager* gm = GameManager::Instance(GetScene());
  const std::string text = "OMG! i got " + std::to_string(gm ? gm->HitsIn1Run() : 0) +
                           " hits in Plinkora! Can you beat my score? Try Now -> " +
                           std::string(storeLink);
  if (ShareSheet* sheet = GetScene().GetSystem<ShareSheet>()) sheet->Share(picture, kSubject, text);
  // The sheet takes the focus a moment after it opens; the interface comes back once the player
  // returns (at once if the focus never left).
  co_await NextFrame{};
  co_await WaitUntil{[this] { return isFocus; }};
  SetActive(CanvasShareObj, false);
  SetActive(gameUIcanvas, true);
  isProcessing = false;
}

}  // namespace plk
