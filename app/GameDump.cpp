/*
 * Registers named fields on a StateDump, each with a callback that reads the running game and
 * writes that field's value through a JsonWriter. Nothing is read at registration: a callback
 * looks up the manager, the player, the labels and the service records when it is called, so its
 * value belongs to that moment. AddGameFields is the way in, and it calls AddPlayFields and
 * AddServiceFields for their shares. ControlRects collects screen rectangles as plain data, which
 * the `controls` field then turns into JSON.
 */
#include "app/GameDump.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/GameSystems.h"
#include "app/StateDump.h"
#include "game/player/Player.h"
#include "game/player/PlayerSkins.h"
#include "game/run/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/PieceShapes.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DesktopLinks.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopShareSheet.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/SimulatedVideo.h"
#include "platform/services/VibrationRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace plk {
namespace {

const char* StateName(GameManager::GameState state) {
  switch (state) {
    case GameManager::GameState::NotStarted:
      return "NotStarted";
    case GameManager::GameState::Started:
      return "Started";
    case GameManager::GameState::Over:
      return "Over";
  }
  // Reached only by a value that matches no enumerator above. Leaving out a `default` lets
  // compilers that check switches over enums point out a state added later without a name.
  return "NotStarted";
}

// A counter of the live game manager; null when the scene has none.
template <class Read>
StateDump::Contributor ManagerField(const Scene& scene, Read read) {
  // The manager is looked up on each call, not held, so one that is created or replaced after
  // registration is still found. `read` is copied into the callback while the scene is only
  // referred to, so the scene must outlive it. Both branches write exactly one value, which keeps
  // the JSON well formed.
  return [&scene, read](JsonWriter& json) {
    if (const GameManager* gm = GameManager::Instance(scene))
      read(*gm, json);
    else
      json.Null();
  };
}

// One member of an object, by the value's kind.
void Member(JsonWriter& json, const char* key, std::string_view value) {
  // Overload choice needs care. A string literal passed as the value would pick the bool overload,
  // because pointer to bool is a built-in conversion and string_view is not; pass a std::string or
  // a string_view.
  json.Key(key);
  json.String(value);
}
void Member(JsonWriter& json, const char* key, uint64_t value) {
  json.Key(key);
  json.Uint(value);
}
// A plain int fits the signed, unsigned and bool overloads equally well and does not compile, so
// callers widen it first, as the leaderboard's rank does.
void Member(JsonWriter& json, const char* key, int64_t value) {
  json.Key(key);
  json.Int(value);
}
void Member(JsonWriter& json, const char* key, bool value) {
  json.Key(key);
  json.Bool(value);
}

// The service pointers are copied out of `systems` and followed without a null test when a
// callback runs, so each must be set by now and what it points to must live as long as the
// callbacks are used.
void AddServiceFields(StateDump& dump, const GameSystems& systems) {
  const DesktopNotifications* notifications = systems.notifications;
  dump.Add("notifications", [notifications](JsonWriter& json) {
    json.BeginArray();
    for (const DesktopNotifications::Kept& k : notifications->All()) {
      json.BeginObject();
      Member(json, "title", k.notification.title);
      Member(json, "text", k.notification.text);
      Member(json, "fireTime", k.notification.fireTime);
      Member(json, "channel", k.channel);
      Member(json, "delivered", k.delivered);
      json.EndObject();
    }
    json.EndArray();
  });
  const DesktopShareSheet* share = systems.share;
  dump.Add("shares", [share](JsonWriter& json) {
    json.BeginArray();
    for (const DesktopShareSheet::Shared& s : share->Shares()) {
      json.BeginObject();
      Member(json, "subject", s.subject);
      Member(json, "text", s.text);
      Member(json, "image", s.image.string());
      json.EndObject();
    }
    json.EndArray();
  });
  const DesktopLinks* links = systems.links;
  dump.Add("openedLinks", [links](JsonWriter& json) {
    json.BeginArray();
    for (const std::string& link : links->Opened()) json.String(link);
    json.EndArray();
  });
  const LocalGameServices* gameServices = systems.gameServices;
  dump.Add("leaderboard", [gameServices](JsonWriter& json) {
    std::vector<LeaderboardRow> rows;
    json.BeginArray();
    // Rows of all the boards go into one flat array, so each object carries its board's id. A
    // board without rows leaves no trace in it.
    for (const std::string& id : gameServices->Leaderboards()) {
      gameServices->LoadScores(id, std::numeric_limits<int>::max(), rows);
      for (const LeaderboardRow& row : rows) {
        json.BeginObject();
        Member(json, "leaderboard", id);
        Member(json, "rank", int64_t{row.rank});
        Member(json, "score", row.score);
        Member(json, "date", row.date);
        json.EndObject();
      }
    }
    json.EndArray();
  });
}

// One rectangle as [x, y, w, h], rounded to whole pixels.
void WriteRect(JsonWriter& json, const glm::vec4& r) {
  json.BeginArray();
  // Each number is rounded on its own, halves away from zero, so x + w can differ by a pixel from
  // the rounded right edge: x 10.4 and w 20.4 give 10 and 20, though the edge at 30.8 would round
  // to 31.
  for (int i = 0; i < 4; ++i) json.Int(static_cast<int64_t>(std::lround(r[i])));
  json.EndArray();
}

}  // namespace

