/*
 * Builds the systems a game scene runs on and returns raw pointers to them, while the scene takes
 * ownership. InstallGameSystems goes in dependency order: physics, presentation, audio, vibration,
 * the ad video and the two networks that share it, then the platform services. Back ends are moved
 * out of GameBackends as they are used, with headless substitutes for absent ones. AdSimulationFor
 * turns the command line's ad mode into the fill behaviour given to each network.
 */
#include "app/GameSystems.h"

#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderBackend.h"
#include "platform/services/AdSettings.h"
#include "platform/services/DesktopClock.h"
#include "platform/services/DesktopLinks.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopShareSheet.h"
#include "platform/services/FallbackAdDesktop.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/PrimaryAdDesktop.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesDb.h"
#include "platform/services/SimulatedVideo.h"
#include "platform/services/VibrationRecorder.h"
#include "platform/ui/Presentation.h"

namespace plk {
namespace {

// Installs `adapter` as the scene's `Interface` system, the one the game asks for.
template <class Interface, class Adapter>
Adapter* InstallAs(Scene& scene, std::unique_ptr<Adapter> adapter) {
  // The pointer is read before the move, which leaves `adapter` null. Callers get the concrete
  // type back, although the scene registers it under Interface.
  Adapter* installed = adapter.get();
  scene.AddSystem<Interface>(std::move(adapter));
  return installed;
}

void InstallServices(Scene& scene, GameBackends& backends, GameSystems& systems) {
  // The database and the clock come first because notifications and game services both hold on to
  // the same two. A database opened ahead is used as it is, and dataDir is then not read here.
  ServicesDb& db =
      scene.AddSystem(backends.servicesDb ? std::move(backends.servicesDb)
                                          : std::make_unique<ServicesDb>(backends.dataDir));
  systems.clock = InstallAs<LocalClock>(
      scene, std::make_unique<DesktopClock>(
                 scene.Clock(), backends.clockStart.value_or(DesktopClock::SystemLocalTicks())));
  systems.notifications = InstallAs<NotificationService>(
      scene, std::make_unique<DesktopNotifications>(db, *systems.clock, backends.notifier));
  systems.gameServices = InstallAs<GameServices>(
      scene, std::make_unique<LocalGameServices>(db, *systems.clock, backends.playerName,
                                                 backends.offline));
  // With an error_code, temp_directory_path reports failure by returning an empty path instead of
  // throwing.
  std::error_code ec;
  const std::filesystem::path cacheDir = backends.cacheDir.empty()
                                             ? std::filesystem::temp_directory_path(ec) / "plinkora"
                                             : backends.cacheDir;
  systems.share = InstallAs<ShareSheet>(
      scene,
      std::make_unique<DesktopShareSheet>(cacheDir, backends.systemHandler, backends.useClipboard));
  systems.links =
      InstallAs<LinkOpener>(scene, std::make_unique<DesktopLinks>(backends.systemHandler));
  scene.AddSystem(std::make_unique<ServiceSettings>(backends.settings));
}

}  // namespace

namespace {
// Seed mixers, so the two networks' flaky loads are not the same sequence.
constexpr uint64_t kPrimarySalt = 0x5052494D41525931ull;
constexpr uint64_t kFallbackSalt = 0x46414C4C4241434Bull;
}  // namespace

AdSimulation AdSimulationFor(const Options& options, uint64_t seed) {
  AdSimulation ads{.seed = seed, .sdkKey = options.adSdkKey, .storeId = options.adStoreId};
  // Both networks start at AdFill::Always, so each case changes only what differs.
  // AdsMode::Primary, for example, sets just the fallback to Never and leaves the primary filling
  // every request.
  switch (options.ads) {
    case AdsMode::Ready:
      break;
    case AdsMode::Primary:
      ads.fallback = AdFill::Never;
      break;
    case AdsMode::Fallback:
      ads.primary = AdFill::Never;
      break;
    case AdsMode::None:
      ads.primary = ads.fallback = AdFill::Never;
      break;
    case AdsMode::Flaky:
      ads.primary = ads.fallback = AdFill::Random;
      break;
  }
  return ads;
}

// Takes `backends` by value because its render back end, sounds and database are consumed on the
// way. The returned pointers stay valid only as long as the scene keeps its systems.
GameSystems InstallGameSystems(Scene& scene, GameBackends backends, glm::ivec2 screenSize,
                               const AdSimulation& ads) {
  GameSystems systems;
  systems.physics = &scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
  const Presentation p = InstallPresentation(scene, std::move(backends.render), screenSize);
  p.render.GetScreen().SetCurrentResolution(screenSize);
  systems.render = &p.render;
  systems.ui = &p.ui;
  systems.input = &p.input;
  // `audio` ends up null both when no factory was given and when the factory returns null, and the
  // two cases are treated alike below. If the clips were started on another thread, get() waits
  // for them to be ready and rethrows whatever that work threw.
  std::unique_ptr<AudioBackend> audio =
      backends.makeAudio ? backends.makeAudio(scene.Clock()) : nullptr;
  // With no device the clips are only recorded as they play: their lengths are all it reads.
  SoundBank sounds = backends.sounds.valid() ? backends.sounds.get()
                     : audio                 ? SoundBank::Synthesised()
                                             : SoundBank::Lengths();
  if (!audio) audio = std::make_unique<RecordingAudio>(scene.Clock());
  systems.audio =
      &scene.AddSystem(std::make_unique<AudioSystem>(std::move(audio), std::move(sounds)));
  // Registered as the Vibration service the game asks for; the recorder passes requests on.
  systems.vibration = static_cast<VibrationRecorder*>(
      &scene.AddSystem<Vibration>(std::make_unique<VibrationRecorder>(backends.vibrationDevice)));
  scene.AddSystem(std::make_unique<AdSettings>(ads.sdkKey, ads.storeId));
  // One video object serves both networks, so it is installed before them, and after audio because
  // it takes the audio system.
  systems.adVideo = &scene.AddSystem(std::make_unique<SimulatedVideo>(scene, systems.audio));
  systems.primaryAds = &scene.AddSystem<PrimaryAdNetwork>(std::make_unique<PrimaryAdDesktop>(
      scene, *systems.adVideo, ads.primary, ads.seed ^ kPrimarySalt));
  // XOR with different salts gives the two networks different seeds whatever ads.seed is, while
  // the same ads.seed still yields the same pair on each launch.
  systems.fallbackAds = &scene.AddSystem<FallbackAdNetwork>(std::make_unique<FallbackAdDesktop>(
      scene.Clock(), *systems.adVideo, ads.fallback, ads.seed ^ kFallbackSalt));
  // Runs last and reads only the service fields of `backends`, which the moves above have not
  // touched.
  InstallServices(scene, backends, systems);
  return systems;
}

}  // namespace plk
