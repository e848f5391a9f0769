#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// The video offer on a shop panel: a +20-diamond video and its decline while one can play, a
// plain acknowledge while none can.
class Shop final : public Component {
 public:
  Handle<SceneNode> videoAdButton;  // the offer to watch a video
  Handle<SceneNode> noButton;       // the decline shown with the offer
  Handle<SceneNode> okButton;       // the acknowledge shown when no video can play
  int interval = 30;                // frames between refreshes

  // Once, then every interval frames: the buttons follow the video's availability.
  void Started() override;
  void EveryFrame() override;

 private:
  void Refresh();
};

}  // namespace plk