// Every pressable control, every active label and every shown modal's scrim (the backdrop that
// takes the presses meant for what is behind the modal, named "<Panel>Scrim"), by node name (the
// first of a name kept), with the rectangle it is drawn in on screen.
void ControlRects(Scene& scene, std::vector<ScreenRectOf>& out) {
  // The order of gathering decides who wins a shared name: buttons first, then scrims, then
  // labels. Results are appended to `out`, which is not cleared here.
  std::vector<UiElement*> elements;
  std::vector<Button*> buttons;
  scene.GetSystem<UiSystem>()->Controls(buttons);
  for (const Button* b : buttons)
    if (UiElement* e = b->Node().GetComponent<UiElement>()) elements.push_back(e);
  std::vector<Image*> images;
  scene.FindObjectsOfType(images);
  for (Image* image : images)
    if (image->raycastTarget && image->Node().Name().ends_with("Scrim")) elements.push_back(image);
  std::vector<TextLabel*> labels;
  scene.FindObjectsOfType(labels);
  for (TextLabel* label : labels)
    if (label->IsActiveAndEnabled()) elements.push_back(label);
  const glm::ivec2 screen = scene.GetSystem<RenderSystem>()->GetScreen().Size();
  std::set<std::string> seen;
  for (const UiElement* e : elements) {
    const std::string name(e->Node().Name());
    const Canvas* canvas = e->Node().GetComponentInParent<Canvas>();
    const Camera* camera = canvas ? canvas->GetCamera() : nullptr;
    // The camera is tested before the name is claimed, so an element that cannot be placed on
    // screen does not keep a later one of the same name out.
    if (!camera || !seen.insert(name).second) continue;
    out.push_back({name, e->ScreenRect(*camera, screen)});
  }
}

namespace {

void WriteControlRects(Scene& scene, JsonWriter& json) {
  std::vector<ScreenRectOf> rects;
  ControlRects(scene, rects);
  json.BeginObject();
  for (const ScreenRectOf& r : rects) {
    json.Key(r.name);
    WriteRect(json, r.rect);
  }
  json.EndObject();
}

}  // namespace

// Nodes active in the scene, `node` and below.
size_t ActiveNodes(const SceneNode& node) {
  // An inactive node ends the walk for its whole branch. An active root with two children, one of
  // them inactive with five nodes below it, counts 2.
  if (!node.ActiveInScene()) return 0;
  size_t n = 1;
  for (const SceneNode* child : node.Children()) n += ActiveNodes(*child);
  return n;
}

// The shape in play (the live piece's, else the one the next run spawns) and the live objects:
// pooled copies waiting inactive do not count, so a burst's fragments show while they fly.
void AddPlayFields(StateDump& dump, Scene& scene) {
  dump.Add("equipped", [&scene](JsonWriter& json) {
    if (const Player* player = Player::Instance(scene)) {
      json.String(player->Node().Name());
    } else if (const PlayerSkins* skins = scene.FindObjectOfType<PlayerSkins>()) {
      // The equipped item's number is used directly as a PieceShape value, so the two numberings
      // must stay in step.
      json.String(PieceShapeName(static_cast<PieceShape>(skins->GetEquipedItem())));
    } else {
      json.Null();
    }
  });
  dump.Add("objects", [&scene](JsonWriter& json) {
    size_t n = 0;
    for (const SceneNode* root : scene.Roots()) n += ActiveNodes(*root);
    json.Int(static_cast<int>(n));
  });
}

