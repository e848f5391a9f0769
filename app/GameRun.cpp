/*
 * Wires one run together and drives it frame by frame. The constructor installs the systems on the
 * runtime's scene, then gives the runtime its scene builder, input, screen capture, dump fields
 * and, with autoplay, a bot that acts before frames. Step advances the runtime and turns the
 * game's own quit, or the requested number of game overs, into a quit request. Finish maps the
 * ended run to an exit status.
 */
#include "app/GameRun.h"

#include <chrono>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "app/GameDump.h"
#include "app/OutputFile.h"
#include "app/Program.h"
#include "game/run/GameManager.h"
#include "game/scene/GameScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/InputRouter.h"

namespace plk {

// The initialisers depend on the members' declaration order: systems_ needs runtime_'s scene, and
// hands_ needs systems_.
GameRun::GameRun(const Options& options, Script script, std::ostream& err, GameBackends backends,
                 glm::ivec2 screenSize)
    : runtime_(options, std::move(script), err),
      systems_(InstallGameSystems(
          runtime_.GetScene(), std::move(backends), screenSize,
          AdSimulationFor(options, options.seed.value_or(Runtime::kDefaultSeed)))),
      hands_(*systems_.input, systems_.render->GetScreen(), systems_.adVideo) {
  const AudioSystem* audio = systems_.audio;
  runtime_.SetSceneBuilder([audio](Scene& scene) { BuildGameScene(scene, audio->Sounds()); });
  runtime_.SetInput(&hands_);
  RenderSystem* render = systems_.render;
  runtime_.SetScreenCapture([render](const std::filesystem::path& file, std::string& error) {
    // The capture goes to the path OutputFile passes in as `to`, which need not be `file` itself.
    return OutputFile::Write(
        file,
        [render](const std::filesystem::path& to, std::string& why) {
          return render->CaptureToPng(to.string(), why);
        },
        error);
  });
  AddGameFields(runtime_.Dump(), runtime_.GetScene(), systems_);
  if (options.autoplay) bot_.emplace(runtime_.GetScene(), hands_);
  if (bot_ && options.autoplayHuman)
    bot_->PlayAsHuman(options.seed.value_or(Runtime::kDefaultSeed));
  runsToPlay_ = options.runs;
  if (bot_) runtime_.SetBeforeFrame([this] { bot_->Act(); });
}

GameBackends GameRun::ServiceBackends(const Options& options) {
  GameBackends backends;
  backends.dataDir = options.dataDir;
  backends.cacheDir = options.cacheDir;
  backends.clockStart = options.clockTicks;
  backends.offline = options.offline;
  backends.settings.leaderboard_hits = options.leaderboardId;
  backends.settings.androidURL = options.storePage;
  backends.settings.storeLink = options.storeLink;
  // An unset or empty USER leaves the default playerName in place.
  if (const char* user = Options::SystemEnvironment("USER"); user && *user)
    backends.playerName = user;
  return backends;
}

uint64_t GameRun::FreshSeed() {
  std::random_device entropy;
  // Each draw gives 32 bits: one fills the upper half, the other the lower.
  const uint64_t drawn = (uint64_t{entropy()} << 32) ^ entropy();
  return drawn ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

Runtime::Status GameRun::Step(double dt) {
  const Runtime::Status status = runtime_.Step(dt);
  if (systems_.input->QuitRequested()) runtime_.RequestQuit();
  if (runsToPlay_) {
    const GameManager* gm = GameManager::Instance(runtime_.GetScene());
    const bool over = gm && gm->gameState == GameManager::GameState::Over;
    // Counts only the frame on which game over begins, so a game-over screen lasting many frames
    // is one run. With --runs 2, the first makes runsEnded_ 1 and play goes on; the second makes
    // it 2 and requests the quit.
    if (over && !runWasOver_ && ++runsEnded_ >= *runsToPlay_) runtime_.RequestQuit();
    runWasOver_ = over;
  }
  return status;
}

int GameRun::Finish(std::ostream& err) {
  if (runtime_.GetStatus() == Runtime::Status::Failed) {
    err << "plinkora: " << runtime_.Error() << '\n';
    return Program::kUsageError;
  }
  return runtime_.Finish() ? Program::kOk : Program::kRunFailed;
}

}  // namespace plk
