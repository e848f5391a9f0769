#include "app/Program.h"

#include <SDL.h>

#include <csignal>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Bot.h"
#include "app/GameDump.h"
#include "app/GameSystems.h"
#include "app/Options.h"
#include "app/RouterInput.h"
#include "app/Runtime.h"
#include "app/Script.h"
#include "game/scene/GameScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/GlesBackend.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/VibrationDesktop.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputRouter.h"

namespace plk {
namespace {

volatile std::sig_atomic_t gStopRequested = 0;

extern "C" void OnStopSignal(int) { gStopRequested = 1; }

// Ctrl-C or a polite kill ends the run as a normal quit, quit hooks and state dump included.
class StopSignals {
 public:
  StopSignals() {
    gStopRequested = 0;
    previousInt_ = std::signal(SIGINT, OnStopSignal);
    previousTerm_ = std::signal(SIGTERM, OnStopSignal);
  }
  ~StopSignals() {
    std::signal(SIGINT, previousInt_);
    std::signal(SIGTERM, previousTerm_);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  bool Requested() const { return gStopRequested != 0; }

 private:
  void (*previousInt_)(int) = SIG_DFL;
  void (*previousTerm_)(int) = SIG_DFL;
};

glm::ivec2 ToVec(ScreenSize s) { return {s.width, s.height}; }

bool WantsScreenshots(const Options& options, const Script& script) {
  if (!options.screenshotFile.empty()) return true;
  for (const ScriptEvent& e : script.Events())
    if (e.verb == ScriptVerb::Screenshot) return true;
  return false;
}

// One run of the game: the runner, the systems on its scene, the scripted hands and the bot,
// wired together. Made after the window (if any) and destroyed before it.
class GameRun {
 public:
  GameRun(const Options& options, Script script, std::ostream& err, GameBackends backends,
          glm::ivec2 screenSize)
      : runtime_(options, std::move(script), err),
        systems_(InstallGameSystems(runtime_.GetScene(), std::move(backends), screenSize)),
        hands_(*systems_.input, systems_.render->GetScreen()) {
    const AudioSystem* audio = systems_.audio;
    runtime_.SetSceneBuilder([audio](Scene& scene) { BuildGameScene(scene, audio->Sounds()); });
    runtime_.SetInput(&hands_);
    RenderSystem* render = systems_.render;
    runtime_.SetScreenCapture([render](const std::filesystem::path& file, std::string& error) {
      return render->CaptureToPng(file.string(), error);
    });
    AddGameFields(runtime_.Dump(), runtime_.GetScene(), systems_);
    if (options.autoplay) {
      bot_.emplace(runtime_.GetScene(), hands_);
      runtime_.SetBeforeFrame([this] { bot_->Act(); });
    }
  }

  Runtime& GetRuntime() { return runtime_; }
  const GameSystems& Systems() const { return systems_; }

  // One frame; a quit the game asked for (the back key in the menu) ends the run at the next.
  Runtime::Status Step(double dt) {
    const Runtime::Status status = runtime_.Step(dt);
    if (systems_.input->QuitRequested()) runtime_.RequestQuit();
    return status;
  }

  // The exit status once the run has ended.
  int Finish(std::ostream& err) {
    if (runtime_.GetStatus() == Runtime::Status::Failed) {
      err << "plinkora: " << runtime_.Error() << '\n';
      return Program::kUsageError;
    }
    return runtime_.Finish() ? Program::kOk : Program::kRunFailed;
  }

