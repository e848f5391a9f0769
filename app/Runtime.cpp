/*
 * Drives a scene through its frames from a script and a set of limits. Start hands the store to
 * the scene and loads scene 0; each Step then checks the limits, delivers the script events that
 * are due, calls the before-frame hook, runs one frame and takes the screenshots asked for. Once
 * the status leaves Running, Step returns it without running another frame. Finish comes after the
 * last Step and writes the final screenshot and the state dump; its result also tells of
 * screenshots that failed earlier.
 */
#include "app/Runtime.h"

#include <cassert>
#include <ostream>
#include <utility>

#include "platform/services/LocalClock.h"
#include "platform/store/PrefsStore.h"

namespace plk {

Runtime::Runtime(const Options& options, Script script, std::ostream& log)
    : options_(options),
      script_(std::move(script)),
      log_(log),
      scene_(options.seed.value_or(kDefaultSeed)) {
  size_t screenshots = 0;
  for (const ScriptEvent& e : script_.Events())
    if (e.verb == ScriptVerb::Screenshot) ++screenshots;
  // Room for each screenshot event up front, so that Deliver need not allocate in the middle of a
  // run.
  pendingCaptures_.reserve(screenshots);
  AddBuiltInFields();
}

// The writers capture this and read the state when they run, not now, so a Runtime must stay at
// one address once built.
void Runtime::AddBuiltInFields() {
  dump_.Add("frame", [this](JsonWriter& json) { json.Uint(scene_.Clock().FrameCount()); });
  dump_.Add("time", [this](JsonWriter& json) { json.Number(scene_.Clock().Time()); });
  dump_.Add("unscaledTime",
            [this](JsonWriter& json) { json.Number(scene_.Clock().UnscaledTime()); });
  // A window's launch can be played again with --seed.
  dump_.Add("seed", [this](JsonWriter& json) { json.Uint(options_.seed.value_or(kDefaultSeed)); });
  dump_.Add("timeScale", [this](JsonWriter& json) { json.Number(scene_.Clock().TimeScale()); });
  dump_.Add("prefs", [this](JsonWriter& json) {
    json.BeginObject();
    // Before Start there is no store, and the field is an empty object.
    if (store_)
      for (const auto& [key, value] : store_->AllEntries()) {
        json.Key(key);
        if (const int64_t* i = std::get_if<int64_t>(&value))
          json.Int(*i);
        else
          json.String(std::get<std::string>(value));
      }
    json.EndObject();
  });
}

void Runtime::SetSceneBuilder(Scene::Builder builder) {
  assert(!started_ && "the scene builder is set before Start");
  builder_ = std::move(builder);
}

void Runtime::SetInput(ScriptedInput* input) { input_ = input; }

void Runtime::SetScreenCapture(ScreenCapture capture) { capture_ = std::move(capture); }

void Runtime::SetBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

void Runtime::Start(std::unique_ptr<PrefsStore> store) {
  assert(!started_ && store);
  started_ = true;
  // The scene takes ownership and store_ only points into it. The store is added before LoadScene
  // so that it is already there when the builder runs.
  store_ = &scene_.AddSystem(std::move(store));
  scene_.RegisterScene(0, builder_ ? builder_ : Scene::Builder([](Scene&) {}));
  scene_.LoadScene(0);
}

Runtime::Status Runtime::Step(double dt) {
  assert(started_ && dt >= 0.0);
  if (status_ != Status::Running) return status_;

  const double now = elapsed_;
  // Judged at the frame's start: with --seconds 1 and a dt of 0.25, frames start at 0, 0.25, 0.5
  // and 0.75, and the fifth Step quits before delivering an event due at 1. The tolerance absorbs
  // rounding in the summed dt, which could otherwise cost an extra frame.
  const bool limitReached = (options_.frames && framesRun_ >= *options_.frames) ||
                            (options_.seconds && now >= *options_.seconds - kTimeTolerance);
  if (quitRequested_ || limitReached) {
    Quit();
    return status_;
  }

  // The script's events due by the start of this frame, then the bot's: the input they record
  // reaches the scene in the frame's step 1.
  const std::vector<ScriptEvent>& events = script_.Events();
  while (nextEvent_ < events.size() && events[nextEvent_].time <= now + kTimeTolerance) {
    Deliver(events[nextEvent_++]);
    // A quit, a kill or an unknown control ends the step here, so later events and the frame
    // itself are dropped.
    if (status_ != Status::Running) return status_;
  }
  if (beforeFrame_) beforeFrame_();

  scene_.RunFrame(static_cast<float>(dt));
  elapsed_ += dt;
  ++framesRun_;

  // Taken after the frame, so the picture shows what this step's input led to.
  for (const ScriptEvent* e : pendingCaptures_) Capture(e->argument);
  pendingCaptures_.clear();
  return status_;
}

void Runtime::Deliver(const ScriptEvent& event) {
  switch (event.verb) {
    case ScriptVerb::Tap:
      if (input_) input_->Tap();
      break;
    case ScriptVerb::Press:
      if (input_ && input_->Press(event.argument) == ScriptedInput::PressResult::Unknown) {
        error_ = script_.UnknownControl(event);
        status_ = Status::Failed;
      }
      break;
    case ScriptVerb::Back:
      if (input_) input_->Back();
      break;
    case ScriptVerb::FocusLost:
      if (input_) input_->Focus(false);
      break;
    case ScriptVerb::FocusGained:
      if (input_) input_->Focus(true);
      break;
    case ScriptVerb::Quit:
      Quit();
      break;
    case ScriptVerb::Kill:
      // Unlike Quit, this sends the scene no quit notice.
      status_ = Status::Killed;
      break;
    case ScriptVerb::Screenshot:
      pendingCaptures_.push_back(&event);
      break;
    case ScriptVerb::AdFinish:
      if (input_) input_->EndAd(ScriptedInput::AdEnding::Finish);
      break;
    case ScriptVerb::AdSkip:
      if (input_) input_->EndAd(ScriptedInput::AdEnding::Skip);
      break;
    case ScriptVerb::AdFail:
      if (input_) input_->EndAd(ScriptedInput::AdEnding::Fail);
      break;
    case ScriptVerb::Clock:
      if (LocalClock* clock = scene_.GetSystem<LocalClock>()) clock->Move(event.seconds);
      break;
  }
}

void Runtime::Quit() {
  scene_.SendAppQuit();
  status_ = Status::Quit;
}

void Runtime::Capture(const std::filesystem::path& file) {
  // This text stands when no capture function is set.
  std::string error = "nothing draws frames in this build";
  if (capture_ && capture_(file, error)) return;
  log_ << "plinkora: screenshot '" << file.string() << "' not saved: " << error << '\n';
  outputMissing_ = true;
}

void Runtime::ControlNames(std::vector<std::string>& out) const {
  if (input_) input_->ControlNames(out);
}

bool Runtime::Finish() {
  if (!options_.screenshotFile.empty()) Capture(options_.screenshotFile);
  // The dump is tried even if the screenshot failed.
  if (!options_.dumpStateFile.empty()) {
    std::string error;
    if (!dump_.WriteFile(options_.dumpStateFile, error)) {
      log_ << "plinkora: state dump not written: " << error << '\n';
      outputMissing_ = true;
    }
  }
  return !outputMissing_;
}

}  // namespace plk
