/*
 * Runs the game program from start to exit and judges it by its exit status, its output streams,
 * the JSON state dump and the SQLite files it leaves in the data folder. A good run ends with
 * status 0, a window run without a display with 1 and a bad command line with 2. Tests that start
 * the program work in a TempDir of their own; where several runs share a data folder, what one run
 * stored is there for the next. Some tests write rows into a store between runs, so an earlier run
 * must have created its tables. Help and version are checked by calling Program::Main directly
 * with string streams.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/store/PrefsStore.h"
#include "tests/app/RunProgram.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::ExecSql;
using testing_support::Outcome;
using testing_support::ReadText;
using testing_support::RunPlinkora;
using testing_support::RunPlinkoraWithout;
using testing_support::TempDir;
using testing_support::WriteText;

// Returns the CREATE statements of a database joined by semicolons, or an empty string if the file
// cannot be read or has no tables; group_concat over no rows is NULL, which the null check below
// catches.
std::string Schema(const fs::path& file) {
  sqlite3* db = nullptr;
  // Opened read-only so that the check cannot create a missing file itself. The result is not
  // tested here, because a failed open shows up as a failed prepare.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string sql;
  if (sqlite3_prepare_v2(db, "SELECT group_concat(sql, ';') FROM sqlite_master;", -1, &stmt,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // The column text belongs to the statement, so it has been copied into sql before this. The
  // statement must go before the connection, or sqlite3_close would refuse with SQLITE_BUSY;
  // finalizing a null statement does nothing.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return sql;
}

TEST(Program, HeadlessRunWritesTheStateDumpAndCreatesTheStore) {
  TempDir dir;
  const fs::path data = dir / "data";
  const fs::path dump = dir / "out.json";
  const Outcome run =
      RunPlinkora({"--headless", "--frames", "120", "--data-dir", data, "--dump-state", dump}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string json = ReadText(dump);
  // The comma ends the number: without it, a frame count of 1200 would match too.
  EXPECT_NE(json.find("\"frame\": 120,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"timeScale\": 1,"), std::string::npos) << json;
  // The game's scene ran: its first load is counted in the store.
  EXPECT_NE(json.find("\"TotalTimesGamePlayed\": 1"), std::string::npos) << json;
  // The whole schema is compared, so any further table or index with its own SQL in this file
  // would fail the test as well.
  EXPECT_EQ(Schema(data / "prefs.sqlite3"),
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
}

TEST(Program, RunsStopAfterTheirSecondsOrAtTheScriptsQuit) {
  TempDir dir;
  WriteText(dir / "quit.txt", "# stop half a second in\n0.5 quit\n");
  // Three ways to stop. 2 s in steps of 0.05 s is 40 frames. The script's quit at 0.5 s comes at
  // frame 30, which is 60 frames a second when no --dt is given. With a limit of 10 frames as
  // well, whichever comes first ends the run, here the limit.
  const struct {
    std::vector<std::string> args;
    const char* frame;
  } cases[] = {
      {{"--seconds", "2", "--dt", "0.05"}, "\"frame\": 40,"},
      {{"--script", dir / "quit.txt"}, "\"frame\": 30,"},
      {{"--script", dir / "quit.txt", "--frames", "10"}, "\"frame\": 10,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // All rows write to the same dump file, so each run must replace the dump of the one before
    // for its own frame number to be found.
    std::vector<std::string> args = {"--headless", "--data-dir", dir / "data", "--dump-state",
                                     dir / "out.json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = RunPlinkora(args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string json = ReadText(dir / "out.json");
    EXPECT_NE(json.find(c.frame), std::string::npos) << json;
  }
}

TEST(Program, BadCommandLinesExitWithStatus2AndOneLineBeforeTouchingTheStore) {
  TempDir dir;
  WriteText(dir / "bad.txt", "0 tap\n# fine so far\n1.5 jump\n2 quit\n");
  WriteText(dir / "backwards.txt", "1 tap\n0.5 tap\n");
  // Found only by building the scene, which must not open the store.
  WriteText(dir / "misspelt.txt", "0 tap\n0.5 press PlayButon\n");
  // One line of a megabyte with an escape character in it. The message must show that character as
  // \x1b and cut the verb after 80 characters: the escape sequence has 5, followed by 75 of the
  // 'y'.
  WriteText(dir / "binary.txt", "0 \x1b[31m" + std::string(1 << 20, 'y') + "\n");
  // The screenshot is due only at 0.5 s, but its missing folder must be found before the run
  // starts.
  WriteText(dir / "shot.txt", "0.5 screenshot " + (dir / "no-folder" / "a.png").string() + "\n");
  fs::create_directory(dir / "folder");
  // Every message is compared in full. Two rows need a closer look: --seconds fails only because
  // the common arguments below already hold --frames, and 1e-300 is greater than zero yet below
  // the smallest frame time of 0.0001.
  const struct {
    std::vector<std::string> args;
    std::string line;  // the whole of stderr
  } cases[] = {
      {{"--no-such-option"}, "plinkora: unknown option '--no-such-option' (see --help)\n"},
      {{"--dt", "0"},
       "plinkora: bad value '0' for --dt: expected a frame time in seconds, from 0.0001 to 1\n"},
      {{"--seconds", "1"},
       "plinkora: options '--frames' and '--seconds' cannot be used together\n"},
      {{"--script", dir / "bad.txt"},
       "plinkora: " + (dir / "bad.txt").string() + ":3: unknown verb 'jump'\n"},
      {{"--script", dir / "backwards.txt"},
       "plinkora: " + (dir / "backwards.txt").string() +
           ":2: time 0.5 is before the previous event's 1; times must not decrease\n"},
      {{"--script", dir / "misspelt.txt"},
       "plinkora: " + (dir / "misspelt.txt").string() +
           ":2: no control named 'PlayButon' (--list-controls lists them)\n"},
      {{"--script", dir / "folder"},
       "plinkora: cannot read script '" + (dir / "folder").string() + "': it is a directory\n"},
      {{"--script", dir / "binary.txt"},
       "plinkora: " + (dir / "binary.txt").string() + ":1: unknown verb '\\x1b[31m" +
           std::string(75, 'y') + "...'\n"},
      {{"--dt", "1e-300"},
       "plinkora: bad value '1e-300' for --dt: expected a frame time in seconds, from 0.0001 to "
       "1\n"},
      {{"--dump-state", dir / "folder"},
       "plinkora: cannot write '" + (dir / "folder").string() + "': it is a directory\n"},
      {{"--script", dir / "shot.txt"},
       "plinkora: " + (dir / "shot.txt").string() + ":1: cannot write '" +
           (dir / "no-folder" / "a.png").string() + "': its folder does not exist\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"--headless",    "--frames",   "5",
                                     "--data-dir",    dir / "data", "--dump-state",
                                     dir / "out.json"};
    // The row's arguments go last, so in the row with its own --dump-state the later path has to
    // be the one that counts.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = RunPlinkora(args, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "");
    // A refused command line must leave no trace, so everything that can be checked has to be
    // checked before the store is opened, which would create this folder.
    EXPECT_FALSE(fs::exists(dir / "data")) << "the data folder was touched";
    EXPECT_FALSE(fs::exists(dir / "out.json"));
  }
}

TEST(Program, TheDumpReplacesAFileWholeAndWritesThroughLinksAndFifosWithoutReplacingThem) {
  TempDir dir;
  WriteText(dir / "old.json", "an older dump");
  WriteText(dir / "target.json", "");
  // Link targets are relative to the folder of the link. The first link points to an existing
  // file, the second to one that the run has to create.
  fs::create_symlink("target.json", dir / "link.json");
  fs::create_symlink("created.json", dir / "dangling.json");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The FIFO's reading end, open before the run so the program's write finds a reader; the dump
  // waits in the pipe's buffer until it is read.
  const int fifo = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  // O_NONBLOCK makes the open return at once; a blocking one would wait here for a writer that is
  // only started further down.
  ASSERT_GE(fifo, 0);
  for (const char* name : {"old.json", "link.json", "dangling.json", "fifo"}) {
    SCOPED_TRACE(name);
    const Outcome run = RunPlinkora(
        {"--headless", "--frames", "3", "--data-dir", dir / "data", "--dump-state", dir / name},
        dir);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  std::string fromFifo(1 << 16, '\0');
  // One read is enough, because the program has exited by now and its whole output sits in the
  // pipe. The buffer of 65536 bytes is as large as a pipe's usual capacity on Linux.
  const ssize_t got = ::read(fifo, fromFifo.data(), fromFifo.size());
  ::close(fifo);
  // read gives -1 on failure; cast straight to size_t, that would be an enormous length.
  fromFifo.resize(got > 0 ? static_cast<size_t>(got) : 0);
  EXPECT_NE(fromFifo.find("\"frame\": 3,"), std::string::npos) << fromFifo;
  // The two links are checked through their targets: the dump must have arrived in target.json and
  // in the newly made created.json.
  for (const char* name : {"old.json", "target.json", "created.json"})
    EXPECT_NE(ReadText(dir / name).find("\"frame\": 3,"), std::string::npos) << name;
  // Renaming a finished temporary file over the path would suit old.json but would turn these
  // links and the FIFO into plain files, so the program has to treat them differently.
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  // Nothing half-written is left beside them.
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

TEST(Program, StoredCountersOutsideTheirRangeReadAsTheNearestValue) {
  TempDir dir;
  const fs::path data = dir / "data";
  // This run is only there to create the store and its prefs table, without which the INSERT below
  // would fail.
  ASSERT_EQ(RunPlinkora({"--headless", "--frames", "1", "--data-dir", data}, dir).status, 0);
  // Both values lie below their range, so each should read as its lowest value, 0.
  ASSERT_TRUE(ExecSql(data / "prefs.sqlite3",
                      "INSERT OR REPLACE INTO prefs VALUES ('Level', -3), ('Diamond', -10);"));
  const Outcome run = RunPlinkora(
      {"--headless", "--frames", "30", "--data-dir", data, "--dump-state", dir / "out.json"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string json = ReadText(dir / "out.json");
  // A level read as 0 is a fresh start: the first level is set again.
  EXPECT_NE(json.find("\"MenuLevelText\": \"5\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"MenuDiamondsText\": \"0\""), std::string::npos) << json;
}

TEST(Program, WithoutADisplayAWindowRunSaysSoAndLeavesTheStoreAlone) {
  TempDir dir;
  // SDL_VIDEODRIVER is removed too, since it could select a driver that needs no display, and the
  // run would then succeed.
  const Outcome run = RunPlinkoraWithout({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                                         {"--frames", "5", "--data-dir", dir / "data"}, dir);
  // The command line itself is good, so the status is 1 and not the 2 of a usage error.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "plinkora: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
            "--headless runs without one\n");
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST(Program, AWindowRunKeepsItsProgressAndServicesInTheDataFolder) {
  const char* display = std::getenv("DISPLAY");
  // Only DISPLAY is looked at, so a session that has just WAYLAND_DISPLAY set skips the test as
  // well.
  if (!display || !*display) GTEST_SKIP() << "no display (the test script runs under xvfb-run)";
  TempDir dir;
  const fs::path data = dir / "data";
  const fs::path dump = dir / "out.json";
  // The lambda returns a value, so it can use EXPECT but not ASSERT, which needs a function
  // returning void. After a failed run it still returns whatever the dump holds.
  const auto launch = [&] {
    const Outcome run =
        RunPlinkora({"--frames", "30", "--data-dir", data, "--dump-state", dump}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadText(dump);
  };
  launch();
  // A counter spoilt between launches reads in its range at the next.
  ASSERT_TRUE(
      ExecSql(data / "prefs.sqlite3", "INSERT OR REPLACE INTO prefs VALUES ('Diamond', -10);"));
  const std::string json = launch();
  // The first launch counted 1 and this one 2, which shows that the count outlived the first
  // process.
  EXPECT_NE(json.find("\"TotalTimesGamePlayed\": 2"), std::string::npos) << json;
  EXPECT_NE(json.find("\"MenuDiamondsText\": \"0\""), std::string::npos) << json;
  EXPECT_NE(Schema(data / "services.sqlite3").find("CREATE TABLE scores"), std::string::npos);
}

TEST(Program, HelpAndVersionPrintToStdout) {
  // Like the parser, Main takes its arguments without a program name. The streams are made anew
  // for each call, so out and err hold the text of the latest call only.
  const auto main = [](std::vector<const char*> args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int status = Program::Main(args, o, e);
    out = o.str();
    err = e.str();
    return status;
  };
  std::string out, err;
  EXPECT_EQ(main({"--help"}, out, err), 0);
  EXPECT_TRUE(out.starts_with("Usage: plinkora [options]\n")) << out;
  // The help must name the keys of the window as well as the options.
  for (const char* option :
       {"--size", "--dump-state", "--list-controls", "--ads", "--script", "Space", "Escape", "F11"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
  EXPECT_EQ(err, "");

  EXPECT_EQ(main({"--version"}, out, err), 0);
  // The prefix has 9 characters and the newline is one more, so a size above 10 means that at
  // least one character of version text stands between them.
  EXPECT_TRUE(out.starts_with("plinkora ") && out.ends_with("\n") && out.size() > 10) << out;
  EXPECT_EQ(err, "");

  // Errors come before help.
  EXPECT_EQ(main({"--help", "--no-such-option"}, out, err), 2);
  EXPECT_EQ(out, "");
}

TEST(Program, ServicesKeepTheirOwnStoreAndANotificationFiresWhenTheMovedClockReachesIt) {
  TempDir dir;
  const fs::path data = dir / "data";
  const fs::path dump = dir / "out.json";
  // Creates the services store with its notifications table, so that the row below can be
  // inserted.
  ASSERT_EQ(RunPlinkora({"--headless", "--frames", "1", "--data-dir", data}, dir).status, 0);
  // A gift reminder due an hour after the clock's start, as an earlier run would have left it.
  ASSERT_TRUE(ExecSql(data / "services.sqlite3",
                      "INSERT INTO notifications (channel, title, text, small_icon, large_icon, "
                      "fire_time) VALUES ('channel_id', 'Free Gift Ready', 'Come and Play!', "
                      "'icon_1', 'icon_0', 638000036000000000);"));
  // The run lasts 60 frames, one second. Moving the clock on by 3600 s halfway puts it past the
  // reminder's time, with half a second of frames left in which to deliver it.
  WriteText(dir / "later.txt", "0.5 clock 3600\n");

  // Without the script the clock moves on by only about a second of the hour. The fire time lies
  // 36,000,000,000 ticks after the start, and 3600 s for that makes a tick 100 ns.
  const struct {
    std::vector<std::string> extra;
    const char* delivered;
  } cases[] = {
      {{}, "\"delivered\": false"},
      {{"--script", (dir / "later.txt").string()}, "\"delivered\": true"},
  };
  // Both runs use the same stored row. The first leaves it undelivered, so the second starts from
  // the same state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delivered);
    std::vector<std::string> args = {"--headless",         "--frames",     "60",
                                     "--data-dir",         data,           "--clock",
                                     "638000000000000000", "--dump-state", dump};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome run = RunPlinkora(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string json = ReadText(dump);
    EXPECT_NE(json.find("\"title\": \"Free Gift Ready\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"fireTime\": 638000036000000000"), std::string::npos) << json;
    EXPECT_NE(json.find(c.delivered), std::string::npos) << json;
    for (const char* empty : {"\"shares\": []", "\"openedLinks\": []", "\"leaderboard\": []"})
      EXPECT_NE(json.find(empty), std::string::npos) << empty;
  }
  // The progress store holds only the progress.
  EXPECT_EQ(Schema(data / "prefs.sqlite3"),
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
}

// A services store filled with noise is moved aside with one line and started afresh: the run's
// score reaches the fresh file, and the next launch still has it.
TEST(Program, ADamagedServicesStoreIsRebuiltAndTheNextLaunchKeepsItsScores) {
  TempDir dir;
  const fs::path data = dir / "data";
  {
    // The inner block ends the store's life before the program opens the same data folder.
    PrefsStore store(data);
    store.SetInt("TotalTimesGamePlayed", 3);
    store.SetInt("CanPlay", 1);
  }
  std::string noise(8192, '\0');
  // The bytes depend only on their position, so each run of the test gets the same noise. The
  // first is 0, so the file cannot begin with the header text of an SQLite database.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 2654435761u >> 13);
  WriteText(data / "services.sqlite3", noise);
  // Quick taps throw the piece out of the view; with no videos the run ends at once.
  WriteText(dir / "run.txt", "0.5 press PlayButton\n2.0 tap\n2.25 tap\n2.5 tap\n2.75 tap\n");
  const fs::path dump = dir / "out.json";
  // The last tap is at 2.75 s, so a run of 6 s leaves more than three seconds for the piece to
  // fall and the score to be stored.
  const Outcome run = RunPlinkora({"--headless", "--ads", "none", "--seconds", "6", "--data-dir",
                                   data, "--script", dir / "run.txt", "--dump-state", dump},
                                  dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("services store"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("was damaged"), std::string::npos) << run.err;
  const std::string over = ReadText(dump);
  // The rest of the test needs a finished run, because without one there might be no score to look
  // for.
  ASSERT_NE(over.find("\"gameState\": \"Over\""), std::string::npos) << over;
  const size_t board = over.find("\"leaderboard\": [");
  ASSERT_NE(board, std::string::npos) << over;
  // Takes everything from the leaderboard to the end of the dump. The check for npos has to come
  // first, as substr throws when it starts past the end.
  const std::string scores = over.substr(board);
  EXPECT_NE(scores.find("\"score\""), std::string::npos) << scores;

  const Outcome next =
      RunPlinkora({"--headless", "--frames", "1", "--data-dir", data, "--dump-state", dump}, dir);
  ASSERT_EQ(next.status, 0) << next.err;
  // The rebuild happens once: the fresh file must open without a word at the next launch.
  EXPECT_EQ(next.err.find("services store"), std::string::npos) << next.err;
  const std::string later = ReadText(dump);
  // The tail of the dump is compared whole, so the entries must match exactly in content and
  // order, as must whatever follows them in the dump.
  EXPECT_EQ(later.substr(later.find("\"leaderboard\": [")), scores) << scores;
}

}  // namespace
}  // namespace plk
