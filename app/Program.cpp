#include "app/Program.h"

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "app/Runtime.h"
#include "app/Script.h"
#include "platform/store/PrefsStore.h"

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

  Runtime runtime(options, std::move(script), err);

  if (options.listControls) {
    // Building the scene runs the game's Created hooks; a store in memory keeps them from
    // touching the player's progress.
    runtime.Start(std::make_unique<PrefsStore>());
    std::vector<std::string> names;
    runtime.ControlNames(names);
    for (const std::string& name : names) out << name << '\n';
    return kOk;
  }
  if (!options.headless) {
    err << "plinkora: this build has no window back end; run with --headless\n";
    return kRunFailed;
  }

  const StopSignals signals;
  runtime.Start(std::make_unique<PrefsStore>(options.dataDir));
  const double dt = options.frameTime.value_or(Options::kHeadlessFrameTime);
  while (runtime.Step(dt) == Runtime::Status::Running)
    if (signals.Requested()) runtime.RequestQuit();

  if (runtime.GetStatus() == Runtime::Status::Failed) {
    err << "plinkora: " << runtime.Error() << '\n';
    return kUsageError;
  }
  return runtime.Finish() ? kOk : kRunFailed;
}

}  // namespace plk
