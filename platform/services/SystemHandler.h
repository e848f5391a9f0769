#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace plk {

// Opens a link or a file with the system's handler (xdg-open on the desktop). The program is
// started directly with its arguments as a list, never through a shell, so nothing in a link or
// a path is ever read as a command. It runs on its own; finished ones are reaped at the next
// Open and when the handler goes.
class SystemHandler {
 public:
  explicit SystemHandler(std::string program = "xdg-open");
  ~SystemHandler();
  SystemHandler(const SystemHandler&) = delete;
  SystemHandler& operator=(const SystemHandler&) = delete;

  // Starts `program target`. `target` must not begin with '-', which the program would read as
  // an option. False with `error` set when the program could not be started.
  bool Open(const std::string& target, std::string& error);

 private:
  void Reap();

  std::string program_;          // looked up on PATH
  std::vector<pid_t> children_;  // started and not yet reaped
};

}  // namespace plk
