#pragma once
#include <string>
#include <string_view>

#include "platform/engine/SceneSystem.h"

namespace plk {

class Scene;

// The primary rewarded-video network: one video at a time, its progress told as text events
// ("LOADEDREWARDED", "REWARDAPPROVEDINFO", ...) to a receiver found by its scene object's name.
// Components reach it as the scene's system:
//   GetScene().GetSystem<PrimaryAdNetwork>()->ShowRewardedVideo("Revive");
// Events are queued and handed out only by DeliverEvents, in step 1 of every frame: never from
// inside a call made by the game.
class PrimaryAdNetwork : public SceneSystem {
 public:
  // A component that takes the network's events; the network looks for one on the active scene
  // object named at SetEventReceiver, once per event. Without one the event is lost.
  class Receiver {
   public:
    // One event; its name may be followed by further data.
    virtual void onAdEventReceived(std::string_view ev) = 0;

   protected:
    ~Receiver() = default;
  };

  static constexpr size_t kSdkKeyLength = 86;
  // 86 characters, each a letter, a digit, '_' or '-'.
  static bool IsWellFormedSdkKey(std::string_view key);

  ~PrimaryAdNetwork() override = default;

  virtual void SetSdkKey(std::string_view key) = 0;
  // Starts the network with the key set before; false (and every load failing) when it is not
  // well formed.
  virtual bool Initialise() = 0;
  // The player's consent to personalised videos, "true" or "false".
  virtual void SetConsent(std::string_view consent) = 0;
  // Asks for a video; ignored while one is loading or ready. Answered by "LOADEDREWARDED" or
  // "LOADREWARDEDFAILED".
  virtual void LoadRewardedVideo() = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  // Shows the ready video; `placement` names the reward it is for (shown and recorded).
  virtual void ShowRewardedVideo(std::string_view placement) = 0;
  virtual void SetEventReceiver(std::string_view objectName) = 0;
  // Step 1: hands every queued event to the receiver, in order. Events raised meanwhile wait for
  // the next call.
  void DeliverEvents() override = 0;

 protected:
  // Gives `ev` to the receiver on the scene object named `receiver`, if there is one.
  static void Hand(const Scene& scene, const std::string& receiver, std::string_view ev);
};

}  // namespace plk
