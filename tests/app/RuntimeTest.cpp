/*
 * Drives Runtime step by step with a fixed frame time and checks when scripted events arrive, how
 * a run ends and what it leaves behind. Make builds a runtime from options and script text, with a
 * scene and an input that append what reaches them to the shared gLog. Tests then compare that
 * log, the frame count and the status with times worked out by hand. No window, real input or file
 * on disk is involved, since the store lives in memory and screenshots go to a callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/services/DesktopClock.h"
#include "platform/store/PrefsStore.h"

namespace plk {
namespace {

// What the scene saw, in order: "frame 3", "focus 0", "quit", and what the input received.
std::vector<std::string> gLog;

// Created adds one to "Loads" in the store, so the dump test can tell that the scene was built
// once, with the store already present.
class Recorder : public Component {
 public:
  void Created() override {
    // The store is in place while the scene is built.
    if (PrefsStore* store = GetScene().GetSystem<PrefsStore>())
      store->SetInt("Loads", store->GetInt("Loads") + 1);
  }
  void EveryFrame() override { gLog.push_back("frame " + std::to_string(Clock().FrameCount())); }
  void AppQuit() override { gLog.push_back("quit"); }
};

class RecordingInput : public ScriptedInput {
 public:
  void Tap() override { gLog.push_back("tap"); }
  // One name for each outcome: "Play" works, "Hidden" exists but cannot be pressed now, and any
  // other name is unknown. ControlNames lists just the first two.
  PressResult Press(std::string_view control) override {
    gLog.push_back("press " + std::string(control));
    if (control == "Play") return PressResult::Pressed;
    if (control == "Hidden") return PressResult::Inactive;
    return PressResult::Unknown;
  }
  void Back() override { gLog.push_back("back"); }
  void Focus(bool focused) override { gLog.push_back(focused ? "focus 1" : "focus 0"); }
  void EndAd(AdEnding ending) override {
    gLog.push_back(ending == AdEnding::Finish ? "ad finish"
                   : ending == AdEnding::Skip ? "ad skip"
                                              : "ad fail");
  }
  void ControlNames(std::vector<std::string>& out) const override {
    out.push_back("Play");
    out.push_back("Hidden");
  }
};

class RuntimeTest : public testing::Test {
 protected:
  // gLog outlives a single test, so it starts empty here; a test that makes several runtimes
  // clears it between them where leftovers would matter.
  void SetUp() override { gLog.clear(); }

  // A runtime over a recording scene and input, started on a memory store.
  std::unique_ptr<Runtime> Make(const Options& options, const char* scriptText = "") {
    std::string error;
    // The file name given here is what script errors are reported under, as in "s.txt:3: ...".
    Script script = Script::Parse(scriptText, "s.txt", error);
    EXPECT_EQ(error, "");
    auto runtime = std::make_unique<Runtime>(options, std::move(script), log_);
    runtime->SetSceneBuilder(
        [](Scene& scene) { scene.CreateNode("Recorder")->AddComponent<Recorder>(); });
    // The runtime only borrows the input, and it also writes to log_; both belong to the fixture
    // and so outlive a runtime held in a test body.
    runtime->SetInput(&input_);
    // Start comes last because the scene builder has to be set before the scene is built. Each
    // runtime gets a new, empty store.
    runtime->Start(std::make_unique<PrefsStore>());
    return runtime;
  }

  // Steps until the run ends; the number of steps is bounded so a runner that never stops fails.
  static Runtime::Status RunToEnd(Runtime& runtime, double dt, int maxSteps = 10000) {
    for (int i = 0; i < maxSteps; ++i)
      if (runtime.Step(dt) != Runtime::Status::Running) return runtime.GetStatus();
    return Runtime::Status::Running;
  }

  RecordingInput input_;
  std::ostringstream log_;
};

TEST_F(RuntimeTest, EventsArriveAtTheStartOfTheFrameThatReachesTheirTime) {
  Options options;
  options.frames = 8;
  auto runtime = Make(options,
                      "0 tap\n"
                      "0.1 back\n"
                      "0.25 press Play\n"
                      "0.25 ad skip\n"
                      "0.3 focus lost\n"
                      "0.3 focus gained\n"
                      "0.7 ad finish\n"
                      "0.7 ad fail\n");
  // The events at 0.25 miss frame 3, which starts at 0.2, and so arrive with those of 0.3 before
  // frame 4. Events that share a frame keep their script order.
  EXPECT_EQ(RunToEnd(*runtime, 0.1), Runtime::Status::Quit);
  // Frame k starts at (k - 1) * 0.1 s.
  const std::vector<std::string> expected = {
      "tap",     "frame 1",   "back",    "frame 2", "frame 3", "press Play",
      "ad skip", "focus 0",   "focus 1", "frame 4", "frame 5", "frame 6",
      "frame 7", "ad finish", "ad fail", "frame 8", "quit"};
  EXPECT_EQ(gLog, expected);
  EXPECT_EQ(runtime->FramesRun(), 8u);
  EXPECT_EQ(runtime->GetScene().Clock().FrameCount(), 8u);
}

TEST_F(RuntimeTest, ClockEventsMoveTheLocalClockAsAPlayerWould) {
  Options options;
  options.frames = 6;
  // With steps of 0.25 s, the first move lands at the start of frame 3 (0.5 s) and the second at
  // the start of frame 5 (1 s). The moves add up: after frame 5 the clock stands at 1.25 + 3600 -
  // 7200.5 = -3599.25 s from kStart.
  auto runtime = Make(options, "0.5 clock 3600\n1 clock -7200.5\n");
  Scene& scene = runtime->GetScene();
  constexpr int64_t kStart = 638'000'000'000'000'000;
  const LocalClock& clock =
      scene.AddSystem<LocalClock>(std::make_unique<DesktopClock>(scene.Clock(), kStart));
  constexpr int64_t s = LocalClock::kTicksPerSecond;
  // After frame k the clock has run k * 0.25 s; each move counts from the frame it starts.
  const int64_t expected[] = {kStart + s / 4,
                              kStart + s / 2,
                              kStart + 3 * s / 4 + 3600 * s,
                              kStart + s + 3600 * s,
                              kStart + 5 * s / 4 + 3600 * s - 7200 * s - s / 2,
                              kStart + 3 * s / 2 + 3600 * s - 7200 * s - s / 2};
  for (const int64_t ticks : expected) {
    // All six steps report Running, as the frame limit only ends the run on the step after the
    // last allowed frame.
    EXPECT_EQ(runtime->Step(0.25), Runtime::Status::Running);
    EXPECT_EQ(clock.Now(), static_cast<uint64_t>(ticks));
  }
}

TEST_F(RuntimeTest, LimitsEndTheRunWithANormalQuit) {
  {
    Options options;
    options.frames = 5;
    auto runtime = Make(options);
    // The fifth step still runs a frame; the sixth finds the limit reached, runs the quit hooks
    // and reports Quit.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(runtime->Step(1.0 / 60), Runtime::Status::Running);
    EXPECT_EQ(runtime->Step(1.0 / 60), Runtime::Status::Quit);
    EXPECT_EQ(runtime->Step(1.0 / 60), Runtime::Status::Quit);  // nothing runs after the end
    EXPECT_EQ(runtime->FramesRun(), 5u);
    EXPECT_EQ(gLog.back(), "quit");
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "quit"), 1);
  }
  {
    Options options;
    options.seconds = 2.0;
    // Frame 120 starts at 119/60, about 1.983 s, so the tap at 1.98 still gets into the last
    // frame.
    auto runtime = Make(options, "1.98 tap\n2 back\n");
    EXPECT_EQ(RunToEnd(*runtime, 1.0 / 60), Runtime::Status::Quit);
    EXPECT_EQ(runtime->FramesRun(), 120u);
    // 1/60 has no exact binary value, hence the tolerance.
    EXPECT_NEAR(runtime->Elapsed(), 2.0, 1e-9);
    // An event at the stop time itself belongs to a frame that never starts.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "tap"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "back"), 0);
  }
  {
    Options options;
    // Zero is a real limit, not "no limit": the first step quits without running a frame.
    options.frames = 0;
    auto runtime = Make(options);
    EXPECT_EQ(runtime->Step(1.0 / 60), Runtime::Status::Quit);
    EXPECT_EQ(runtime->FramesRun(), 0u);
  }
}

TEST_F(RuntimeTest, QuitRunsQuitHooksAndKillDoesNot) {
  {
    // Frame 6 would start at 0.5 s, so five frames run. The quit takes effect before that frame,
    // and the tap written after it for the same time is dropped.
    auto runtime = Make(Options(), "0.5 quit\n0.5 tap\n");
    EXPECT_EQ(RunToEnd(*runtime, 0.1), Runtime::Status::Quit);
    EXPECT_EQ(runtime->FramesRun(), 5u);
    EXPECT_EQ(gLog.back(), "quit");
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "tap"), 0);
  }
  gLog.clear();
  {
    // The timing is the same, but a kill skips the quit hooks, so the log ends with the last
    // frame.
    auto runtime = Make(Options(), "0.5 kill\n0.5 tap\n");
    EXPECT_EQ(RunToEnd(*runtime, 0.1), Runtime::Status::Killed);
    EXPECT_EQ(runtime->FramesRun(), 5u);
    EXPECT_EQ(gLog.back(), "frame 5");
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "quit"), 0);
  }
  gLog.clear();
  {
    auto runtime = Make(Options());
    runtime->Step(0.1);
    // The request is honoured at the next step, which runs the quit hooks instead of a second
    // frame.
    runtime->RequestQuit();
    EXPECT_EQ(runtime->Step(0.1), Runtime::Status::Quit);
    EXPECT_EQ(gLog, (std::vector<std::string>{"frame 1", "quit"}));
  }
}

TEST_F(RuntimeTest, PressingAnUnknownControlFailsTheRunAndAnInactiveOneIsIgnored) {
  // The inactive "Hidden" lets the run go on. "Nope" stands on the script's third line, hence
  // "s.txt:3", and is due when frame 3 would start, so two frames have run. A failed run calls no
  // quit hooks and delivers no later events.
  auto runtime = Make(Options(), "0 press Hidden\n0.1 press Play\n0.2 press Nope\n0.3 tap\n");
  EXPECT_EQ(RunToEnd(*runtime, 0.1), Runtime::Status::Failed);
  EXPECT_EQ(runtime->Error(), "s.txt:3: no control named 'Nope' (--list-controls lists them)");
  EXPECT_EQ(runtime->FramesRun(), 2u);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "quit"), 0);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "tap"), 0);

  std::vector<std::string> names;
  runtime->ControlNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Play", "Hidden"}));
}

TEST_F(RuntimeTest, ScreenshotsAreTakenAfterTheFrameIsDrawn) {
  Options options;
  options.frames = 4;
  options.screenshotFile = "last.png";
  // Both shots are due at 0.2 s, the start of frame 3, yet the capture sees a frame count of 3
  // because it waits for that frame to finish. The file from the options is saved once, after the
  // last frame.
  auto runtime = Make(options, "0.2 screenshot a.png\n0.2 screenshot b.png\n");
  std::vector<std::string> shots;
  Runtime* r = runtime.get();
  runtime->SetScreenCapture([&shots, r](const std::filesystem::path& file, std::string&) {
    shots.push_back(file.string() + " after frame " +
                    std::to_string(r->GetScene().Clock().FrameCount()));
    return true;
  });
  EXPECT_EQ(RunToEnd(*runtime, 0.1), Runtime::Status::Quit);
  EXPECT_TRUE(runtime->Finish());
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png after frame 3", "b.png after frame 3",
                                             "last.png after frame 4"}));
  EXPECT_EQ(log_.str(), "");
}

TEST_F(RuntimeTest, AScreenshotThatCannotBeSavedIsReportedAndFailsTheFinish) {
  Options options;
  options.frames = 2;
  // No screen capture is set here, so the shot fails. The run itself still ends in a normal Quit;
  // the failure shows in the log and in the result of Finish.
  auto runtime = Make(options, "0 screenshot a.png\n");
  EXPECT_EQ(RunToEnd(*runtime, 0.1), Runtime::Status::Quit);
  EXPECT_FALSE(runtime->Finish());
  EXPECT_EQ(log_.str(),
            "plinkora: screenshot 'a.png' not saved: nothing draws frames in this build\n");
}

TEST_F(RuntimeTest, DumpHoldsClockStoreAndAddedFields) {
  Options options;
  options.frames = 3;
  auto runtime = Make(options);
  // An added field is written after the built-in ones, whatever its name.
  runtime->Dump().Add("gameState", [](JsonWriter& json) { json.String("NotStarted"); });
  runtime->GetScene().GetSystem<PrefsStore>()->SetString("LastGiftReceived", "12");
  EXPECT_EQ(RunToEnd(*runtime, 0.25), Runtime::Status::Quit);
  // Slowing the time only after the run leaves both times at 3 * 0.25 = 0.75 while the dump
  // already shows the new scale. In "prefs", LastGiftReceived precedes Loads although it was
  // stored later, and its string value keeps its quotes.
  runtime->GetScene().Clock().SetTimeScale(0.5f);
  EXPECT_EQ(runtime->Dump().ToJson(),
            "{\n"
            "  \"frame\": 3,\n"
            "  \"time\": 0.75,\n"
            "  \"unscaledTime\": 0.75,\n"
            "  \"seed\": 1,\n"
            "  \"timeScale\": 0.5,\n"
            "  \"prefs\": {\n"
            "    \"LastGiftReceived\": \"12\",\n"
            "    \"Loads\": 1\n"
            "  },\n"
            "  \"gameState\": \"NotStarted\"\n"
            "}\n");
}

}  // namespace
}  // namespace plk
