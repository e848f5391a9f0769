#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/DecimalText.h"

namespace plk {
namespace {

constexpr std::string_view kSpace = " \t\r";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Splits off the first word of `rest`, leaving the remainder (trimmed) in `rest`.
std::string_view NextWord(std::string_view& rest) {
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

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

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
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;

    const auto fail = [&](const std::string& what) {
      error = script.name_ + ":" + std::to_string(lineNo) + ": " + what;
      return Script();
    };

    std::string_view rest = line;
    const std::string_view timeWord = NextWord(rest);
    ScriptEvent event;
    event.line = lineNo;
    if (!DecimalText::Read(timeWord, event.time) || !std::isfinite(event.time) || event.time < 0.0)
      return fail("bad time " + Quoted(timeWord) + ": expected seconds, 0 or more");
    if (event.time < previous)
      return fail("time " + std::string(timeWord) + " is before the previous event's " +
                  FormatTime(previous) + "; times must not decrease");
    if (rest.empty()) return fail("missing verb after the time");

    const std::string_view verbWord = NextWord(rest);
    const VerbSpec* spec = nullptr;
    if (verbWord == "focus" || verbWord == "ad") {
      std::string_view afterVerb = rest;
      const std::string_view second = NextWord(afterVerb);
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

Script Script::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read script " + Quoted(file.string()) + ": " + std::strerror(errno);
    return Script();
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = "cannot read script " + Quoted(file.string());
    return Script();
  }
  return Parse(text, file.string(), error);
}

}  // namespace plk
