#include "app/Program.h"

#include <SDL.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/BackendModule.h"
#include "app/GameRun.h"
#include "app/GameSystems.h"
#include "app/MixerModule.h"
#include "app/ModuleNotifier.h"
#include "app/Options.h"
#include "app/OutputFile.h"
#include "app/ProgressStore.h"
#include "app/QuotedText.h"
#include "app/Runtime.h"
#include "app/Script.h"
#include "game/scene/MetaBuilder.h"
#include "game/scene/ShopBuilder.h"
#include "platform/render/GlesBackend.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/ServicesDb.h"
#include "platform/services/SystemHandler.h"
#include "platform/services/VibrationDesktop.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/PaintCache.h"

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

// Outputs that could never be written are option errors, found before the run.
bool CheckOutputs(const Options& options, const Script& script, std::string& error) {
  for (const std::filesystem::path* file : {&options.dumpStateFile, &options.screenshotFile})
    if (!file->empty() && !OutputFile::Check(*file, error)) return false;
  for (const ScriptEvent& e : script.Events())
    if (e.verb == ScriptVerb::Screenshot && !OutputFile::Check(e.argument, error)) {
      error = Shown(script.Name(), kShownPathLength) + ":" + std::to_string(e.line) + ": " + error;
      return false;
    }
  return true;
}

// Screenshots, and the share control's picture of the screen, need frames that are drawn.
bool WantsDrawing(const Options& options, const Script& script) {
  if (!options.screenshotFile.empty()) return true;
  for (const ScriptEvent& e : script.Events()) {
    if (e.verb == ScriptVerb::Screenshot) return true;
    if (e.verb == ScriptVerb::Press && e.argument == kShareButtonName) return true;
  }
  return false;
}

// The names of the scene's pressable controls, from a copy of the scene built on a store in memory:
// building runs the game's Created hooks, and none of them may touch the player's progress.
void SceneControlNames(const Options& options, std::ostream& err, std::vector<std::string>& out) {
  GameRun run(options, Script(), err, {}, ToVec(options.EffectiveSize()));
  run.GetRuntime().Start(std::make_unique<PrefsStore>());
  run.GetRuntime().ControlNames(out);
}

int ListControls(const Options& options, std::ostream& out, std::ostream& err) {
  std::vector<std::string> names;
  SceneControlNames(options, err, names);
  for (const std::string& name : names) out << name << '\n';
  return Program::kOk;
}

int RunHeadless(const Options& options, Script script, std::ostream& err) {
  GameBackends backends = GameRun::ServiceBackends(options);
  // Screenshots and shares need real drawing: an offscreen GLES context where one can be had.
  // Without it the run goes on and each screenshot or share reports why it was not saved.
  if (WantsDrawing(options, script)) {
    std::string error;
    backends.render = GlesBackend::CreateOffscreen(error);
    if (!backends.render)
      err << "plinkora: no offscreen drawing for screenshots: " << error << '\n';
  }
  GameRun run(options, std::move(script), err, std::move(backends), ToVec(options.EffectiveSize()));
  const StopSignals signals;
  run.GetRuntime().Start(OpenProgressStore(options.dataDir));
  const double dt = options.frameTime.value_or(Options::kHeadlessFrameTime);
  while (run.Step(dt) == Runtime::Status::Running)
    if (signals.Requested()) run.GetRuntime().RequestQuit();
  return run.Finish(err);
}

// The databases a launch opens from the data folder.
struct OpenedStores {
  std::unique_ptr<PrefsStore> progress;  // the player's progress, the runner's to hand the scene
  std::unique_ptr<ServicesDb> services;  // the platform services' own data
};

OpenedStores OpenStores(const std::filesystem::path& dataDir) {
  return {OpenProgressStore(dataDir), std::make_unique<ServicesDb>(dataDir)};
}

