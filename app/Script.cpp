/*
 * Turns script text into a list of timed events. Load reads the bytes from a file or pipe and
 * hands them to Parse, which takes them line by line, looks each verb up in one table and stops at
 * the first bad line with an empty script. Control names are not judged while parsing:
 * CheckControls compares them later with a list the caller supplies.
 */
#include "app/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "app/DecimalText.h"
#include "app/QuotedText.h"

namespace plk {
namespace {

// The carriage return lets lines ending in CRLF parse like others; the newline is absent because
// Parse splits on it first.
constexpr std::string_view kSpace = " \t\r";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Splits off the first word of `rest`, leaving the remainder (trimmed) in `rest`.
std::string_view NextWord(std::string_view& rest) {
  // Expects `rest` without leading blanks, or the word would come out empty; Parse trims the line
  // and each call trims what it leaves. "press  Play Again" yields "press" and leaves "Play
  // Again".
  const size_t end = rest.find_first_of(kSpace);
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
  return word;
}

struct VerbSpec {
  std::string_view words;  // one word, or two for focus and ad
  ScriptVerb verb;
  std::string_view argument;  // what the argument is; empty when the verb takes none
};

// An empty third column makes Parse reject an argument, a filled one makes it demand one and
// supplies the wording of that message.
constexpr VerbSpec kVerbs[] = {
    {"tap", ScriptVerb::Tap, {}},
    {"press", ScriptVerb::Press, "a control name"},
    {"back", ScriptVerb::Back, {}},
    {"focus lost", ScriptVerb::FocusLost, {}},
    {"focus gained", ScriptVerb::FocusGained, {}},
    {"quit", ScriptVerb::Quit, {}},
    {"kill", ScriptVerb::Kill, {}},
    {"screenshot", ScriptVerb::Screenshot, "a file name"},
    {"ad finish", ScriptVerb::AdFinish, {}},
    {"ad skip", ScriptVerb::AdSkip, {}},
    {"ad fail", ScriptVerb::AdFail, {}},
    {"clock", ScriptVerb::Clock, "a number of seconds"},
};

// A stream drops trailing zeros, so 12.5 reads "12.5" where std::to_string would give "12.500000".
std::string FormatTime(double t) {
  std::ostringstream out;
  out << t;
  return out.str();
}

}  // namespace

Script Script::Parse(std::string_view text, std::string_view name, std::string& error) {
  Script script;
  script.name_ = std::string(name);
  error.clear();
  int lineNo = 0;
  double previous = 0.0;
  while (!text.empty()) {
    ++lineNo;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // `text` moves past the line before any `continue`, so blank and comment lines still advance
    // the loop and the line count.
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    // The comment is cut before trimming, so an argument can never contain '#'.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;

    const auto fail = [&](const std::string& what) {
      error = Shown(script.name_, kShownPathLength) + ":" + std::to_string(lineNo) + ": " + what;
      return Script();
    };

    std::string_view rest = line;
    const std::string_view timeWord = NextWord(rest);
    ScriptEvent event;
    event.line = lineNo;
    // The finiteness test is needed because a NaN compares false with everything and would slip
    // past both the sign and the order checks.
    if (!DecimalText::Read(timeWord, event.time) || !std::isfinite(event.time) || event.time < 0.0)
      return fail("bad time " + Quoted(timeWord) + ": expected seconds, 0 or more");
    // Equal times pass, and such events keep their order in the file.
    if (event.time < previous)
      return fail("time " + Shown(timeWord) + " is before the previous event's " +
                  FormatTime(previous) + "; times must not decrease");
    if (rest.empty()) return fail("missing verb after the time");

    const std::string_view verbWord = NextWord(rest);
    const VerbSpec* spec = nullptr;
    if (verbWord == "focus" || verbWord == "ad") {
      std::string_view afterVerb = rest;
      const std::string_view second = NextWord(afterVerb);
      // A lone "focus" becomes "focus " with a trailing blank, which matches no row and so reaches
      // the message below.
      const std::string words = std::string(verbWord) + " " + std::string(second);
      for (const VerbSpec& v : kVerbs)
        if (v.words == words) spec = &v;
      if (!spec)
        return fail(verbWord == "focus" ? "'focus' must be followed by 'lost' or 'gained'"
                                        : "'ad' must be followed by 'finish', 'skip' or 'fail'");
      rest = afterVerb;
    } else {
      for (const VerbSpec& v : kVerbs)
        if (v.words == verbWord) spec = &v;
      if (!spec) return fail("unknown verb " + Quoted(verbWord));
    }

    // `rest` is everything after the verb, not one word, so control and file names may contain
    // spaces.
    if (spec->argument.empty() && !rest.empty())
      return fail(Quoted(spec->words) + " takes no argument, got " + Quoted(rest));
    if (!spec->argument.empty() && rest.empty())
      return fail(Quoted(spec->words) + " needs " + std::string(spec->argument));
    if (spec->verb == ScriptVerb::Clock) {
      if (!DecimalText::Read(rest, event.seconds) || !std::isfinite(event.seconds))
        return fail("bad clock move " + Quoted(rest) + ": expected seconds, such as -3600");
    }
    event.verb = spec->verb;
    event.argument = std::string(rest);
    previous = event.time;
    script.events_.push_back(std::move(event));
  }
  return script;
}

// `error` must be empty on entry: it is not cleared before reading, and any text in it after the
// read counts as a failure.
Script Script::Load(const std::filesystem::path& file, std::string& error) {
  const std::string shown = Quoted(file.string(), kShownPathLength);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read script " + shown + ": " + std::strerror(errno);
    return Script();
  }
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = "cannot read script " + shown + ": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = "cannot read script " + shown + ": it is a directory";
  } else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) {
    error = "cannot read script " + shown + ": not a file";
  } else {
    // Pipes and devices are read too (a script from process substitution); an endless one stops
    // at the limit.
    char buffer[1 << 14];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      // A signal can interrupt the read before any data arrives; that is retried, not reported.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = "cannot read script " + shown + ": " + std::strerror(errno);
        break;
      }
      if (got == 0) break;
      // Checked before appending, so `text` never grows past the limit; a file of exactly
      // kMaxFileSize bytes is still accepted.
      if (text.size() + static_cast<size_t>(got) > kMaxFileSize) {
        error = "cannot read script " + shown + ": larger than " +
                std::to_string(kMaxFileSize >> 20) + " MiB";
        break;
      }
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  if (!error.empty()) return Script();
  return Parse(text, file.string(), error);
}

std::string Script::UnknownControl(const ScriptEvent& event) const {
  return Shown(name_, kShownPathLength) + ":" + std::to_string(event.line) + ": no control named " +
         Quoted(event.argument) + " (--list-controls lists them)";
}

// Names must match exactly, including case. Events are checked in script order, so the earliest
// bad press is the one reported.
bool Script::CheckControls(const std::vector<std::string>& names, std::string& error) const {
  for (const ScriptEvent& e : events_)
    if (e.verb == ScriptVerb::Press &&
        std::find(names.begin(), names.end(), e.argument) == names.end()) {
      error = UnknownControl(e);
      return false;
    }
  return true;
}

bool Script::Presses() const {
  return std::any_of(events_.begin(), events_.end(),
                     [](const ScriptEvent& e) { return e.verb == ScriptVerb::Press; });
}

}  // namespace plk
