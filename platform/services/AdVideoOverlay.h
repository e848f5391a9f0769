#pragma once
#include <functional>
#include <string_view>

#include "platform/engine/Handle.h"

namespace plk {

class Image;
class Scene;
class SceneNode;
class TextLabel;

// The simulated video on screen: a canvas over every other one with a dark cover that takes all
// presses, the reward's kind, the network's caption, a progress bar and a close control. Built
// once, hidden, on a scene object that survives scene loads, so a script can press the close
// control by name at any time (ignored while hidden).
class AdVideoOverlay {
 public:
  static constexpr const char* kCloseControl = "AdCloseButton";
  static constexpr const char* kKindLabel = "AdKindLabel";
  static constexpr const char* kCaptionLabel = "AdCaptionLabel";
  static constexpr const char* kProgressBar = "AdProgressBar";
  // Above the game's canvases (its highest, the fade, is 100).
  static constexpr int kSortingOrder = 1000;

  // `onClose` runs when the close control is clicked.
  AdVideoOverlay(Scene& scene, std::function<void()> onClose);

  void Show(std::string_view kind, std::string_view caption);
  // `fraction` of the video watched, 0..1.
  void SetProgress(float fraction);
  void Hide();
  bool Showing() const;
  float Progress() const;

 private:
  Handle<SceneNode> root_;
  Handle<TextLabel> kind_;
  Handle<TextLabel> caption_;
  Handle<Image> progress_;
};

}  // namespace plk