int RunWindow(const Options& options, Script script, std::ostream& err) {
  std::string error;
  const ScreenSize size = options.EffectiveSize();
  // The window opens before any other thread starts: while the process has one thread the C
  // library reads files without taking its locks, and opening a window reads a few (the input
  // method's tables among them) a character at a time.
  std::unique_ptr<SdlWindow> window = SdlWindow::Create({.width = size.width,
                                                         .height = size.height,
                                                         .fullscreen = options.fullscreen,
                                                         .cacheFolder = options.cacheDir},
                                                        error);
  if (!window) {
    err << "plinkora: " << error << '\n';
    return Program::kRunFailed;
  }
  // Opening the databases (creating them at a first launch) waits on the disk, so it is done
  // beside the drawing's set-up. Nothing else touches them until they are joined below.
  std::future<OpenedStores> stores =
      std::async(std::launch::async, OpenStores, std::cref(options.dataDir));
  // Start-up work that needs no window is done beside the drawing's set-up and the first frame,
  // and kept in the cache folder so later launches only read it.
  const std::filesystem::path& cache = options.cacheDir;
  PaintCache::SetFolder(cache);
  std::future<SoundBank> sounds =
      std::async(std::launch::async, [&cache] { return SoundBank::Cached(cache); });
  // Waited for as they go out of scope, as joining threads would be.
  const std::future<void> icons = std::async(std::launch::async, Icons::PaintAhead);
  const std::future<void> shapes = std::async(std::launch::async, PaintShopAhead);
  GameBackends backends = GameRun::ServiceBackends(options);
  backends.render = GlesBackend::Create(GlesBackend::Target::Window, error, nullptr, cache);
  if (!backends.render) {
    err << "plinkora: " << error << '\n';
    return Program::kRunFailed;
  }
  OpenedStores opened = stores.get();
  backends.servicesDb = std::move(opened.services);
  const std::filesystem::path modules = BackendModule::Folder();
  backends.makeAudio = [&err, &modules](const FrameClock& clock) {
    return MixerModule::OpenInBackground(modules, clock, err);
  };
  backends.sounds = std::move(sounds);
  VibrationDesktop motor;
  backends.vibrationDevice = &motor;
  SystemHandler handler;
  backends.systemHandler = &handler;
  ModuleNotifier notifier(modules, "Plinkora", err);
  backends.notifier = &notifier;
  backends.useClipboard = true;
  int status = Program::kOk;
  {
    GameRun run(options, std::move(script), err, std::move(backends), window->DrawableSize());
    RenderSystem& render = *run.Systems().render;
    SdlEventPump pump(*window, render.GetScreen(), run.Systems().input->Queue());
    const StopSignals signals;
    run.GetRuntime().Start(std::move(opened.progress));

    // Frames take the time they measure, unless --dt fixes it (repeatable scripted shots).
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    FramePacer pacer(window->DisplayRefreshRate(), window->VsyncOn());
    uint64_t last = SDL_GetPerformanceCounter();
    double dt = options.frameTime.value_or(Options::kHeadlessFrameTime);
    bool drawn = false;
    for (;;) {
      const uint64_t begun = SDL_GetPerformanceCounter();
      // The frame drawn last is shown just before the next one starts, so the one left at the
      // end is still in the back buffer for --screenshot.
      if (drawn) window->Present();
      if (!pump.Pump() || signals.Requested()) run.GetRuntime().RequestQuit();
      if (pump.Hidden() && !signals.Requested()) {
        // A minimised window neither steps nor draws, and the frame after it is an ordinary
        // one rather than a leap over the time it was away.
        if (!pump.WaitWhileHidden([] { return gStopRequested != 0; }))
          run.GetRuntime().RequestQuit();
        last = SDL_GetPerformanceCounter();
        drawn = false;
        if (!pump.Closed()) continue;
      }
      if (pump.TakeExposed()) render.RedrawNext();
      if (run.Step(dt) != Runtime::Status::Running) break;
      // A frame that shows what the one before showed is neither drawn nor shown: the window
      // keeps it, and the loop sleeps the frame out in the event wait instead of in a swap.
      drawn = render.Redrawn();
      const double worked = static_cast<double>(SDL_GetPerformanceCounter() - begun) / frequency;
      // A menu whose motion is slow asks for fewer frames; a press ends the wait at once, so the
      // frame that takes it comes without delay and asks for the full rate again.
      const double rate = render.FrameRate();
      const double rest = drawn ? pacer.SleepAfter(worked, rate) : pacer.PeriodAt(rate) - worked;
      if (rest > 0.0) pump.WaitFor(rest);
      const uint64_t now = SDL_GetPerformanceCounter();
      if (!options.frameTime) dt = static_cast<double>(now - last) / frequency;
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
  Options options = parsed.options;
  // Each launch in a window plays its own course; --seed and headless runs repeat.
  if (!options.headless && !options.seed) options.seed = GameRun::FreshSeed();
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

  if (options.listControls) return ListControls(options, out, err);
  if (std::string error; !CheckOutputs(options, script, error)) {
    err << "plinkora: " << error << '\n';
    return kUsageError;
  }
  // A misspelt control would otherwise be found only when the script reaches it, long after the
  // store was opened and written.
  if (script.Presses()) {
    std::vector<std::string> names;
    SceneControlNames(options, err, names);
    std::string error;
    if (!script.CheckControls(names, error)) {
      err << "plinkora: " << error << '\n';
      return kUsageError;
    }
  }
  if (options.headless) return RunHeadless(options, std::move(script), err);
  return RunWindow(options, std::move(script), err);
}

}  // namespace plk
