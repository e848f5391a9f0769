/*
 * Fills and shows the leaderboard panel when a LeaderboardShown event arrives. The handler loads
 * the scores into a buffer shared by successive screens, writes them into the fixed rows, and
 * reveals the panel only once they are ready. Close tells the services the board is closed, then
 * hides the panel.
 */
#include "game/menus/LeaderboardScreen.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "game/run/IntText.h"
#include "game/services/ServiceEvents.h"
#include "platform/engine/Scene.h"
#include "platform/services/LocalClock.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// Days from 1 January of year 1 to 1 January 1970, the calendar's epoch.
constexpr int64_t kDaysToUnixEpoch = 719162;
constexpr uint64_t kTicksPerDay = 86400ull * LocalClock::kTicksPerSecond;

void Show(const Handle<TextLabel>& label, std::string_view text, const glm::vec4& color) {
  if (!label) return;
  label->SetText(text);
  label->color = color;
}

}  // namespace

void LeaderboardScreen::Created() {
  loaded.reserve(kRowCount);
  GetScene().Events().Subscribe(*this, &LeaderboardScreen::OnLeaderboardShown);
}

void LeaderboardScreen::OnLeaderboardShown(const LeaderboardShown& event) {
  const GameServices* services = GetScene().GetSystem<GameServices>();
  if (!services) return;
  services->LoadScores(event.leaderboardId, kTopRows, loaded);
  for (size_t i = 0; i < rows.size(); ++i) {
    const RowLabels& labels = rows[i];
    // With three scores loaded, rows 0 to 2 are shown and 3 to 10 hidden; a hidden row keeps its
    // old text.
    const bool filled = i < loaded.size();
    if (labels.row) labels.row->SetActive(filled);
    if (!filled) continue;
    const LeaderboardRow& row = loaded[i];
    const glm::vec4& color = row.own ? ownRowColor : rowColor;
    Show(labels.rank, IntText(row.rank).View(), color);
    char score[24];
    // to_chars writes no terminating zero, so the text's length comes from the returned pointer.
    const auto written = std::to_chars(score, score + sizeof score, row.score);
    Show(labels.score, std::string_view(score, static_cast<size_t>(written.ptr - score)), color);
    char date[16];
    FormatDate(row.date, date);
    Show(labels.date, date, color);
  }
  SetActive(noScores, loaded.empty());
  SetActive(panel, true);
}

void LeaderboardScreen::Close() {
  if (GameServices* services = GetScene().GetSystem<GameServices>()) services->CloseLeaderboard();
  SetActive(panel, false);
}

void LeaderboardScreen::FormatDate(uint64_t ticks, char (&out)[16]) {
  using namespace std::chrono;
  // The division drops the time of day. The cast to signed comes before the subtraction, so days
  // before 1970 turn negative instead of wrapping. Day 719162 gives 0, or 1970-01-01; day 719221
  // gives 59, or 1970-03-01.
  const auto days = static_cast<int64_t>(ticks / kTicksPerDay) - kDaysToUnixEpoch;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

}  // namespace plk
