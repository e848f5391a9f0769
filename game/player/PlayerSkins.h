#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Template.h"
#include "platform/engine/TemplatePool.h"
#include "platform/store/PrefsStore.h"

namespace plk {

class Button;
class TextLabel;

// The equipped shape of the piece, kept in the store, and the piece itself: made from its template
// at load (again only when another shape is equipped), handed out at the start of every run above
// the third wall from the rear and again for a revive, and put away when it dies, so neither a
// run's start nor a revive builds anything.
class PlayerSkins final : public Component {
 public:
  // The sixteen shapes, by stored value; they also index the shop's ownership keys.
  enum class EquipedSkin {
    Circle = 0,
    Square = 1,
    Triangle = 2,
    Pentagon = 3,
    Arc = 4,
    Line = 5,
    Arrow = 6,
    Pie = 7,
    SemiCircle = 8,
    SemiEllipse = 9,
    Star = 10,
    Trapezium = 11,
    Heart = 12,
    Crescent = 13,
    Cross = 14,
    Kite = 15,
  };
  static constexpr int kSkinCount = 16;

  std::array<Template, kSkinCount> players;             // one piece template per shape, by value
  glm::vec3 playerInstantiateOffset{0.0f, 8.8f, 0.0f};  // first piece, relative to the start wall
  EquipedSkin equipedSkin = EquipedSkin::Circle;        // mirror of the stored choice
  Handle<SceneNode> equipSkinPanel;                     // notice shown when a shape is equipped
  Handle<SceneNode> purchaseSurePanel;                  // purchase confirmation (shop items)
  Handle<SceneNode> notEnoughDiamondPanel;              // notice: the diamonds do not suffice
  Handle<SceneNode> notEnoughLevelPanel;                // notice: the level is too low
  Handle<Button> sureYesButton;        // the confirmation's yes (shop items bind it)
  Handle<TextLabel> diamondsRequired;  // diamonds still missing (shop items fill it)
  bool executed = false;               // the run's first piece was spawned

  // At load: makes the equipped shape's piece.
  void Created() override;
  // Before the first frame: panels hidden; an unset or Circle choice is (re)equipped.
  void Started() override;
  // Every frame: spawns the run's first piece once the run has started; mirrors the choice.
  void EveryFrame() override;

  // Stores `skin` as the equipped shape and shows the notice.
  void EquipItem(EquipedSkin skin);
  // Forgets the choice: the next piece is a Circle.
  void ClearPlayerSkinData();
  // Hands out the equipped piece at `position`, starting a new life (one piece at a time: a
  // piece still out is taken back first); null when the stored shape has no template.
  SceneNode* InstantiateEquipedItem(const glm::vec3& position);
  // Takes back a dead piece this handed out; any other is destroyed.
  void PutAwayPiece(SceneNode& piece);
  // The stored shape's value (0, the circle, when unset or naming no shape).
  int GetEquipedItem() const;

 private:
  // Makes `skin`'s piece unless it is the one kept; true when a piece of `skin` is kept.
  bool KeepPiece(int skin);

  const PrefsStore::Key equipKey{"Equip"};
  std::optional<TemplatePool> keptPiece_;  // the equipped shape's one piece
  int keptSkin_ = -1;                      // the shape keptPiece_ was made of
};

}  // namespace plk
