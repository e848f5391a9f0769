#include "platform/services/AdVideoOverlay.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <utility>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiAnchor.h"

namespace plk {
namespace {

// Canvas units: pixels of the 1080 x 2340 reference screen, from its centre; the canvas fits that
// screen inside any shape, so nothing here leaves the screen.
// Opaque: the offer under the video must not show through it.
constexpr glm::vec4 kCover{0.02f, 0.02f, 0.05f, 1.0f};
constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSoftText{0.7f, 0.72f, 0.8f, 1.0f};
constexpr glm::vec4 kBarTrack{0.25f, 0.26f, 0.32f, 1.0f};
constexpr glm::vec4 kBarFill{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec2 kBarSize{800.0f, 36.0f};
// The top right corner, where a skip is looked for, clear of a phone's rounded corner and notch.
constexpr glm::vec2 kCloseFromCorner{-120.0f, -150.0f};
// Centred at (420, 1020), the control reaches 475 across and 1075 up, inside the reference
// screen's half size of 540 x 1170.
constexpr float kCloseSize = 110.0f;

// The placements the game asks for, by either network's name for them, and what each pays.
struct Reward {
  std::string_view kind;
  std::string_view words;
};
constexpr std::array<Reward, 8> kRewards{{
    {"Earn20", "+20 diamonds"},
    {"rewardedVideo", "+20 diamonds"},
    {"Earn2x", "Double your diamonds"},
    {"rewardedVideoEarn2x", "Double your diamonds"},
    {"Revive", "Second chance"},
    {"reviveVideoAd", "Second chance"},
    {"Gift", "Free gift"},
    {"giftVideoAd", "Free gift"},
}};

SceneNode& AddNode(Scene& scene, SceneNode& parent, std::string name, glm::vec2 position) {
  SceneNode* node = scene.CreateNode(std::move(name), &parent);
  node->SetLocalPosition({position, 0.0f});
  return *node;
}

Image& AddImage(Scene& scene, SceneNode& parent, std::string name, glm::vec2 position,
                glm::vec2 size, const glm::vec4& color) {
  Image* image = AddNode(scene, parent, std::move(name), position).AddComponent<Image>();
  image->size = size;
  image->color = color;
  // Off here so that the bar and its track do not take presses; the cover turns it back on. The
  // close icon is made without this helper and so is not switched off.
  image->raycastTarget = false;
  return *image;
}

TextLabel& AddText(Scene& scene, SceneNode& parent, std::string name, float y, float fontSize,
                   const glm::vec4& color, FontStyle style) {
  TextLabel* label = AddNode(scene, parent, std::move(name), {0.0f, y}).AddComponent<TextLabel>();
  // The box is taller than the text to leave room for the line: a font size of 40 gets a height of
  // 64.
  label->size = {1000.0f, fontSize * 1.6f};
  label->fontSize = fontSize;
  label->color = color;
  label->style = style;
  return *label;
}

}  // namespace

AdVideoOverlay::AdVideoOverlay(Scene& scene, std::function<void()> onClose) {
  SceneNode* root = scene.CreateNode("Ad Video");
  // Hidden before anything is attached, so nothing registers with the UI until a video shows.
  root->SetActive(false);
  scene.KeepAcrossLoads(root);
  root_ = root;
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->fitInside = true;

  // The whole screen in any shape; it takes every press meant for the game underneath.
  Image& cover = AddImage(scene, *root, "AdVideoScrim", {0.0f, 0.0f}, {}, kCover);
  cover.raycastTarget = true;
  cover.Node().AddComponent<UiAnchor>()->fill = true;
  caption_ = &AddText(scene, *root, kCaptionLabel, 280.0f, 56.0f, kSoftText, FontStyle::Regular);
  reward_ = &AddText(scene, *root, kRewardLabel, 140.0f, 96.0f, kText, FontStyle::Bold);
  countdown_ = &AddText(scene, *root, kCountdownLabel, 0.0f, 56.0f, kSoftText, FontStyle::Regular);
  AddImage(scene, *root, "AdProgressTrack", {0.0f, -120.0f}, kBarSize, kBarTrack);
  Image& bar = AddImage(scene, *root, kProgressBar, {0.0f, -120.0f}, kBarSize, kBarFill);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillOrigin = 0;
  bar.fillAmount = 0.0f;
  progress_ = &bar;

  SceneNode& close = AddNode(scene, *root, kCloseControl, {});
  UiAnchor* corner = close.AddComponent<UiAnchor>();
  corner->anchor = {1.0f, 1.0f};
  corner->offset = kCloseFromCorner;
  Image* icon = close.AddComponent<Image>();
  icon->sprite = Icons::Get(Icon::Close);
  icon->size = {kCloseSize, kCloseSize};
  icon->color = kText;
  close.AddComponent<Button>()->AddSceneBinding(std::move(onClose));
}

std::string_view AdVideoOverlay::RewardFor(std::string_view kind) {
  for (const Reward& reward : kRewards)
    if (reward.kind == kind) return reward.words;
  return "A reward";
}

void AdVideoOverlay::Show(std::string_view kind, std::string_view caption) {
  if (!root_) return;
  caption_->SetText(caption);
  reward_->SetText(RewardFor(kind));
  countdown_->SetText("");
  shownSeconds_ = -1;
  progress_->fillAmount = 0.0f;
  root_->SetActive(true);
}

void AdVideoOverlay::SetProgress(float fraction, double secondsLeft) {
  if (progress_)
    progress_->fillAmount = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
  // Whole seconds, counted down as a clock does: 5 until a full second has gone.
  const int seconds = secondsLeft > 0.0 ? static_cast<int>(std::ceil(secondsLeft - 1e-6)) : 0;
  if (!countdown_ || seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "Your reward in %d s", seconds);
  countdown_->SetText(text.data());
}

void AdVideoOverlay::Hide() { SetActive(root_, false); }

bool AdVideoOverlay::Showing() const { return root_ && root_->ActiveSelf(); }

// Gives the value after SetProgress has clamped it: 1.3 reads back as 1, and a missing bar as 0.
float AdVideoOverlay::Progress() const { return progress_ ? progress_->fillAmount : 0.0f; }

}  // namespace plk
