#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/BackendModule.h"
#include "app/MixerModule.h"
#include "app/ModuleNotifier.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DeferredAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/Scene.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/ServicesDb.h"
#include "tests/app/RunProgram.h"
#include "tests/support/ScriptedClock.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::Outcome;
using testing_support::ReadText;
using testing_support::RunPlinkoraIn;
using testing_support::TempDir;
using testing_support::WriteText;

// The scripted clock and the notifications' fire time both use this value, so the notifications
// are due at once.
constexpr uint64_t kNow = 638000000000000000;  // a local clock reading, in ticks

// The modules the build made, where the built program looks for them.
fs::path BuiltModules() {
  return fs::path(PLK_BINARY_DIR) / "app" / BackendModule::kFolderFromProgram;
}

// Counts line ends, so a result of 1 means one finished line.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Sets one environment variable for a test.
class Variable {
 public:
  // Replaces a value already set; the destructor removes the variable and does not bring that
  // value back.
  Variable(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~Variable() { unsetenv(name_); }
  // A copy's destructor would unset the variable while the original still needs it.
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
};

struct BrokenFolder {
  const char* what;
  void (*make)(const fs::path& folder);  // fills the folder the program looks in
  const char* reason;                    // a part of the loader's reason
};

void NothingThere(const fs::path&) {}
// Text as long as a module's headers, so the loader reads them and refuses them.
void NotModules(const fs::path& folder) {
  const std::string text(4096, 'x');
  WriteText(folder / BackendModule::kMixer, text);
  WriteText(folder / BackendModule::kNotifier, text);
}
// Each module under the other's name: both load, and neither has the function asked for.
void SwappedModules(const fs::path& folder) {
  // The file names are right and the contents exchanged, so loading gets as far as looking up a
  // function.
  fs::copy_file(BuiltModules() / BackendModule::kNotifier, folder / BackendModule::kMixer);
  fs::copy_file(BuiltModules() / BackendModule::kMixer, folder / BackendModule::kNotifier);
}

const BrokenFolder kBrokenFolders[] = {
    {"without the modules", NothingThere, "No such file"},
    {"with files that are not modules", NotModules, "invalid ELF header"},
    {"with the wrong modules", SwappedModules, "plk_"},
};

TEST(BackendModule, AMissingOrBrokenModuleLeavesTheGameSilentAndWithoutNotifications) {
  for (const BrokenFolder& broken : kBrokenFolders) {
    SCOPED_TRACE(broken.what);
    // Each case gets its own folder, so no module file is left over from the case before.
    TempDir dir;
    broken.make(dir.Path());

    Scene scene;
    std::ostringstream log;
    auto backend = MixerModule::Open(dir.Path(), scene.Clock(), log);
    ASSERT_NE(dynamic_cast<RecordingAudio*>(backend.get()), nullptr);
    // Kept to compare with the log after a sound has played: any later report would make the two
    // differ.
    const std::string line = log.str();
    EXPECT_EQ(Lines(line), 1) << line;
    // rfind with position 0 matches only at the start of the line.
    EXPECT_EQ(line.rfind("audio: no sound module (", 0), 0u) << line;
    EXPECT_NE(line.find(BackendModule::kMixer), std::string::npos) << line;
    EXPECT_NE(line.find(broken.reason), std::string::npos) << line;
    EXPECT_NE(line.find("the game runs without sound"), std::string::npos) << line;

    // The game plays its sounds into the silent back end, and nothing more is reported.
    AudioSystem& audio = scene.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
    auto* source = scene.CreateNode("source")->AddComponent<AudioSource>();
    source->PlayOneShot(audio.Sounds().Find("hit"), 0.9f);
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(audio.PlayCount("hit"), 1);
    EXPECT_EQ(log.str(), line);

    // Due notifications are delivered without a notifier; the failure is told once.
    std::ostringstream notices;
    ModuleNotifier notifier(dir.Path(), "Plinkora test", notices);
    ServicesDb db({});
    ScriptedClock clock(kNow);
    DesktopNotifications service(db, clock, &notifier);
    const Notification gift{.title = "Gift", .text = "A gift waits", .fireTime = kNow};
    const int64_t first = service.Send(gift, "channel_id");
    const int64_t second = service.Send(gift, "channel_id");
    service.LateUpdate();
    EXPECT_EQ(service.Status(first), NotificationStatus::Delivered);
    EXPECT_EQ(service.Status(second), NotificationStatus::Delivered);
    service.CancelAll();
    // Read after two deliveries and a cancel, so a repeated report from any of them would raise
    // the line count above 1.
    const std::string notice = notices.str();
    EXPECT_FALSE(notifier.Loaded());
    EXPECT_EQ(Lines(notice), 1) << notice;
    EXPECT_NE(notice.find("desktop notifications cannot be shown"), std::string::npos) << notice;
    EXPECT_NE(notice.find(BackendModule::kNotifier), std::string::npos) << notice;
    EXPECT_NE(notice.find(broken.reason), std::string::npos) << notice;
  }
}

TEST(BackendModule, TheBuiltMixerModuleOpensTheDeviceAndPlays) {
  // SDL's dummy driver opens without sound hardware, so the test also runs on a machine that has
  // none.
  Variable driver("SDL_AUDIODRIVER", "dummy");
  Scene scene;
  std::ostringstream log;
  // The log is declared before the back end and so outlives it, which matters as the opening goes
  // on in the background.
  auto deferred = MixerModule::OpenInBackground(BuiltModules(), scene.Clock(), log);
  auto& opening = dynamic_cast<DeferredAudio&>(*deferred);
  const SoundBank sounds = SoundBank::Synthesised();
  const AudioClip& ticking = sounds.Get("ticking");
  // A loop started while the device opens plays on once the module's back end has it.
  opening.Play(3, ticking, 1.0f, 0.5f, true);
  opening.WaitForDevice();
  ASSERT_TRUE(opening.HandedOver());
  // An empty log rules out the silent fallback, which would have left a line here.
  EXPECT_EQ(log.str(), "");
  EXPECT_TRUE(opening.IsPlaying(3));
  opening.Halt(3);
  EXPECT_FALSE(opening.IsPlaying(3));
}

TEST(BackendModule, TheBuiltNotifierModuleIsLoadedAtTheFirstNotificationShown) {
  // Nothing listens at this address, so the test puts no notification on a real desktop.
  Variable bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/plinkora-bus");
  std::ostringstream notices;
  ModuleNotifier notifier(BuiltModules(), "Plinkora test", notices);
  // With nothing shown yet there is nothing to close, and this call must not load the module.
  notifier.CloseAll();
  EXPECT_FALSE(notifier.Loaded());
  // Without a session bus the module's notifier says so once, on stderr, and drops the rest.
  testing::internal::CaptureStderr();
  notifier.Show(1, "Gift", "A gift waits", NotificationImportance::Default);
  notifier.Show(2, "Gift", "Another waits", NotificationImportance::Low);
  notifier.Close(1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(notifier.Loaded());
  // The loader has nothing to report here; the one complaint comes from the module itself, on
  // stderr.
  EXPECT_EQ(notices.str(), "");
  EXPECT_EQ(Lines(err), 1) << err;
  EXPECT_NE(err.find("desktop notifications cannot be shown"), std::string::npos) << err;
}

// The libraries a run of the built program loads, as the dynamic loader reports them.
std::string LoadedLibraries(const std::vector<std::string>& args, const TempDir& dir,
                            Outcome& run) {
  // LD_DEBUG=files makes the glibc loader report each file it loads, and LD_DEBUG_OUTPUT sends
  // that to a file instead of stderr. The loader appends the process id to the name given, hence
  // the search by the prefix "loader" below.
  const std::string debug = "LD_DEBUG=files";
  const std::string output = "LD_DEBUG_OUTPUT=" + (dir / "loader").string();
  const std::string sound = "SDL_AUDIODRIVER=dummy";
  std::vector<char*> environment;
  for (char** e = environ; *e; ++e) environment.push_back(*e);
  // The environment holds bare pointers into these three strings, so they must live until the run
  // is over.
  for (const std::string* extra : {&debug, &output, &sound})
    environment.push_back(const_cast<char*>(extra->c_str()));
  // An environment block ends with a null pointer.
  environment.push_back(nullptr);
  run = RunPlinkoraIn(environment.data(), args, dir);
  std::string loaded;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.Path()))
    if (e.path().filename().string().starts_with("loader")) loaded += ReadText(e.path());
  return loaded;
}

