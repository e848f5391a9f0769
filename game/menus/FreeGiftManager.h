#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Button;
class PrefsStore;
class TextLabel;
struct GiftRewarded;

// The menu's free gift: 40 diamonds once the wait since the last gift is over, with a countdown
// meanwhile, a rewarded video for another gift once one was taken, and the player called back by
// a notification when a start finds a gift waiting.
class FreeGiftManager final : public Component {
 public:
  static constexpr int kGiftDiamonds = 40;

  // The live gift manager; set on every frame.
  static FreeGiftManager* Instance(const Scene& scene) {
    return scene.Instances().Get<FreeGiftManager>();
  }

  float msToWaitForGift = 21600000.0f;   // the wait between two gifts, ms (6 hours)
  Handle<Button> giftButton;             // the gift control; its click is set here
  Handle<TextLabel> giftTimerText;       // the countdown
  Handle<SceneNode> giftReadyButton;     // the look of a ready gift
  Handle<SceneNode> watchVideoAdButton;  // the look of the video offer
  bool giftReceived = false;             // a gift was paid since the scene loaded
  uint64_t lastGiftReceived = 0;         // local clock ticks of the last gift
  int executed = 2;  // the video offer shows only while 0 or less: 2 at load, 0 after a gift

  // Once, at load: listens for finished gift videos.
  void Created() override;
  // Before its first frame: a first start begins the wait; a start with a gift waiting shows it
  // ready and schedules the reminder.
  void Started() override;
  // Every frame: the ready look, or the countdown with or without the video offer.
  void EveryFrame() override;

  // Pays a gift and begins the wait again.
  void ReceiveGift();
  // Asks for a gift video; the offer is withdrawn whether or not one starts.
  void ReceiveGiftViaVideoAd();
  // True once the wait is over; the control then shows its ready look and pays on a press.
  bool IsGiftReady();

  // The countdown's text for `remainingSeconds`: hours, then two-digit minutes and seconds.
  static void FormatCountdown(float remainingSeconds, char (&out)[32]);

 private:
  // What the gift control's press does now (its run-time binding).
  enum class Click { None, Gift, Video };

  PrefsStore& Store() const;
  uint64_t Now() const;
  // Seconds left of the wait; below 0 once it is over.
  float RemainingSeconds() const;
  // A last gift later than now starts the wait again from now.
  void RestartWaitIfAhead();
  void OnGiftRewarded(const GiftRewarded& event);
  // The countdown without the video offer (which must exist).
  void ShowWaitingLook();
  // The countdown in place of the ready look.
  void ShowCountdown();
  void BindClick(Click click);

  Click click = Click::None;     // what the gift control's run-time binding is
  long long countdownShown = 0;  // the whole seconds the countdown label last showed
  ObjectId countdownLabel;       // the label that showed them
  static constexpr std::string_view lastGiftReceivedKey = "LastGiftReceived";
};

}  // namespace plk
