/*
 * Drives AudioSource components through a real Scene and AudioSystem, with a recording back end in
 * place of a sound device. A source passes its clip, volume, pitch and priority to the system,
 * which counts the play and asks the back end for a channel; the tests then read the play counts
 * from the system and the sounding voices from the back end. The back end is built on the scene's
 * clock, so a sound only reaches its end when frames are run. The fixture builds the bank, system
 * and back end, and a derived fixture repeats the setup with two channels to force competition.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

// Each frame advances the scene by a sixtieth of a second, so 0.5 s is 30 frames.
constexpr float kDt = 1.0f / 60.0f;

// At 1000 samples a second in mono, the sample count equals the length in milliseconds: 0.5 s
// gives 500 samples. The level is constant because these tests look at gains and lengths, not at
// the wave.
AudioClip Tone(const char* name, float seconds) {
  return AudioClip(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1000));
}

// A scene with an audio system on the recording back end and two short clips and a loop.
class AudioSourceTest : public ::testing::Test {
 protected:
  explicit AudioSourceTest(int channels = 8) {
    SoundBank bank;
    bank.Add(Tone("blip", 0.5f));
    bank.Add(Tone("bonk", 0.5f));
    bank.Add(Tone("tick", 1.0f));
    // The scene takes ownership of the system, and the system of the back end and bank, so the
    // fixture's pointers are borrowed and stay good only while the scene lives.
    audio = &scene.AddSystem(std::make_unique<AudioSystem>(
        std::make_unique<RecordingAudio>(scene.Clock(), channels), std::move(bank)));
    // The cast needs no check because the back end was created as a RecordingAudio just above.
    rec = static_cast<RecordingAudio*>(&audio->Backend());
    // The clips are looked up in the system's bank, since the local one has been moved from.
    blip = &audio->Sounds().Get("blip");
    bonk = &audio->Sounds().Get("bonk");
    tick = &audio->Sounds().Get("tick");
  }

  AudioSource* NewSource(const char* name = "source") {
    auto* source = scene.CreateNode(name)->AddComponent<AudioSource>();
    // A source plays its clip on first activation by default; turning that off leaves each test in
    // charge of what sounds and what is counted.
    source->SetPlayOnLoad(false);
    return source;
  }

  void RunFor(float seconds) {
    // Rounding to the nearest frame keeps float error in the division from losing one: 0.6 s is 36
    // frames even if the quotient comes out just below.
    for (long i = std::lround(seconds / kDt); i > 0; --i) scene.RunFrame(kDt);
  }

  Scene scene;
  AudioSystem* audio = nullptr;
  RecordingAudio* rec = nullptr;
  const AudioClip* blip = nullptr;
  const AudioClip* bonk = nullptr;
  const AudioClip* tick = nullptr;
};

TEST_F(AudioSourceTest, CountsEveryPlayPerClip) {
  AudioSource* a = NewSource("a");
  AudioSource* b = NewSource("b");
  a->PlayOneShot(blip, 0.9f);
  b->PlayOneShot(blip);
  a->PlayOneShot(bonk);
  b->SetClip(tick);
  b->SetLoop(true);
  b->Play();
  // Restarting a clip that is already playing is a second play, so "tick" reaches 2.
  b->Play();

  EXPECT_EQ(audio->PlayCount("blip"), 2);
  EXPECT_EQ(audio->PlayCount("bonk"), 1);
  EXPECT_EQ(audio->PlayCount("tick"), 2);
  EXPECT_EQ(audio->PlayCount("never"), 0);
  // Three names, not four: asking for the count of "never" must not add an entry.
  EXPECT_EQ(audio->SoundsPlayed().size(), 3u);

  // Nothing to play, or an inactive source: nothing sounds and nothing is counted.
  a->PlayOneShot(nullptr);
  // No clip has been set on this source yet, so there is nothing for Play to start.
  a->Play();
  a->Node().SetActive(false);
  a->PlayOneShot(blip);
  a->SetClip(blip);
  a->Play();
  EXPECT_EQ(audio->PlayCount("blip"), 2);
  EXPECT_EQ(rec->CountPlaying("blip"), 1);  // b's; deactivating a stopped its sounds
}

TEST_F(AudioSourceTest, GainIsGlobalTimesSourceTimesOneShotScaleAndFollowsChangesLive) {
  AudioSource* source = NewSource();
  source->SetVolume(0.8f);
  source->SetClip(tick);
  source->SetLoop(true);
  audio->SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(blip, 0.5f);
  EXPECT_FLOAT_EQ(rec->FindPlaying("tick")->gain, 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(rec->FindPlaying("blip")->gain, 0.5f * 0.8f * 0.5f);

  // Sounding voices take the new global volume at once, and the one-shot keeps its own scale: 1.0
  // * 0.8 * 0.5 = 0.4.
  audio->SetVolume(1.0f);
  EXPECT_FLOAT_EQ(rec->FindPlaying("tick")->gain, 0.8f);
  EXPECT_FLOAT_EQ(rec->FindPlaying("blip")->gain, 0.4f);

  // Silencing a loop through its volume keeps it running, muted; raising it brings it back.
  source->SetVolume(0.0f);
  // Two seconds is twice the length of "tick", so the loop has to wrap while muted; the
  // half-second "blip" is over by then.
  RunFor(2.0f);
  ASSERT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(rec->FindPlaying("tick")->gain, 0.0f);
  source->SetVolume(1.0f);
  EXPECT_FLOAT_EQ(rec->FindPlaying("tick")->gain, 1.0f);

  // Muted globally, sounds still play (and count), at zero gain; out-of-range values clamp.
  audio->SetVolume(-3.0f);
  EXPECT_EQ(audio->Volume(), 0.0f);
  // Unclamped, the scale of 2.0 would show as a gain of 2.0 once the global volume is back at 1.0;
  // the last check expects 1.0.
  source->PlayOneShot(bonk, 2.0f);
  EXPECT_FLOAT_EQ(rec->FindPlaying("bonk")->gain, 0.0f);
  audio->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(rec->FindPlaying("bonk")->gain, 1.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndThePlayedClip) {
  AudioSource* source = NewSource();
  source->SetClip(tick);
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(blip);
  source->PlayOneShot(blip);
  EXPECT_EQ(rec->CountPlaying("blip"), 2);
  EXPECT_EQ(rec->CountPlaying("tick"), 1);

  // Play restarts only the main clip; the one-shots carry on.
  source->Play();
  EXPECT_EQ(rec->CountPlaying("tick"), 1);
  EXPECT_EQ(rec->CountPlaying("blip"), 2);

  // One-shots end on their own; the loop does not.
  RunFor(0.6f);
  EXPECT_EQ(rec->CountPlaying("blip"), 0);
  EXPECT_TRUE(source->IsPlaying());

  source->PlayOneShot(blip);
  // Stop ends the one-shots along with the main clip, unlike Play, which leaves them sounding.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(rec->CountPlaying("blip"), 0);
  EXPECT_EQ(rec->CountPlaying("tick"), 0);
}

TEST_F(AudioSourceTest, PlayedClipWithoutLoopEndsAfterItsDurationOverPitch) {
  AudioSource* source = NewSource();
  source->SetClip(tick);
  // At double pitch the one-second clip lasts 0.5 s, so it still plays after 0.4 s and has ended
  // by 0.6 s.
  source->SetPitch(2.0f);
  source->Play();
  EXPECT_FLOAT_EQ(rec->FindPlaying("tick")->pitch, 2.0f);
  RunFor(0.4f);
  EXPECT_TRUE(source->IsPlaying());
  RunFor(0.2f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnLoadPlaysAtFirstActivationOnlyAndDeactivationStops) {
  AudioSource* looping = nullptr;
  AudioSource* quiet = nullptr;
  SceneNode* panel = nullptr;
  scene.RegisterScene(0, [&](Scene& s) {
    panel = s.CreateNode("panel");
    // The node is made inactive before the source is added, so loading the scene does not count as
    // the source's first activation.
    panel->SetActive(false);
    looping = panel->AddComponent<AudioSource>();
    looping->SetClip(tick);
    looping->SetLoop(true);
    quiet = s.CreateNode("quiet")->AddComponent<AudioSource>();
    quiet->SetClip(blip);
    quiet->SetPlayOnLoad(false);
  });
  scene.LoadScene(0);
  EXPECT_FALSE(looping->IsPlaying());
  EXPECT_FALSE(quiet->IsPlaying());
  EXPECT_EQ(audio->PlayCount("blip"), 0);

  panel->SetActive(true);
  EXPECT_TRUE(looping->IsPlaying());
  panel->SetActive(false);
  EXPECT_FALSE(looping->IsPlaying());
  EXPECT_EQ(rec->CountPlaying("tick"), 0);
  // The first activation used up play-on-load, so a second one starts nothing and the count stays
  // at 1.
  panel->SetActive(true);
  EXPECT_FALSE(looping->IsPlaying());
  EXPECT_EQ(audio->PlayCount("tick"), 1);
}

TEST_F(AudioSourceTest, DestroyingASourceOrReloadingTheSceneStopsItsSounds) {
  AudioSource* kept = nullptr;
  scene.RegisterScene(0, [&](Scene& s) {
    kept = s.CreateNode("ticker")->AddComponent<AudioSource>();
    kept->SetClip(tick);
    kept->SetLoop(true);
  });
  scene.LoadScene(0);
  AudioSource* shot = NewSource();
  shot->PlayOneShot(blip);
  ASSERT_EQ(rec->CountPlaying("tick"), 1);

  scene.Destroy(&shot->Node());
  // Destroy takes effect at the end of a frame, so one must run before the sound is gone.
  scene.RunFrame(kDt);
  EXPECT_EQ(rec->CountPlaying("blip"), 0);
  EXPECT_EQ(rec->CountPlaying("tick"), 1);

  // Loading again runs the builder again and points kept at the new source. The play count belongs
  // to the system and carries over, which makes it 2.
  scene.LoadScene(0);
  EXPECT_EQ(rec->CountPlaying("tick"), 1);  // the new scene's ticker only
  EXPECT_EQ(audio->PlayCount("tick"), 2);
}

TEST_F(AudioSourceTest, OneShotsAndSteadyPlayAllocateNothingOnceWarm) {
  AudioSource* source = NewSource();
  source->SetClip(tick);
  source->SetLoop(true);
  // Each kind of play happens once before counting starts, so any storage set up on first use is
  // left out of the measurement.
  source->PlayOneShot(blip);
  source->PlayOneShot(bonk);
  source->Play();

  const uint64_t before = test::HeapAllocations();
  // No frame runs in this loop, so nothing ends and the eight channels fill up; taking over a busy
  // channel must not allocate either. Odd steps play "blip" 25 times, which with the warm-up play
  // makes 26.
  for (int i = 0; i < 50; ++i) {
    source->PlayOneShot(i % 2 ? blip : bonk, 0.9f);
    source->SetVolume(i % 2 ? 0.0f : 1.0f);
    audio->SetVolume(i % 3 ? 1.0f : 0.5f);
    source->Play();
  }
  EXPECT_EQ(test::HeapAllocations(), before);
  EXPECT_EQ(audio->PlayCount("blip"), 26);
}

// The first wall struck in play is a clip's first play: its count was made with the system.
TEST_F(AudioSourceTest, AClipsFirstPlayIsCountedWithoutTheHeap) {
  AudioSource* source = NewSource();
  source->SetClip(tick);
  // Made before the count is taken, because building its samples uses the heap.
  const AudioClip outsider = Tone("outsider", 0.5f);
  const uint64_t before = test::HeapAllocations();
  source->PlayOneShot(bonk);
  source->PlayOneShot(blip);
  source->Play();
  source->PlayOneShot(bonk);
  EXPECT_EQ(test::HeapAllocations(), before);
  EXPECT_EQ(audio->PlayCount("bonk"), 2);
  EXPECT_EQ(audio->PlayCount("blip"), 1);
  EXPECT_EQ(audio->PlayCount("tick"), 1);
  // A clip from outside the bank is counted all the same.
  source->PlayOneShot(&outsider);
  EXPECT_EQ(audio->PlayCount("outsider"), 1);
  std::vector<std::string> listed;
  for (const auto& [name, count] : audio->SoundsPlayed()) listed.push_back(name);
  EXPECT_EQ(listed, (std::vector<std::string>{"blip", "bonk", "outsider", "tick"}));
}

// With every channel busy, a new sound takes the least important one, or is dropped.
class AudioPriorityTest : public AudioSourceTest {
 protected:
  // Two channels are few enough for a third sound to need one that is in use.
  AudioPriorityTest() : AudioSourceTest(2) {}
};

TEST_F(AudioPriorityTest, MoreImportantSoundsTakeBusyChannelsAndLessImportantOnesAreDropped) {
  AudioSource* background = NewSource("background");
  // A lower number is more important: 200 gives way to the tap but beats 256.
  background->SetPriority(200);
  AudioSource* tap = NewSource("tap");
  tap->SetPriority(AudioSource::kHighestPriority);
  AudioSource* idle = NewSource("idle");
  idle->SetPriority(AudioSource::kLowestPriority);

  background->PlayOneShot(bonk);
  background->PlayOneShot(bonk);
  tap->PlayOneShot(blip);
  EXPECT_EQ(rec->CountPlaying("blip"), 1);
  EXPECT_EQ(rec->CountPlaying("bonk"), 1);

  // Both channels now hold sounds more important than 256: dropped, but counted.
  idle->PlayOneShot(tick);
  EXPECT_EQ(rec->CountPlaying("tick"), 0);
  EXPECT_EQ(audio->PlayCount("tick"), 1);

  // Equal priority: the oldest one-shot gives way, before any loop.
  tap->SetClip(tick);
  tap->SetLoop(true);
  // The channels hold "bonk" at 200 and the tap's "blip". The loop takes the "bonk" channel, the
  // next "bonk" replaces "blip" as the only one-shot, and the last "blip" replaces that "bonk",
  // leaving "tick" and "blip".
  tap->Play();
  tap->PlayOneShot(bonk);
  tap->PlayOneShot(blip);
  EXPECT_EQ(rec->CountPlaying("tick"), 1);
  EXPECT_EQ(rec->CountPlaying("blip"), 1);
  EXPECT_EQ(rec->CountPlaying("bonk"), 0);
  EXPECT_TRUE(tap->IsPlaying());
}

}  // namespace
}  // namespace plk