// Both lists must keep the same length, because the headless test walks them with the size of this
// one. The library names are stems, so a version suffix does not matter.
const char* const kMixerLibraries[] = {BackendModule::kMixer, "libSDL2_mixer", "libfluidsynth"};
const char* const kNotifierLibraries[] = {BackendModule::kNotifier, "libnotify", "libgio"};

// Opened at the first picture saved or read, and at the first font asked for.
const char* const kPngLibraries[] = {"libSDL2_image", "libtiff", "libwebp"};
const char* const kTextLibraries[] = {"libSDL2_ttf", "libharfbuzz", "libglib"};

TEST(BackendModule, HeadlessPlayLoadsNoModuleNorTheLibrariesUnderThemNorPngNorText) {
  TempDir dir;
  Outcome run;
  const std::string loaded = LoadedLibraries(
      {"--headless", "--autoplay", "--frames", "120", "--data-dir", dir / "data"}, dir, run);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(loaded.find("libsqlite3"), std::string::npos) << loaded;
  for (const char* const* names :
       {kMixerLibraries, kNotifierLibraries, kPngLibraries, kTextLibraries})
    for (size_t i = 0; i < std::size(kMixerLibraries); ++i)
      EXPECT_EQ(loaded.find(names[i]), std::string::npos) << names[i];
}

TEST(BackendModule, AWindowLoadsTheSoundModuleAndPlaysWithIt) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as none.
  if (!display || !*display) GTEST_SKIP() << "no display (the test script runs under xvfb-run)";
  TempDir dir;
  Outcome run;
  const std::string loaded = LoadedLibraries(
      {"--frames", "30", "--data-dir", dir / "data", "--cache-dir", dir / "cache"}, dir, run);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("without sound"), std::string::npos) << run.err;
  for (const char* name : kMixerLibraries) EXPECT_NE(loaded.find(name), std::string::npos) << name;
  // No notification came due, so the notifier's module stayed where it was.
  for (const char* name : kNotifierLibraries)
    EXPECT_EQ(loaded.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace plk
