#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/GlesBackend.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchInput.h"
#include "tests/support/RenderTestSupport.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

// Runs where a display is available (CI runs the tests under xvfb-run).
class WindowSmoke : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = SdlWindow::Create({.width = 270, .height = 585, .vsync = false}, error);
    if (!window) GTEST_SKIP() << "no window here: " << error;
    auto backend = GlesBackend::Create(GlesBackend::Target::Window, error);
    ASSERT_TRUE(backend) << error;
    scene = std::make_unique<Scene>();
    Presentation p = InstallPresentation(*scene, std::move(backend), window->DrawableSize());
    render = &p.render;
    input = &p.input;
    SceneNode* camNode = scene->CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -10});
    camNode->AddComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    pump = std::make_unique<SdlEventPump>(*window, render->GetScreen(), input->Queue());
  }
  void TearDown() override {
    pump.reset();
    scene.reset();  // its back end draws into the window's context
    window.reset();
  }

  static SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SdlEventPump> pump;
  RenderSystem* render = nullptr;
  InputRouter* input = nullptr;
};

TEST_F(WindowSmoke, DrawsIntoTheWindowAndCapturesTheBackBuffer) {
  SceneNode* block = scene->CreateNode("Block");
  block->SetLocalScale({3, 3, 1});
  block->AddComponent<MeshRenderer>(MeshFactory::UnitBox(),
                                    Material{.color = {1.0f, 1.0f, 0.0f, 1.0f}, .lit = false});
  pump->Pump();
  scene->RunFrame(1.0f / 60.0f);
  RgbImage shot;
  std::string error;
  ASSERT_TRUE(render->Capture(shot, error)) << error;
  window->Present();
  const glm::ivec2 size = window->DrawableSize();
  ASSERT_EQ(shot.width, size.x);
  const uint8_t* middle = shot.At(size.x / 2, size.y / 2);
  EXPECT_EQ((std::vector<int>{middle[0], middle[1], middle[2]}), (std::vector<int>{255, 255, 0}));
  const uint8_t* corner = shot.At(2, 2);
  EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{0, 0, 255}));
}

// A frame that shows what the one before showed is not drawn again, and the window keeps the one
// it shows; a capture then still finds the picture though the back buffer was shown since. A
// window uncovered asks for the next frame to be drawn.
TEST_F(WindowSmoke, AStillFrameIsNotDrawnAgainYetCapturesAndExposuresFindIt) {
  SceneNode* block = scene->CreateNode("Block");
  block->SetLocalScale({3, 3, 1});
  block->AddComponent<MeshRenderer>(MeshFactory::UnitBox(),
                                    Material{.color = {1.0f, 1.0f, 0.0f, 1.0f}, .lit = false});
  scene->RunFrame(1.0f / 60.0f);
  ASSERT_TRUE(render->Redrawn());
  window->Present();
  scene->RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(render->Redrawn());
  RgbImage shot;
  std::string error;
  ASSERT_TRUE(render->Capture(shot, error)) << error;
  const glm::ivec2 size = window->DrawableSize();
  const uint8_t* middle = shot.At(size.x / 2, size.y / 2);
  EXPECT_EQ((std::vector<int>{middle[0], middle[1], middle[2]}), (std::vector<int>{255, 255, 0}));

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.windowID = window->Id();
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  pump->Handle(exposed);
  ASSERT_TRUE(pump->TakeExposed());
  EXPECT_FALSE(pump->TakeExposed()) << "told once";
  render->RedrawNext();
  scene->RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(render->Redrawn());
}

TEST_F(WindowSmoke, EventsBecomeTheGamesInput) {
  SceneNode* canvas = scene->CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  SceneNode* play = scene->CreateNode("Play", canvas);
  play->AddComponent<Image>()->size = {400, 400};
  int clicks = 0;
  bool clickedInFrame = false;
  play->AddComponent<Button>()->AddSceneBinding([&] {
    ++clicks;
    clickedInFrame = scene->InFrame();
  });
  auto* touch = scene->CreateNode("Touch")->AddComponent<TouchInput>();
  touch->countPressesOnControls = false;
  std::vector<glm::vec2> presses;
  touch->AddFingerDownListener([&](glm::vec2 at) { presses.push_back(at); });
  scene->RunFrame(1.0f / 60.0f);

  // Events wait in the queue for the next frame.
  const glm::ivec2 win = window->WindowSize();
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = win.x / 2;
  click.button.y = win.y / 2;
  pump->Handle(click);  // on the play control: a click, not a course press
  EXPECT_EQ(clicks, 0);
  scene->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(clickedInFrame);
  EXPECT_TRUE(presses.empty());
  click.button.y = win.y / 10;  // near the top, on the course
  pump->Handle(click);
  scene->RunFrame(1.0f / 60.0f);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_GT(presses[0].y, window->DrawableSize().y * 0.8f);  // screen y counts from the bottom

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  pump->Handle(finger);
  pump->Handle(Key(SDLK_SPACE));
  scene->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(presses.size(), 2u);
  pump->Handle(Key(SDLK_ESCAPE));
  EXPECT_FALSE(input->BackPressed());
  input->DeliverEvents();
  EXPECT_TRUE(input->BackPressed());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pump->Handle(quit);
  EXPECT_TRUE(pump->Closed());
}

// The test's X server runs no window manager: F11 must still fill the display and give the old
// window back, and the game's screen must follow both ways.
TEST_F(WindowSmoke, F11FillsTheDisplayAndRestoresTheWindowWithoutAWindowManager) {
  const glm::ivec2 windowed = window->DrawableSize();
  const glm::ivec2 display = window->DisplayResolution();
  ASSERT_NE(windowed, display);
  const auto pressF11 = [&] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window->Id();
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    pump->Pump();
  };
  pressF11();
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_EQ(window->DrawableSize(), display);
  EXPECT_EQ(render->GetScreen().Size(), display);
  pressF11();
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_EQ(window->DrawableSize(), windowed);
  EXPECT_EQ(render->GetScreen().Size(), windowed);
}

// Whatever a launch before kept (nothing, the right count, a wrong one after the renderer
// changed), the window ends with the samples its renderer's smoothing wants and keeps that count.
TEST(WindowSamples, FollowTheRendererAndAreKeptForTheNextLaunch) {
  const testing_support::TempDir temp;
  const std::filesystem::path folder = temp / "cache";
  const std::optional<int> kept[] = {std::nullopt, 0, GlesBackend::kSamples};
  for (const std::optional<int> before : kept) {
    SCOPED_TRACE(before ? std::to_string(*before) : "nothing kept");
    std::filesystem::remove_all(folder);
    if (before) SdlWindow::RememberSamples(folder, *before);
    std::string error;
    auto window = SdlWindow::Create({.width = 270, .height = 585, .cacheFolder = folder}, error);
    if (!window) GTEST_SKIP() << "no window here: " << error;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_TRUE(renderer);
    const bool multisampled =
        GlesBackend::SmoothingFor(renderer) == GlesBackend::Smoothing::Multisample;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples >= 2, multisampled) << renderer;
    EXPECT_EQ(SdlWindow::RememberedSamples(folder), multisampled ? GlesBackend::kSamples : 0);
    auto backend = GlesBackend::Create(GlesBackend::Target::Window, error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->GetSmoothing() == GlesBackend::Smoothing::Multisample, samples >= 2);
  }
}

}  // namespace
}  // namespace plk
