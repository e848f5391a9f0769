#pragma once
#include <glm/vec4.hpp>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Template.h"
#include "platform/render/PieceShapes.h"

namespace plk {

class PlayerSkins;
class SoundBank;
class Scene;
class TouchInput;

// Physics layer of the piece; the course's rays and queries never test it.
constexpr int kPieceLayer = 9;

// The piece side of the scene: the one Player Parent, the skins with their sixteen piece
// templates, and the finger-down listener wired to the piece.
struct PieceRefs {
  Handle<SceneNode> playerParent;
  Handle<PlayerSkins> skins;  // its panels are the menu's to wire
  Handle<TouchInput> touch;   // presses on active controls are not course presses
};

PieceRefs BuildPieces(Scene& scene, const SoundBank& sounds);

// Warm yellow: the brightest thing on screen, against the dark sky and the pale walls; the shop
// draws its shapes in it too.
constexpr glm::vec4 kPieceColor{1.0f, 0.84f, 0.18f, 1.0f};

// The template of the piece of one shape (what PlayerSkins spawns for it).
Template PieceTemplate(PieceShape shape, const SoundBank& sounds);

}  // namespace plk
