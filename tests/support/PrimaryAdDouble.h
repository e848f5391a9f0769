#pragma once
#include <string>
#include <vector>

#include "platform/services/PrimaryAdNetwork.h"

namespace plk {

class Scene;

// A primary network for tests: readiness is set by the test, every call is recorded, and the test
// sends the events; they reach the receiver only at DeliverEvents, as the real network's do.
class PrimaryAdDouble final : public PrimaryAdNetwork {
 public:
  explicit PrimaryAdDouble(const Scene& scene) : scene_(scene) {}

  bool ready = false;              // what IsRewardedVideoReady answers
  bool initialiseSucceeds = true;  // what Initialise answers
  std::vector<std::string> calls;  // each call, such as "SetSdkKey <key>" or "LoadRewardedVideo"

  // Queues `ev` for the next DeliverEvents.
  void Send(std::string ev) { pending_.push_back(std::move(ev)); }

  void SetSdkKey(std::string_view key) override { Record("SetSdkKey", key); }
  bool Initialise() override;
  void SetConsent(std::string_view consent) override { Record("SetConsent", consent); }
  void LoadRewardedVideo() override { Record("LoadRewardedVideo", {}); }
  bool IsRewardedVideoReady() const override { return ready; }
  void ShowRewardedVideo(std::string_view placement) override;
  void SetEventReceiver(std::string_view objectName) override;
  void DeliverEvents() override;

 private:
  void Record(std::string_view call, std::string_view argument);

  const Scene& scene_;
  std::string receiver_;              // name of the scene object that takes the events
  std::vector<std::string> pending_;  // events for the next delivery
};

}  // namespace plk