 private:
  Runtime runtime_;
  GameSystems systems_;
  RouterInput hands_;
  std::optional<Bot> bot_;
};

int ListControls(const Options& options, Script script, std::ostream& out, std::ostream& err) {
  GameRun run(options, std::move(script), err, {}, ToVec(options.EffectiveSize()));
  // Building the scene runs the game's Created hooks; a store in memory keeps them from
  // touching the player's progress.
  run.GetRuntime().Start(std::make_unique<PrefsStore>());
  std::vector<std::string> names;
  run.GetRuntime().ControlNames(names);
  for (const std::string& name : names) out << name << '\n';
  return Program::kOk;
}

int RunHeadless(const Options& options, Script script, std::ostream& err) {
  GameBackends backends;
  // Screenshots need real drawing: an offscreen GLES context where one can be had. Without it
  // the run goes on and each screenshot reports why it was not saved.
  if (WantsScreenshots(options, script)) {
    std::string error;
    backends.render = GlesBackend::CreateOffscreen(error);
    if (!backends.render)
      err << "plinkora: no offscreen drawing for screenshots: " << error << '\n';
  }
  GameRun run(options, std::move(script), err, std::move(backends), ToVec(options.EffectiveSize()));
  const StopSignals signals;
  run.GetRuntime().Start(std::make_unique<PrefsStore>(options.dataDir));
  const double dt = options.frameTime.value_or(Options::kHeadlessFrameTime);
  while (run.Step(dt) == Runtime::Status::Running)
    if (signals.Requested()) run.GetRuntime().RequestQuit();
  return run.Finish(err);
}

int RunWindow(const Options& options, Script script, std::ostream& err) {
  // Start-up work that needs no window is done beside the window's opening.
  std::future<SoundBank> sounds =
      std::async(std::launch::async, [] { return SoundBank::Synthesised(); });
  const std::jthread icons(Icons::PaintAhead);
  std::string error;
  const ScreenSize size = options.EffectiveSize();
  std::unique_ptr<SdlWindow> window = SdlWindow::Create(
      {.width = size.width, .height = size.height, .fullscreen = options.fullscreen}, error);
  if (!window) {
    err << "plinkora: " << error << '\n';
    return Program::kRunFailed;
  }
  GameBackends backends;
  backends.render = GlesBackend::Create(GlesBackend::Target::Window, error);
  if (!backends.render) {
    err << "plinkora: " << error << '\n';
    return Program::kRunFailed;
  }
  backends.makeAudio = [&err](const FrameClock& clock) {
    return MixerAudio::OpenInBackground(clock, err);
  };
  backends.sounds = std::move(sounds);
  VibrationDesktop motor;
  backends.vibrationDevice = &motor;
  int status = Program::kOk;
  {
    GameRun run(options, std::move(script), err, std::move(backends), window->DrawableSize());
    SdlEventPump pump(*window, run.Systems().render->GetScreen(), *run.Systems().input);
    const StopSignals signals;
    run.GetRuntime().Start(std::make_unique<PrefsStore>(options.dataDir));

    // Frames take the time they measure, unless --dt fixes it (repeatable scripted shots).
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    double dt = options.frameTime.value_or(Options::kHeadlessFrameTime);
    bool drawn = false;
    for (;;) {
      // The frame drawn last is shown just before the next one starts, so the one left at the
      // end is still in the back buffer for --screenshot.
      if (drawn) window->Present();
      if (!pump.Pump() || signals.Requested()) run.GetRuntime().RequestQuit();
      if (run.Step(dt) != Runtime::Status::Running) break;
      drawn = true;
      const uint64_t now = SDL_GetPerformanceCounter();
      if (!options.frameTime) dt = static_cast<double>(now - last) / static_cast<double>(frequency);
      last = now;
    }
    status = run.Finish(err);
  }
  return status;
}

}  // namespace

int Program::Main(std::span<const char* const> args, std::ostream& out, std::ostream& err) {
  const Options::Parsed parsed = Options::Parse(args);
  if (!parsed.Ok()) {
    err << "plinkora: " << parsed.error << '\n';
    return kUsageError;
  }
  const Options& options = parsed.options;
  if (options.help) {
    out << Options::Usage();
    return kOk;
  }
  if (options.version) {
    out << "plinkora " << PLK_VERSION << '\n';
    return kOk;
  }

  Script script;
  if (!options.scriptFile.empty()) {
    std::string error;
    script = Script::Load(options.scriptFile, error);
    if (!error.empty()) {
      err << "plinkora: " << error << '\n';
      return kUsageError;
    }
  }

  if (options.listControls) return ListControls(options, std::move(script), out, err);
  if (options.headless) return RunHeadless(options, std::move(script), err);
  return RunWindow(options, std::move(script), err);
}

}  // namespace plk
