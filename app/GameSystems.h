#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/RenderBackend.h"
#include "platform/services/AdLoader.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesDb.h"

namespace plk {

class AudioSystem;
class FallbackAdNetwork;
class DesktopClock;
class DesktopLinks;
class DesktopNotifications;
class Notifier;
class DesktopShareSheet;
class LocalGameServices;
class SystemHandler;
class FrameClock;
class InputRouter;
class PhysicsWorld;
class PrimaryAdNetwork;
class RenderSystem;
class Scene;
class SimulatedVideo;
class UiSystem;
class Vibration;
class VibrationRecorder;

// The systems the game's scene runs on, as installed on one scene.
struct GameSystems {
  PhysicsWorld* physics = nullptr;
  RenderSystem* render = nullptr;
  UiSystem* ui = nullptr;
  InputRouter* input = nullptr;
  AudioSystem* audio = nullptr;
  VibrationRecorder* vibration = nullptr;  // counts requests for the state dump
  PrimaryAdNetwork* primaryAds = nullptr;
  FallbackAdNetwork* fallbackAds = nullptr;
  SimulatedVideo* adVideo = nullptr;  // the video both networks show; records each one
  // The platform services, each also installed under its interface (LocalClock, ...).
  DesktopClock* clock = nullptr;
  DesktopNotifications* notifications = nullptr;
  LocalGameServices* gameServices = nullptr;
  DesktopShareSheet* share = nullptr;
  DesktopLinks* links = nullptr;
};

// How the simulated ad networks behave (--ads) and how they are configured.
struct AdSimulation {
  AdFill primary = AdFill::Always;
  AdFill fallback = AdFill::Always;
  uint64_t seed = 1;  // of the networks' own random source (flaky loads)
  std::string sdkKey = Options::kDefaultAdSdkKey;
  std::string storeId = Options::kDefaultAdStoreId;
};

// The simulation the command line asks for.
AdSimulation AdSimulationFor(const Options& options, uint64_t seed);

// The back ends a run uses; what is left null gets the headless one (the null renderer, recording
// audio, no vibration motor).
struct GameBackends {
  std::unique_ptr<RenderBackend> render;
  // Made on the scene's clock (a silent fallback counts time on it).
  std::function<std::unique_ptr<AudioBackend>(const FrameClock&)> makeAudio;
  Vibration* vibrationDevice = nullptr;  // outlives the scene

  // The platform services. The defaults keep their data in memory and open nothing.
  std::filesystem::path dataDir;   // services.sqlite3 is kept here; empty: in memory
  std::filesystem::path cacheDir;  // the shared image goes here; empty: the system's temp folder
  std::optional<uint64_t> clockStart;      // local clock ticks; unset: the system's local time
  bool offline = false;                    // game-services sign-in fails
  std::string playerName = "Player";       // the local game-services profile's name
  SystemHandler* systemHandler = nullptr;  // opens links and shared images; outlives the scene
  Notifier* notifier = nullptr;            // shows due notifications; outlives the scene
  bool useClipboard = false;               // a window exists to own the share text
  ServiceSettings settings;                // leaderboard id and store links (the defaults here)
  // The clips, when made ahead on another thread; synthesised on the spot otherwise.
  std::future<SoundBank> sounds;
  // The services' database, when opened ahead on another thread; opened from dataDir otherwise.
  std::unique_ptr<ServicesDb> servicesDb;
};

// Installs physics, rendering with the UI and the input router, audio, vibration, the two ad
// networks (as PrimaryAdNetwork, FallbackAdNetwork, with AdSettings and the SimulatedVideo) and the
// platform services (local clock, notifications, game services, share sheet, links, and the
// ServiceSettings from `backends`) on `scene`
// before anything is built in it, on a screen of `screenSize` pixels whose display resolution is
// the same (a window sets its own as it opens). The progress store is the runner's to add.
GameSystems InstallGameSystems(Scene& scene, GameBackends backends, glm::ivec2 screenSize,
                               const AdSimulation& ads = {});

}  // namespace plk
