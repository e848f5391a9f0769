#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plk {

enum class ScriptVerb : uint8_t {
  Tap,    // a finger press on the course
  Press,  // click the control named by the argument
  Back,   // the back key
  FocusLost,
  FocusGained,
  Quit,        // a normal quit
  Kill,        // end at once, no quit hooks
  Screenshot,  // save this frame to the file named by the argument
  AdFinish,    // the playing simulated video is watched to the end
  AdSkip,      // ... is closed early
  AdFail,      // ... fails
  Clock,       // the player moves the device's clock by the event's seconds
};

struct ScriptEvent {
  double time = 0.0;  // seconds of unscaled time since the start
  ScriptVerb verb = ScriptVerb::Tap;
  std::string argument;  // the control's name, the file or the clock's move; else empty
  double seconds = 0.0;  // clock: how far to move it, negative to set it back
  int line = 0;          // in the script file, for messages
};

// Scripted input: one event a line, "TIME VERB [ARGS]", '#' starts a comment, times in
// non-decreasing order. A script is checked in full when it is read, so a run never starts on a
// script with a bad line.
class Script {
 public:
  Script() = default;

  // Parses `text`; `name` is how messages call the file. On an error, `error` holds one line
  // "name:LINE: what is wrong" and the returned script is empty.
  static Script Parse(std::string_view text, std::string_view name, std::string& error);
  // Reads and parses a file (or a pipe); a directory, an unreadable file or one larger than
  // kMaxFileSize is an error too.
  static Script Load(const std::filesystem::path& file, std::string& error);
  static constexpr size_t kMaxFileSize = size_t{16} << 20;

  // Whether some event presses a control.
  bool Presses() const;
  // False with `error` naming the first event that presses a control missing from `names`.
  bool CheckControls(const std::vector<std::string>& names, std::string& error) const;
  // The line reporting that `event` presses a control the scene does not have.
  std::string UnknownControl(const ScriptEvent& event) const;

  const std::string& Name() const { return name_; }
  const std::vector<ScriptEvent>& Events() const { return events_; }
  bool Empty() const { return events_.empty(); }

 private:
  std::string name_;
  std::vector<ScriptEvent> events_;
};

}  // namespace plk
