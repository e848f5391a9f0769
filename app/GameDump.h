#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace plk {

class Scene;
class StateDump;
struct GameSystems;

// Adds the game's fields to the state dump: gameState, hits, hitsIn1Run,
// diamondsCollectedInOneRun, player (null, or its x, y and whether it clings to a wall),
// activeControls, controls (name -> [x, y, w, h], the on-screen pixels of every pressable control
// and active label, from the screen's top-left), labels (name -> text of every active label),
// textPixels (name -> the pixel size its text is set in), textSizes (name -> [w, h], the pixels
// of its text as drawn), soundsPlayed (clip -> plays), vibrations,
// ads (each video shown: kind, network, result; "Playing" while it still plays), and the platform
// services' notifications (every one kept: title, text, fireTime in ticks, channel, delivered),
// shares (subject, text, image path), openedLinks and leaderboard (every score of the local table
// in rank order). Each reads the scene as it is when the dump is written.
void AddGameFields(StateDump& dump, Scene& scene, const GameSystems& systems);

// One rectangle of the dump's controls: x and y of its top-left corner from the screen's
// top-left, width and height, in pixels.
struct ScreenRectOf {
  std::string name;
  glm::vec4 rect;
};
// The rectangles of the dump's controls as they are now, in its order.
void ControlRects(Scene& scene, std::vector<ScreenRectOf>& out);

}  // namespace plk
