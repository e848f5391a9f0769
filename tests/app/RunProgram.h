#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace plk::testing_support {

struct Outcome {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs the built program with its output captured in `dir`, in `environment`.
inline Outcome RunPlinkoraIn(char** environment, const std::vector<std::string>& args,
                             const TempDir& dir) {
  const std::string binary = PLK_BINARY_DIR "/app/plinkora";
  const std::filesystem::path out = dir / "stdout.txt";
  const std::filesystem::path err = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // These pointers borrow from `binary` and `args`, which outlive the spawn call; the list must
  // end in a null pointer.
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  Outcome run;
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.err = "could not start " + binary;
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and reports -1, the same status as one that never
  // started.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

inline Outcome RunPlinkora(const std::vector<std::string>& args, const TempDir& dir) {
  return RunPlinkoraIn(environ, args, dir);
}

// The same with the variables named in `unset` taken out of the environment.
inline Outcome RunPlinkoraWithout(const std::vector<std::string>& unset,
                                  const std::vector<std::string>& args, const TempDir& dir) {
  std::vector<char*> environment;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool kept = true;
    // The added '=' makes the whole name match: unsetting "HOME" leaves "HOMEPAGE=x" in place.
    for (const std::string& name : unset)
      if (entry.starts_with(name + "=")) kept = false;
    if (kept) environment.push_back(*e);
  }
  environment.push_back(nullptr);
  return RunPlinkoraIn(environment.data(), args, dir);
}

// Runs `sql` on the database `file`, as an earlier run or another program would have left it.
inline bool ExecSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  const bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

}  // namespace plk::testing_support
