#include "platform/services/SystemHandler.h"

#include <cassert>
#include <cstring>
#include <utility>

#ifdef __EMSCRIPTEN__
#include "platform/services/DesktopLinks.h"
#include "platform/web/WebPage.h"
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace plk {

SystemHandler::SystemHandler(std::string program) : program_(std::move(program)) {}

SystemHandler::~SystemHandler() { Reap(); }

#ifdef __EMSCRIPTEN__
// In the browser the page is the system's handler: links open in a new tab, files (the shared
// image) go to the page's share sheet. Nothing is started, so there is nothing to reap.
bool SystemHandler::Open(const std::string& target, std::string& error) {
  assert(!target.empty() && target.front() != '-' && "a target is never taken for an option");
  if (DesktopLinks::IsWebLink(target)) {
    WebPage::OpenInNewTab(target);
    return true;
  }
  if (!WebPage::OfferFile(target)) {
    error = "cannot read " + target;
    return false;
  }
  return true;
}

void SystemHandler::Reap() {}
#else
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
#endif

}  // namespace plk
