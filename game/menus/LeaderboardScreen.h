#pragma once
#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"
#include "platform/services/GameServices.h"

namespace plk {

class TextLabel;
struct LeaderboardShown;

// The leaderboard's screen, drawn by the game while the game services hold a leaderboard open:
// the best scores in rank order with their dates, and the player's own best marked (added below
// them when it is not among them).
class LeaderboardScreen final : public Component {
 public:
  static constexpr int kTopRows = 10;
  // The best rows and, below them, the player's own when it is not among them.
  static constexpr int kRowCount = kTopRows + 1;

  // One line of the screen.
  struct RowLabels {
    Handle<SceneNode> row;  // shown only while it holds a score
    Handle<TextLabel> rank;
    Handle<TextLabel> score;
    Handle<TextLabel> date;
  };

  Handle<SceneNode> panel;                // the whole screen
  std::array<RowLabels, kRowCount> rows;  // top to bottom
  Handle<SceneNode> noScores;             // shown while the board holds no score
  glm::vec4 rowColor{1.0f};               // the text of other players' rows
  glm::vec4 ownRowColor{1.0f};            // the text of the player's own row

  // Once, at load: listens for the services opening a leaderboard, and keeps room for its rows.
  void Created() override;

  // The screen's close control: the board is closed and the screen hidden.
  void Close();

  // "YYYY-MM-DD" of local clock ticks.
  static void FormatDate(uint64_t ticks, char (&out)[16]);

 private:
  void OnLeaderboardShown(const LeaderboardShown& event);

  // The rows read for the screen now open; one buffer for the process, so a reload's screen
  // reads into the room the first one reserved.
  static inline std::vector<LeaderboardRow> loaded;
};

}  // namespace plk
