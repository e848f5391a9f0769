#pragma once
#include <cstdint>

namespace plk {

// The game's time. Scaled time stops at a time scale of 0 (physics, tweens, routine waits and every
// timer counted in it); unscaled time always runs.
class FrameClock {
 public:
  // Longest frame fed to the scaled clock: a stall must not launch the physics into a long
  // catch-up.
  static constexpr float kMaxFrameTime = 0.333f;

  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  // Seconds of scaled / unscaled time since the program started.
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Frames begun since the program started; the first frame is 1.
  uint64_t FrameCount() const { return frameCount_; }

  // Starts a frame that lasted `unscaledDt` seconds of real (or virtual) time.
  void BeginFrame(float unscaledDt) {
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    unscaledDeltaTime_ = unscaledDt;
    const float capped = unscaledDt > kMaxFrameTime ? kMaxFrameTime : unscaledDt;
    deltaTime_ = capped * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDt;
    ++frameCount_;
  }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  uint64_t frameCount_ = 0;
};

}  // namespace plk
