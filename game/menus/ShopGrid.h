#pragma once
#include <array>
#include <glm/vec2.hpp>

#include "game/player/PlayerSkins.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Image;
class Item;
class SceneNode;
class TextLabel;

// Lays the shop's cards out for the screen it is on, with the equip note under them: four
// columns of four on a portrait screen, eight columns of two on a wide one, whichever lets the
// cards be larger, the whole held in the room under the shop's header. A card's picture grows
// with the card; its text grows too, and on a screen so short that the text is set at the
// smallest size a label takes, the card makes room for that size rather than letting it spill.
// Laid out at Started and again whenever the canvas changes size or scale.
class ShopGrid final : public Component {
 public:
  struct Card {
    Handle<Item> item;  // shows its state again once its card is resized
    Handle<Image> plate;
    Handle<Image> picture;
    Handle<Image> priceIcon;
    Handle<TextLabel> name;
    Handle<TextLabel> state;
  };
  std::array<Card, PlayerSkins::kSkinCount> cards;  // reading order: left to right, then down
  Handle<SceneNode> note;                           // the equip note's node
  Handle<TextLabel> noteText;

  void Started() override { Apply(); }
  void EveryFrame() override;

  // Lays everything out now for the canvas above this node.
  void Apply();

  int Columns() const { return columns_; }
  // The cards' size against a phone's: 1 on a phone in portrait.
  float Scale() const { return scale_; }

 private:
  glm::vec2 laidOutSize_{0.0f, 0.0f};  // the canvas's size in units when last laid out
  float laidOutPerUnit_ = 0.0f;        // and its pixels per unit
  int columns_ = 4;
  float scale_ = 1.0f;
};

}  // namespace plk
