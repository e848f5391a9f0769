#pragma once
#include <string>
#include <utility>

#include "platform/engine/SceneSystem.h"

namespace plk {

// The ad networks' configuration, chosen by the app from its settings and read by the game when
// it starts the networks: the primary network's SDK key and the fallback network's game
// identifier (see PrimaryAdNetwork::IsWellFormedSdkKey, FallbackAdNetwork::IsWellFormedGameId).
class AdSettings final : public SceneSystem {
 public:
  AdSettings(std::string key, std::string gameId)
      : sdkKey(std::move(key)), storeId(std::move(gameId)) {}

  const std::string sdkKey;   // the primary network's SDK key
  const std::string storeId;  // the fallback network's game identifier
};

}  // namespace plk
