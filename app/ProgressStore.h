#pragma once
#include <filesystem>
#include <memory>

namespace plk {

class PrefsStore;

// The player's progress store in `dataDir`, with the ranges of the game's counters: a value
// outside its range (a negative level, which would never level up, or a negative balance), left
// by another tool or a damaged file, reads as the nearest value inside it.
std::unique_ptr<PrefsStore> OpenProgressStore(const std::filesystem::path& dataDir);

}  // namespace plk
