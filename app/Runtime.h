#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptedInput.h"
#include "app/StateDump.h"
#include "platform/engine/Scene.h"

namespace plk {

class PrefsStore;

// Runs the one scene frame by frame: delivers the script's events at their times, stops after
// --frames / --seconds or on a quit or kill, and at the end saves the last frame and the state
// dump. The same runner serves the virtual clock (headless) and a measured one (a window): the
// caller passes each frame's duration to Step.
//
// Wiring, all before Start:
//   SetSceneBuilder  the builder of scene 0 (the game's scene); an empty scene without one
//   SetInput         where tap, press, back, focus and the ad verbs go; without one they are
//                    ignored
//   SetScreenCapture how a drawn frame is saved as PNG; without one screenshots are reported
//                    missing
//   SetBeforeFrame   more input for the coming frame, after the script's events (the bot)
//   Dump().Add       further fields of the state dump
// Components reach the progress store as the scene's PrefsStore system.
class Runtime {
 public:
  enum class Status : uint8_t {
    Running,
    Quit,    // a normal quit: AppQuit hooks have run
    Killed,  // ended at once by the script's kill: no quit hooks
    Failed,  // the script asked for something the scene does not have; see Error()
  };

  // Saves the frame just drawn to `file`; false with `error` set when it could not.
  using ScreenCapture = std::function<bool(const std::filesystem::path& file, std::string& error)>;

  static constexpr uint64_t kDefaultSeed = 1;
  // Script times are met within this much, so a time on a frame boundary is not missed to rounding.
  static constexpr double kTimeTolerance = 1e-6;

  // `log` receives the one-line reports of things that did not happen (a screenshot not saved).
  Runtime(const Options& options, Script script, std::ostream& log);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  void SetSceneBuilder(Scene::Builder builder);
  void SetInput(ScriptedInput* input);
  void SetScreenCapture(ScreenCapture capture);
  // Called before every frame the runner runs, after the script's events of that frame.
  void SetBeforeFrame(std::function<void()> hook);
  StateDump& Dump() { return dump_; }
  Scene& GetScene() { return scene_; }

  // Hands the store to the scene (as its PrefsStore system) and loads scene 0 at once.
  void Start(std::unique_ptr<PrefsStore> store);

  // One frame of `dt` seconds of unscaled time. First the stop conditions (a requested quit, the
  // frame or time limit), then the script's events due by the frame's start, in order (a quit or
  // kill among them ends the run before the frame; the input ones are recorded for the frame's
  // step 1), then the frame itself and the screenshots asked for in it. Returns the status after
  // the call; once not Running, Step does nothing.
  Status Step(double dt);
  // A normal quit at the next Step (a signal, the window closing).
  void RequestQuit() { quitRequested_ = true; }

  Status GetStatus() const { return status_; }
  const std::string& Error() const { return error_; }
  uint64_t FramesRun() const { return framesRun_; }
  // Unscaled seconds run so far: the start time of the next frame.
  double Elapsed() const { return elapsed_; }
  // The names the input knows, for --list-controls; none without an input.
  void ControlNames(std::vector<std::string>& out) const;

  // After the run: saves the last frame (--screenshot) and writes the state dump (--dump-state).
  // False when either was asked for and could not be written, or a screenshot of the run was not
  // saved; each such problem has been reported on the log.
  bool Finish();

 private:
  void Deliver(const ScriptEvent& event);
  void Quit();
  void Capture(const std::filesystem::path& file);
  void AddBuiltInFields();

  Options options_;
  Script script_;
  std::ostream& log_;
  Scene scene_;
  PrefsStore* store_ = nullptr;  // owned by the scene
  Scene::Builder builder_;
  ScriptedInput* input_ = nullptr;
  ScreenCapture capture_;
  std::function<void()> beforeFrame_;
  StateDump dump_;

  Status status_ = Status::Running;
  std::string error_;
  bool started_ = false;
  bool quitRequested_ = false;
  bool outputMissing_ = false;
  size_t nextEvent_ = 0;
  uint64_t framesRun_ = 0;
  double elapsed_ = 0.0;
  std::vector<const ScriptEvent*> pendingCaptures_;  // screenshots asked for in this frame
};

}  // namespace plk
