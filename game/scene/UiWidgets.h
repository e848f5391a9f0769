#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/ui/FontStyle.h"
#include "platform/ui/Icons.h"

namespace plk {

class Button;
class Canvas;
class Image;
class Scene;
class SceneNode;
class TextLabel;

// The interface's colours, shared by the menu and the run's read-outs: white text on the dusky
// course; one warm accent for what the player should look at (the play control, the pop-up, the
// restart control) and the cyan of the diamond icon for diamonds.
namespace ui_color {
constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSoftText{0.78f, 0.82f, 0.92f, 1.0f};
constexpr glm::vec4 kAccent{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 kDiamond{0.35f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 kDarkText{0.1f, 0.11f, 0.18f, 1.0f};
// Panels: opaque navy, so no wall shows through the text over the course.
constexpr glm::vec4 kPanel{0.08f, 0.1f, 0.18f, 1.0f};
// Behind a modal panel: dims the course and takes the presses meant for it.
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
}  // namespace ui_color

// Modal cards: wide enough for large type, with a wide close control at the foot.
constexpr glm::vec2 kCardSize{860.0f, 900.0f};
constexpr glm::vec2 kCloseSize{420.0f, 150.0f};

// Small makers for the menu and run interfaces. Positions and sizes are canvas units (pixels of
// the 1080 x 2340 reference screen), relative to the parent node.

// Points of the canvas for anchors, 0..1 from its bottom-left corner.
namespace ui_anchor {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kLeft{0.0f, 0.5f};
constexpr glm::vec2 kRight{1.0f, 0.5f};
}  // namespace ui_anchor

// A canvas on the main camera; higher sorting orders draw on top and take presses first. It
// scales so the whole reference screen fits, whatever the screen's shape.
Canvas& AddCanvas(Scene& scene, std::string_view name, int sortingOrder);

// Holds `node` at `offset` canvas units from the canvas point `anchor`, its parent resting at the
// canvas point `parentAnchor`, and places it there now.
void Anchor(SceneNode& node, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 parentAnchor = ui_anchor::kCentre);

// An empty node that only groups and places its children.
SceneNode& AddGroup(Scene& scene, SceneNode& parent, std::string_view name, glm::vec2 position);

// A rounded panel (sliced, so its corners keep their radius at any size).
Image& AddPanel(Scene& scene, SceneNode& parent, std::string_view name, glm::vec2 position,
                glm::vec2 size, const glm::vec4& color);

// A plain colour over the whole screen, sized with the canvas so no edge shows in any shape. It
// takes the presses that land on it unless told otherwise.
Image& AddCover(Scene& scene, SceneNode& parent, std::string_view name, const glm::vec4& color,
                bool takesPresses = true);

// A picture from the icon atlas, tinted by `color`.
Image& AddIcon(Scene& scene, SceneNode& parent, std::string_view name, Icon icon,
               glm::vec2 position, float size, const glm::vec4& color);

TextLabel& AddLabel(Scene& scene, SceneNode& parent, std::string_view name, glm::vec2 position,
                    glm::vec2 size, std::string_view text, float fontSize, const glm::vec4& color,
                    FontStyle style = FontStyle::Regular);

// A pressable control: an image (the icon's, or a rounded plate when `icon` is RoundedRect) whose
// node name is the control's name. `onClick` is its scene binding.
Button& AddButton(Scene& scene, SceneNode& parent, std::string_view name, Icon icon,
                  glm::vec2 position, glm::vec2 size, const glm::vec4& color,
                  std::function<void()> onClick);

// The root of a modal panel, held at the screen's centre (`parentAnchor` is where `parent` rests
// on the canvas). Its first child, `<name>Scrim`, dims the whole screen and takes the presses meant
// for what is behind it; it keeps covering the screen however the panel is scaled, so a pulse
// breathes the card alone. The panel's card and controls go on top of it.
SceneNode& AddModalPanel(Scene& scene, SceneNode& parent, std::string_view name,
                         glm::vec2 parentAnchor = ui_anchor::kCentre);

// A modal panel over `canvas` with a card (see ModalCard) holding a title and a body text.
SceneNode& AddModal(Scene& scene, SceneNode& canvas, const char* name, const char* title,
                    const char* body);

// The card of a panel made by AddModal: the child named `<panel>Card`.
SceneNode& ModalCard(const SceneNode& panel);

// The level and the balance in chips held to the top corners of `parent`, each chip the same
// distance from its edge: "<prefix>LevelCaption" and "<prefix>LevelText" on the left,
// "<prefix>BalanceIcon" and "<prefix>DiamondsText" on the right. `side` is the point of the
// screen where `parent` has its origin.
void AddTopReadouts(Scene& scene, SceneNode& parent, std::string_view prefix,
                    glm::vec2 side = ui_anchor::kCentre);

// The wide control at the foot of a modal card, with its text.
Button& AddCloseButton(Scene& scene, SceneNode& card, std::string_view name, const char* text,
                       std::function<void()> onClick);

}  // namespace plk
