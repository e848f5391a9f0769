#include "game/menus/FreeGiftManager.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/run/GameManager.h"
#include "game/services/AD_Controller.h"
#include "game/services/Notifications.h"
#include "game/services/ServiceEvents.h"
#include "platform/services/LocalClock.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/SaturatingMath.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

constexpr uint64_t kTicksPerMs = LocalClock::kTicksPerSecond / 1000;

// The stored time, or nothing when the text is not a whole unsigned decimal number.
bool ParseTicks(const std::string& text, uint64_t& ticks) {
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, ticks);
  return !text.empty() && error == std::errc() && last == end;
}

void StoreTicks(PrefsStore& store, std::string_view key, uint64_t ticks) {
  char digits[24];
  const auto [last, error] = std::to_chars(digits, digits + sizeof digits, ticks);
  assert(error == std::errc() && "a 64-bit count fits in 20 digits");
  store.SetString(key, std::string_view(digits, static_cast<size_t>(last - digits)));
}

}  // namespace

PrefsStore& FreeGiftManager::Store() const {
  PrefsStore* store = GetScene().GetSystem<PrefsStore>();
  assert(store && "the game scene always carries the progress store");
  return *store;
}

uint64_t FreeGiftManager::Now() const {
  const LocalClock* clock = GetScene().GetSystem<LocalClock>();
  assert(clock && "the game scene always carries the local clock");
  return clock->Now();
}

float FreeGiftManager::RemainingSeconds() const {
  const uint64_t now = Now();
  // Never a wrapped difference (a gift at once): a time ahead of the clock is restarted from now
  // at the start of each frame, and until then counts as no time passed.
  const uint64_t elapsedMs = now > lastGiftReceived ? (now - lastGiftReceived) / kTicksPerMs : 0;
  return (msToWaitForGift - static_cast<float>(elapsedMs)) / 1000.0f;
}

// Counting from a time ahead of the clock would hold the gift until the clock caught up, years
// for a clock that was set ahead and then corrected, or a stored value past any date the clock
// shows; the wait starts again from now instead, written once.
void FreeGiftManager::RestartWaitIfAhead() {
  const uint64_t now = Now();
  if (lastGiftReceived <= now) return;
  lastGiftReceived = now;
  StoreTicks(Store(), lastGiftReceivedKey, now);
}

void FreeGiftManager::Created() {
  GetScene().Events().Subscribe(*this, &FreeGiftManager::OnGiftRewarded);
}

// A finished gift video pays a gift like the ready one.
void FreeGiftManager::OnGiftRewarded(const GiftRewarded&) { ReceiveGift(); }

void FreeGiftManager::Started() {
  PrefsStore& store = Store();
  if (store.GetString(lastGiftReceivedKey).empty()) StoreTicks(store, lastGiftReceivedKey, Now());
  // A stored time that is no number starts the wait from now rather than paying a gift.
  if (!ParseTicks(store.GetString(lastGiftReceivedKey), lastGiftReceived)) {
    lastGiftReceived = Now();
    StoreTicks(store, lastGiftReceivedKey, lastGiftReceived);
  }
  RestartWaitIfAhead();
  ShowCountdown();
  SetActive(watchVideoAdButton, false);
  if (IsGiftReady()) {
    if (Notifications* notifications = Notifications::Instance(GetScene()))
      notifications->SendNotification();
  }
}

void FreeGiftManager::EveryFrame() {
  GetScene().Instances().Set(this);
  RestartWaitIfAhead();
  if (!giftReceived && IsGiftReady()) return;

  if (TextLabel* timer = giftTimerText.Get()) {
    if (!timer->Node().ActiveSelf()) {
      timer->Node().SetActive(true);
      BindClick(Click::None);
    }
    // The text changes once a second; formatting it every frame would only find it the same.
    const float remaining = RemainingSeconds();
    const long long shown = std::llround(static_cast<double>(remaining));
    if (shown != countdownShown || timer->Id() != countdownLabel) {
      char text[32];
      FormatCountdown(remaining, text);
      timer->SetText(text);
      countdownShown = shown;
      countdownLabel = timer->Id();
    }
  }
  const AD_Controller* ad = AD_Controller::Instance(GetScene());
  if (ad && ad->GiftVideoAdAvailable()) {
    if (!watchVideoAdButton) return;
    // The offer shows from a paid gift until it is used once.
    if (executed <= 0) {
      if (!watchVideoAdButton->ActiveSelf()) {
        watchVideoAdButton->SetActive(true);
        BindClick(Click::Video);
      }
      ShowCountdown();
      return;
    }
    ShowWaitingLook();
    BindClick(Click::None);
    return;
  }
  if (watchVideoAdButton) ShowWaitingLook();
  BindClick(Click::None);
}

bool FreeGiftManager::IsGiftReady() {
  // Strictly below: at exactly the full wait the gift is not ready yet.
  if (!(RemainingSeconds() < 0.0f)) return false;
  SetActive(giftReadyButton, true);
  if (giftTimerText) giftTimerText->Node().SetActive(false);
  SetActive(watchVideoAdButton, false);
  BindClick(Click::Gift);
  return true;
}

void FreeGiftManager::ReceiveGift() {
  // The new wait and the payment reach the store together.
  const PrefsStore::Transaction gift = Store().Begin();
  lastGiftReceived = Now();
  StoreTicks(Store(), lastGiftReceivedKey, lastGiftReceived);
  giftReceived = true;
  // Paid: the control pays nothing more until the frames after set what it does next.
  BindClick(Click::None);
  if (GameManager* gm = GameManager::Instance(GetScene())) {
    gm->EnableGiftReceivedPanel();
    gm->IncreaseDiamonds(kGiftDiamonds);
  }
  executed = 0;
}

void FreeGiftManager::ReceiveGiftViaVideoAd() {
  AD_Controller* ad = AD_Controller::Instance(GetScene());
  if (!ad) return;
  ad->PlayGiftVideoAd();
  executed = SaturatingAdd(executed, 1);
}

void FreeGiftManager::ShowWaitingLook() {
  if (watchVideoAdButton->ActiveSelf()) watchVideoAdButton->SetActive(false);
  ShowCountdown();
}

void FreeGiftManager::ShowCountdown() {
  SetActive(giftReadyButton, false);
  if (giftTimerText) giftTimerText->Node().SetActive(true);
}

// Rebinding the same press every frame would change nothing but cost an allocation each time.
void FreeGiftManager::BindClick(Click wanted) {
  Button* button = giftButton.Get();
  if (!button || click == wanted) return;
  button->RemoveAllListeners();
  click = wanted;
  if (wanted == Click::None) return;
  Handle<FreeGiftManager> self = this;
  button->AddListener([self, wanted] {
    if (!self) return;
    if (wanted == Click::Gift)
      self->ReceiveGift();
    else
      self->ReceiveGiftViaVideoAd();
  });
}

void FreeGiftManager::FormatCountdown(float remainingSeconds, char (&out)[32]) {
  // Rounded once and then split, so a remainder of 59.5 s carries into the minute instead of
  // reading 60.
  const long long total = std::llround(static_cast<double>(remainingSeconds));
  const long long hours = total / 3600;
  const long long minutes = (total % 3600) / 60;
  const long long seconds = total % 60;
  std::snprintf(out, sizeof out, "%lld : %02lld : %02lld", hours, minutes, seconds);
}

}  // namespace plk
