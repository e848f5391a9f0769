#pragma once

namespace plk::test {

// Fixed-step frame driving shared by the headless scene fixtures, as the program's virtual clock
// runs frames. `Fixture` has a public `scene` and a `kDt` frame time.
template <class Fixture>
class FrameSteps {
 public:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / Fixture::kDt + 0.5f)); }
  // Runs frames until `done` holds (true) or `maxSeconds` pass (false).
  template <class Done>
  bool RunUntil(Done done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / Fixture::kDt);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

 private:
  void Step() { Self().scene.RunFrame(Fixture::kDt); }
  Fixture& Self() { return static_cast<Fixture&>(*this); }
};

}  // namespace plk::test
