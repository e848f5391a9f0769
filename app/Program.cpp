#include "app/Program.h"

#include <SDL.h>

#include <csignal>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameRun.h"
#include "app/GameSystems.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "app/Script.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/GlesBackend.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/DesktopNotifier.h"
#include "platform/services/SystemHandler.h"
#include "platform/services/VibrationDesktop.h"
#include "platform/store/PrefsStore.h"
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
  GameBackends backends = GameRun::ServiceBackends(options);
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
  std::string error;
  const ScreenSize size = options.EffectiveSize();
  std::unique_ptr<SdlWindow> window = SdlWindow::Create(
      {.width = size.width, .height = size.height, .fullscreen = options.fullscreen}, error);
  if (!window) {
    err << "plinkora: " << error << '\n';
    return Program::kRunFailed;
  }
  GameBackends backends = GameRun::ServiceBackends(options);
  backends.render = GlesBackend::Create(GlesBackend::Target::Window, error);
  if (!backends.render) {
    err << "plinkora: " << error << '\n';
    return Program::kRunFailed;
  }
  backends.makeAudio = [&err](const FrameClock& clock) {
    return MixerAudio::OpenOrSilent(clock, err);
  };
  VibrationDesktop motor;
  backends.vibrationDevice = &motor;
  SystemHandler handler;
  backends.systemHandler = &handler;
  DesktopNotifier notifier("Plinkora");
  backends.notifier = &notifier;
  backends.useClipboard = true;
  int status = Program::kOk;
  {
    GameRun run(options, std::move(script), err, std::move(backends), window->DrawableSize());
    SdlEventPump pump(*window, run.Systems().render->GetScreen(), run.Systems().input->Queue());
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
