#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// Shares a picture of the run's hits: swaps the game's interface for the share canvas, captures
// the frame with it, hands the picture and a text to the share sheet, and puts the interface back
// when the player returns to the game.
class ShareScript final : public Component {
 public:
  // The live component; set at Started.
  static ShareScript* Instance(const Scene& scene) { return scene.Instances().Get<ShareScript>(); }

  Handle<SceneNode> CanvasShareObj;  // shown only while the picture is taken and shared
  Handle<SceneNode> gameUIcanvas;    // the game's own interface, hidden meanwhile
  std::string_view storeLink;  // the store link the text ends with (a setting, kept by the scene)

  // Before its first frame: claims Instance and hides the share canvas.
  void Started() override;
  // Focus lost while the share sheet is open, gained when the player comes back.
  void AppFocus(bool focus) override;

  // The share control: ignored while a share is in progress.
  void ShareBtnPress();
  // A share is in progress: from the press until the player is back in the game.
  bool IsProcessing() const { return isProcessing; }

 private:
  SteppedRoutine Share();

  bool isProcessing = false;  // a share is in progress
  // The application has focus. It starts with it: the platform reports only changes.
  bool isFocus = true;
};

}  // namespace plk
