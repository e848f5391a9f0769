/*
 * Checks the parser that turns a timed text script into a list of events. One test parses a script
 * using each verb form once and compares the events field by field with a table. Another feeds in
 * malformed scripts and checks both the message and that no events survive. The last goes through
 * real files in a temporary folder, so that the path handed to Load is seen to end up in the
 * messages. Errors come back through the string passed in, which is empty after a success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Script.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

TEST(Script, ParsesEveryVerbWithCommentsAndBlankLines) {
  const char* text =
      "# a run\n"
      "\n"
      "0 tap\n"
      "0.5   press   Play Button  # the menu's\r\n"
      "0.5\tback\n"
      "1 focus lost\n"
      "1.25 focus gained\n"
      "2 screenshot shots/shared img.png\n"
      "2 ad finish\n"
      "2 ad skip\n"
      "3 ad fail\n"
      "3 clock -86400.5\n"
      "   \t\n"
      "1e1 quit\n"
      "10 kill\n";
  std::string error;
  const Script script = Script::Parse(text, "run.txt", error);
  ASSERT_EQ(error, "");
  const struct {
    double time;
    ScriptVerb verb;
    const char* argument;
    int line;
  } expected[] = {
      {0, ScriptVerb::Tap, "", 3},
      {0.5, ScriptVerb::Press, "Play Button", 4},
      {0.5, ScriptVerb::Back, "", 5},
      {1, ScriptVerb::FocusLost, "", 6},
      {1.25, ScriptVerb::FocusGained, "", 7},
      {2, ScriptVerb::Screenshot, "shots/shared img.png", 8},
      {2, ScriptVerb::AdFinish, "", 9},
      {2, ScriptVerb::AdSkip, "", 10},
      {3, ScriptVerb::AdFail, "", 11},
      {3, ScriptVerb::Clock, "-86400.5", 12},
      {10, ScriptVerb::Quit, "", 14},
      {10, ScriptVerb::Kill, "", 15},
  };
  // Must stop the test on a mismatch, since the loop below indexes the events by the table's size.
  ASSERT_EQ(script.Events().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ScriptEvent& e = script.Events()[i];
    // Exact comparison works because times such as 0.5 and 1.25 have exact binary forms.
    EXPECT_EQ(e.time, expected[i].time);
    EXPECT_EQ(e.verb, expected[i].verb);
    EXPECT_EQ(e.argument, expected[i].argument);
    EXPECT_EQ(e.line, expected[i].line);
  }
  EXPECT_EQ(script.Name(), "run.txt");
  // Index 9 is the clock event, whose argument is kept as text and also converted to a number.
  EXPECT_EQ(script.Events()[9].seconds, -86400.5);
}

TEST(Script, EachBadLineIsReportedWithItsNumber) {
  const struct {
    const char* text;
    const char* message;  // the whole message must start with this
  } cases[] = {
      {"0 tap\n1 jump\n", "s.txt:2: unknown verb 'jump'"},
      {"1 Tap\n", "s.txt:1: unknown verb 'Tap'"},
      {"# c\n\n0 tap\nabc tap\n", "s.txt:4: bad time 'abc'"},
      {"1tap\n", "s.txt:1: bad time '1tap'"},
      {"-1 tap\n", "s.txt:1: bad time '-1'"},
      {"nan tap\n", "s.txt:1: bad time 'nan'"},
      {"inf tap\n", "s.txt:1: bad time 'inf'"},
      {"1e999 tap\n", "s.txt:1: bad time '1e999'"},
      {"2 tap\n2 tap\n1.5 back\n", "s.txt:3: time 1.5 is before the previous event's 2"},
      {"1\n", "s.txt:1: missing verb"},
      {"1 press\n", "s.txt:1: 'press' needs a control name"},
      {"1 press # Play\n", "s.txt:1: 'press' needs a control name"},
      {"1 screenshot\n", "s.txt:1: 'screenshot' needs a file name"},
      {"1 tap now\n", "s.txt:1: 'tap' takes no argument, got 'now'"},
      {"1 quit 0\n", "s.txt:1: 'quit' takes no argument"},
      {"1 focus\n", "s.txt:1: 'focus' must be followed by 'lost' or 'gained'"},
      {"1 focus regained\n", "s.txt:1: 'focus' must be followed by 'lost' or 'gained'"},
      {"1 focus lost twice\n", "s.txt:1: 'focus lost' takes no argument"},
      {"1 ad win\n", "s.txt:1: 'ad' must be followed by 'finish', 'skip' or 'fail'"},
      {"1 ad\n", "s.txt:1: 'ad' must be followed by"},
      {"1 clock\n", "s.txt:1: 'clock' needs a number of seconds"},
      {"1 clock soon\n", "s.txt:1: bad clock move 'soon'"},
      {"1 clock 5s\n", "s.txt:1: bad clock move '5s'"},
      {"1 clock 1 2\n", "s.txt:1: bad clock move '1 2'"},
      {"1 clock inf\n", "s.txt:1: bad clock move 'inf'"},
      {"1 clock nan\n", "s.txt:1: bad clock move 'nan'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const Script script = Script::Parse(c.text, "s.txt", error);
    EXPECT_TRUE(error.starts_with(c.message)) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Events read before the bad line are dropped too: "0 tap" followed by "1 jump" yields an
    // empty script, not one tap.
    EXPECT_TRUE(script.Empty());
  }
}

TEST(Script, LoadReadsTheFileAndNamesItInMessages) {
  using testing_support::WriteText;
  testing_support::TempDir dir;
  WriteText(dir / "good.txt", "0 tap\n0.5 quit\n");
  WriteText(dir / "bad.txt", "0 tap\n0.5 jump\n");
  std::string error;
  EXPECT_EQ(Script::Load(dir / "good.txt", error).Events().size(), 2u);
  EXPECT_EQ(error, "");

  Script::Load(dir / "bad.txt", error);
  EXPECT_EQ(error, (dir / "bad.txt").string() + ":2: unknown verb 'jump'");

  // The string still holds the message about bad.txt here, so finding the new name shows that a
  // failed open replaces it.
  Script::Load(dir / "missing.txt", error);
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace plk
