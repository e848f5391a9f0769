/*
 * Builds the set of named clips, either by synthesis, as lengths alone, or from a cache file that
 * spares a launch the synthesis. Cached tries the file first and falls back to Synthesised, then
 * writes the result back through Flatten. Flatten and Unflatten must agree on layout and both rely
 * on the order of SoundSynth::Names, since no names are stored.
 */
#include "platform/audio/SoundBank.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/SoundSynth.h"
#include "platform/engine/CacheFile.h"

namespace plk {

SoundBank SoundBank::Synthesised(int sampleRate) {
  SoundBank bank;
  for (std::string_view name : SoundSynth::Names()) bank.Add(SoundSynth::Make(name, sampleRate));
  return bank;
}

SoundBank SoundBank::Lengths(int sampleRate) {
  SoundBank bank;
  for (std::string_view name : SoundSynth::Names()) bank.Add(SoundSynth::Length(name, sampleRate));
  return bank;
}

namespace {

constexpr char kCacheName[] = "sounds.cache";

// The kept copy: for each of SoundSynth's clips in order, its frame count, then its samples.
std::vector<uint8_t> Flatten(const SoundBank& bank) {
  std::vector<uint8_t> bytes;
  for (const auto& clip : bank.Clips()) {
    // This counts samples, which equals frames only because the synthesised clips are mono;
    // Unflatten rebuilds them with one channel. The count is written in the machine's own byte
    // order.
    const auto count = static_cast<uint32_t>(clip->Samples().size());
    const auto* at = reinterpret_cast<const uint8_t*>(&count);
    bytes.insert(bytes.end(), at, at + sizeof count);
    at = reinterpret_cast<const uint8_t*>(clip->Samples().data());
    bytes.insert(bytes.end(), at, at + count * sizeof(int16_t));
  }
  return bytes;
}

// The bank the copy holds, or false when its clips do not fill it exactly.
bool Unflatten(const std::vector<uint8_t>& bytes, int sampleRate, SoundBank& bank) {
  size_t at = 0;
  for (std::string_view name : SoundSynth::Names()) {
    uint32_t count = 0;
    if (bytes.size() - at < sizeof count) return false;
    std::memcpy(&count, bytes.data() + at, sizeof count);
    at += sizeof count;
    // Dividing the bytes left, rather than multiplying count, cannot overflow, and a damaged count
    // is refused before anything is allocated for it.
    if ((bytes.size() - at) / sizeof(int16_t) < count) return false;
    std::vector<int16_t> samples(count);
    std::memcpy(samples.data(), bytes.data() + at, count * sizeof(int16_t));
    at += count * sizeof(int16_t);
    bank.Add(AudioClip(std::string(name), sampleRate, 1, std::move(samples)));
  }
  return at == bytes.size();
}

}  // namespace

SoundBank SoundBank::Cached(const std::filesystem::path& cacheFolder, int sampleRate) {
  // The rate is part of the key because the file does not record it.
  const uint64_t key = CacheFile::ProgramKey("sounds " + std::to_string(sampleRate));
  if (!key) return Synthesised(sampleRate);
  const std::filesystem::path file = cacheFolder / kCacheName;
  if (std::vector<uint8_t> kept; CacheFile::Read(file, key, kept)) {
    // A failed Unflatten may leave some clips behind, so it fills a bank of its own that is
    // dropped on failure.
    SoundBank bank;
    if (Unflatten(kept, sampleRate, bank)) return bank;
  }
  SoundBank bank = Synthesised(sampleRate);
  // A cache that cannot be written costs the next launch the synthesis, nothing more.
  std::string error;
  CacheFile::Write(file, key, Flatten(bank), error);
  return bank;
}

const AudioClip& SoundBank::Add(AudioClip clip) {
  assert(!Find(clip.Name()) && "two clips with one name");
  // Each clip gets its own heap allocation, so growing the vector moves only the pointers and clip
  // addresses hold.
  clips_.push_back(std::make_unique<AudioClip>(std::move(clip)));
  return *clips_.back();
}

const AudioClip* SoundBank::Find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

const AudioClip& SoundBank::Get(std::string_view name) const {
  const AudioClip* clip = Find(name);
  assert(clip && "clip not in the bank");
  return *clip;
}

}  // namespace plk
