#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace plk::test {

// Records every hook into a shared log as "name:Hook".
struct Probe : Component {
  std::vector<std::string>* log;
  std::string name;
  Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Rec(const char* hook) { log->push_back(name + ":" + hook); }
  void Created() override { Rec("Created"); }
  void Enabled() override { Rec("Enabled"); }
  void Disabled() override { Rec("Disabled"); }
  void Started() override { Rec("Started"); }
  void EveryFrame() override { Rec("EveryFrame"); }
  void AfterFrame() override { Rec("AfterFrame"); }
};

// The entries of the log that end with `suffix` (one hook's calls).
inline std::vector<std::string> Only(const std::vector<std::string>& log,
                                     const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& s : log)
    if (s.size() >= suffix.size() &&
        s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(s);
  return out;
}

}  // namespace plk::test
