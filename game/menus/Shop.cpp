/*
 * Switches the panel between the video offer with its decline and the plain acknowledge, asking
 * the ad controller again as frames pass.
 */
#include "game/menus/Shop.h"

#include "game/services/AD_Controller.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Scene.h"

namespace plk {

void Shop::Started() { Refresh(); }

void Shop::EveryFrame() {
  // Zero or a negative interval leaves only the refresh at Started and keeps zero out of the
  // modulo.
  if (interval > 0 && Clock().FrameCount() % static_cast<uint64_t>(interval) == 0) Refresh();
}

void Shop::Refresh() {
  const AD_Controller* ad = AD_Controller::Instance(GetScene());
  SceneNode* video = videoAdButton.Get();
  SceneNode* no = noButton.Get();
  SceneNode* ok = okButton.Get();
  if (!ad || !video || !no || !ok) return;
  const bool available = ad->RewardAdAvailable();
  video->SetActive(available);
  no->SetActive(available);
  ok->SetActive(!available);
}

}  // namespace plk