// The callbacks keep the scene by reference and single pointers copied from `systems`. The
// `systems` object itself may go once this returns; the scene and the pointed-to systems may not.
void AddGameFields(StateDump& dump, Scene& scene, const GameSystems& systems) {
  dump.Add("gameState", ManagerField(scene, [](const GameManager& gm, JsonWriter& json) {
             json.String(StateName(gm.gameState));
           }));
  dump.Add("hits", ManagerField(scene, [](const GameManager& gm, JsonWriter& json) {
             json.Int(gm.Hits());
           }));
  dump.Add("hitsIn1Run", ManagerField(scene, [](const GameManager& gm, JsonWriter& json) {
             json.Int(gm.HitsIn1Run());
           }));
  dump.Add("diamondsCollectedInOneRun",
           ManagerField(scene, [](const GameManager& gm, JsonWriter& json) {
             json.Int(gm.DiamondsCollectedInOneRun());
           }));
  dump.Add("player", [&scene](JsonWriter& json) {
    const Player* player = Player::Instance(scene);
    if (!player) {
      json.Null();
      return;
    }
    const SceneNode& node = player->Node();
    const glm::vec3 p = node.Position();
    json.BeginObject();
    json.Key("x");
    json.Number(p.x);
    json.Key("y");
    json.Number(p.y);
    // The piece clings while its Player Parent hangs under a wall's block.
    json.Key("clinging");
    // Two levels are needed: a parent alone, standing at the root of the scene, gives false, and
    // only a parent that itself has a parent gives true. The first test also guards the second
    // against a null parent.
    json.Bool(node.Parent() && node.Parent()->Parent());
    json.EndObject();
  });
  AddPlayFields(dump, scene);
  InputRouter* input = systems.input;
  dump.Add("activeControls", [input](JsonWriter& json) {
    std::vector<std::string> names;
    input->ListControls(names);
    json.BeginArray();
    for (const std::string& name : names) json.String(name);
    json.EndArray();
  });
  dump.Add("controls", [&scene](JsonWriter& json) { WriteControlRects(scene, json); });
  dump.Add("labels", [&scene](JsonWriter& json) {
    std::vector<TextLabel*> labels;
    scene.FindObjectsOfType(labels);
    // A name used twice keeps the first label's text, so the object stays valid JSON.
    std::set<std::string> seen;
    json.BeginObject();
    // Labels are not filtered by active state, canvas or empty text here, so this object can hold
    // names that `textPixels` and `textSizes` leave out.
    for (const TextLabel* label : labels) {
      const std::string name(label->Node().Name());
      if (!seen.insert(name).second) continue;
      json.Key(name);
      json.String(label->Text());
    }
    json.EndObject();
  });
  // The pixel size each label's text is set in on this screen.
  dump.Add("textPixels", [&scene](JsonWriter& json) {
    std::vector<TextLabel*> labels;
    scene.FindObjectsOfType(labels);
    std::set<std::string> seen;
    json.BeginObject();
    for (const TextLabel* label : labels) {
      const Canvas* canvas = label->Node().GetComponentInParent<Canvas>();
      // The name is claimed last, so a label without a canvas or text does not use it up. For a
      // name used twice, this field may therefore describe another label than `labels` does.
      if (!canvas || label->Text().empty() || !seen.emplace(label->Node().Name()).second) continue;
      json.Key(label->Node().Name());
      json.Int(label->PixelSize(canvas->ScaleFactor()));
    }
    json.EndObject();
  });
  // The size of each label's text as drawn on screen, [w, h] in pixels: beside its rectangle in
  // `controls`, it tells whether the text reaches past its box.
  dump.Add("textSizes", [&scene](JsonWriter& json) {
    std::vector<TextLabel*> labels;
    scene.FindObjectsOfType(labels);
    const glm::ivec2 screen = scene.GetSystem<RenderSystem>()->GetScreen().Size();
    std::set<std::string> seen;
    json.BeginObject();
    for (TextLabel* label : labels) {
      const Canvas* canvas = label->Node().GetComponentInParent<Canvas>();
      const Camera* camera = canvas ? canvas->GetCamera() : nullptr;
      // Sizes of zero or less are turned away because the label's size is the divisor below. Here
      // too the name is claimed only once every other test has passed.
      if (!camera || !label->IsActiveAndEnabled() || label->Text().empty() ||
          label->size.x <= 0.0f || label->size.y <= 0.0f ||
          !seen.emplace(label->Node().Name()).second)
        continue;
      // Canvas units to screen pixels along each axis, the node's own scale included.
      const glm::vec4 box = label->ScreenRect(*camera, screen);
      // A label 100 units wide drawn 200 pixels wide gives 2 pixels per unit, so text 80 units
      // wide comes out as 160 pixels.
      const glm::vec2 perUnit = glm::vec2(box.z, box.w) / label->size;
      const glm::vec2 text = label->TextExtent(canvas->ScaleFactor()) * perUnit;
      json.Key(label->Node().Name());
      json.BeginArray();
      json.Int(static_cast<int64_t>(std::lround(text.x)));
      json.Int(static_cast<int64_t>(std::lround(text.y)));
      json.EndArray();
    }
    json.EndObject();
  });
  const AudioSystem* audio = systems.audio;
  dump.Add("soundsPlayed", [audio](JsonWriter& json) {
    json.BeginObject();
    for (const auto& [clip, count] : audio->SoundsPlayed()) {
      json.Key(clip);
      json.Int(count);
    }
    json.EndObject();
  });
  const VibrationRecorder* vibration = systems.vibration;
  dump.Add("vibrations", [vibration](JsonWriter& json) { json.Int(vibration->Count()); });
  const SimulatedVideo* video = systems.adVideo;
  dump.Add("ads", [video](JsonWriter& json) {
    json.BeginArray();
    for (const SimulatedVideo::Record& shown : video->Shown()) {
      json.BeginObject();
      json.Key("kind");
      json.String(shown.kind);
      json.Key("network");
      json.String(shown.network);
      json.Key("result");
      // The result is looked into only when there is one; a record without it is written as
      // "Playing".
      json.String(shown.result ? AdResultName(*shown.result) : "Playing");
      json.EndObject();
    }
    json.EndArray();
  });
  AddServiceFields(dump, systems);
}

}  // namespace plk
