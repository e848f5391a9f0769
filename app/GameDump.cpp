#include "app/GameDump.h"

#include <set>
#include <string>
#include <vector>

#include "app/GameSystems.h"
#include "app/StateDump.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/services/SimulatedVideo.h"
#include "platform/services/VibrationRecorder.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/TextLabel.h"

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
  return "NotStarted";
}

// A counter of the live game manager; null when the scene has none.
template <class Read>
StateDump::Contributor ManagerField(Read read) {
  return [read](JsonWriter& json) {
    if (const GameManager* gm = GameManager::Instance.Get())
      read(*gm, json);
    else
      json.Null();
  };
}

}  // namespace

void AddGameFields(StateDump& dump, Scene& scene, const GameSystems& systems) {
  dump.Add("gameState", ManagerField([](const GameManager& gm, JsonWriter& json) {
             json.String(StateName(gm.gameState));
           }));
  dump.Add("hits",
           ManagerField([](const GameManager& gm, JsonWriter& json) { json.Int(gm.Hits()); }));
  dump.Add("hitsIn1Run", ManagerField([](const GameManager& gm, JsonWriter& json) {
             json.Int(gm.HitsIn1Run());
           }));
  dump.Add("diamondsCollectedInOneRun", ManagerField([](const GameManager& gm, JsonWriter& json) {
             json.Int(gm.DiamondsCollectedInOneRun());
           }));
  dump.Add("player", [](JsonWriter& json) {
    const Player* player = Player::Instance.Get();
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
    json.Bool(node.Parent() && node.Parent()->Parent());
    json.EndObject();
  });
  InputRouter* input = systems.input;
  dump.Add("activeControls", [input](JsonWriter& json) {
    std::vector<std::string> names;
    input->ListControls(names);
    json.BeginArray();
    for (const std::string& name : names) json.String(name);
    json.EndArray();
  });
  dump.Add("labels", [&scene](JsonWriter& json) {
    std::vector<TextLabel*> labels;
    scene.FindObjectsOfType(labels);
    // A name used twice keeps the first label's text, so the object stays valid JSON.
    std::set<std::string> seen;
    json.BeginObject();
    for (const TextLabel* label : labels) {
      const std::string& name = label->Node().Name();
      if (!seen.insert(name).second) continue;
      json.Key(name);
      json.String(label->Text());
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
      json.String(shown.result ? AdResultName(*shown.result) : "Playing");
      json.EndObject();
    }
    json.EndArray();
  });
  // The platform services that schedule notifications, share and open links come with their own
  // parts of the game; until then nothing is ever scheduled, shared or opened.
  for (const char* none : {"notifications", "shares", "openedLinks"})
    dump.Add(none, [](JsonWriter& json) {
      json.BeginArray();
      json.EndArray();
    });
}

}  // namespace plk
