#include "platform/services/SystemHandler.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cassert>
#include <cstring>
#include <utility>

extern char** environ;

namespace plk {

SystemHandler::SystemHandler(std::string program) : program_(std::move(program)) {}

SystemHandler::~SystemHandler() { Reap(); }

bool SystemHandler::Open(const std::string& target, std::string& error) {
  assert(!target.empty() && target.front() != '-' && "a target is never taken for an option");
  Reap();
  char* argv[] = {program_.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    error = "cannot start " + program_ + ": " + std::strerror(rc);
    return false;
  }
  children_.push_back(pid);
  return true;
}

void SystemHandler::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done != 0;  // finished, or not ours to wait for any more
  });
}

}  // namespace plk
