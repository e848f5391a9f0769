#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>

#include "app/Bot.h"
#include "app/GameSystems.h"
#include "app/Options.h"
#include "app/RouterInput.h"
#include "app/Runtime.h"
#include "app/Script.h"

namespace plk {

// One run of the game: the runner, the systems on its scene, the scripted hands and the bot,
// wired together. Made after the window (if any) and destroyed before it.
class GameRun {
 public:
  GameRun(const Options& options, Script script, std::ostream& err, GameBackends backends,
          glm::ivec2 screenSize);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Where the platform services keep their data, and how they start. Opening links, images and
  // notifications is the window's alone.
  static GameBackends ServiceBackends(const Options& options);
  // A seed of its own for each launch that does not ask for one.
  static uint64_t FreshSeed();

  Runtime& GetRuntime() { return runtime_; }
  const GameSystems& Systems() const { return systems_; }

  // One frame; a quit the game asked for (the back key in the menu) ends the run at the next.
  Runtime::Status Step(double dt);

  // The exit status once the run has ended.
  int Finish(std::ostream& err);

 private:
  Runtime runtime_;
  GameSystems systems_;
  RouterInput hands_;
  std::optional<Bot> bot_;
  std::optional<uint64_t> runsToPlay_;  // --runs
  uint64_t runsEnded_ = 0;              // runs that have reached game over
  bool runWasOver_ = false;             // the run was over at the last frame's end
};

}  // namespace plk
