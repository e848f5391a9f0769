#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/SceneSystem.h"
#include "platform/services/AdResult.h"

namespace plk {

// The fallback rewarded-video network: named placements, each ready or not, and a completion
// called with the video's AdResult. Components reach it as the scene's system. Completions are
// queued and called only by DeliverEvents, in step 1 of every frame: never from inside Show.
class FallbackAdNetwork : public SceneSystem {
 public:
  using Completion = std::function<void(AdResult)>;

  static constexpr size_t kGameIdLength = 7;
  // 7 decimal digits.
  static bool IsWellFormedGameId(std::string_view gameId);

  ~FallbackAdNetwork() override = default;

  virtual bool IsSupported() const = 0;
  // Starts the network for the game `gameId`; false (and nothing ever ready) when it is not well
  // formed. Test mode marks the videos as tests.
  virtual bool Initialise(std::string_view gameId, bool testMode) = 0;
  virtual bool IsReady(std::string_view placement) const = 0;
  // Shows the placement's video; `completion` receives how it ended (Failed at once, at the next
  // delivery, when the placement is not ready).
  virtual void Show(std::string_view placement, Completion completion) = 0;
  // Step 1: calls every queued completion, in order. Ones queued meanwhile wait for the next call.
  void DeliverEvents() override = 0;

 protected:
  // A completion waiting for the next delivery.
  struct Answer {
    Completion completion;
    AdResult result;
  };
  // Moves `pending` into `batch` and calls each completion there, so that answers queued by a
  // completion wait for the next delivery.
  static void CallAll(std::vector<Answer>& pending, std::vector<Answer>& batch);
};

}  // namespace plk
