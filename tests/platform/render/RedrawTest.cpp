#include <gtest/gtest.h>

#include <memory>

#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

// A block and a textured sprite in front of the camera, drawn once.
struct StillScene {
  StillScene() {
    block = s.scene.CreateNode("Block");
    block->AddComponent<MeshRenderer>(MeshFactory::UnitBox());
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->pixelSize = {8.0f, 8.0f};
    badge = s.scene.CreateNode("Badge");
    badge->SetPosition({2.0f, 0.0f, 0.0f});
    badge->AddComponent<SpriteRenderer>()->sprite = sprite;
    s.Frame();
  }
  uint64_t Drawn() const { return s.recorder->Stats().frames; }

  test::PresentedScene s{{540, 1170}, true};
  std::shared_ptr<Texture> texture = std::make_shared<Texture>(8, 8);
  SceneNode* block = nullptr;
  SceneNode* badge = nullptr;
};

// A frame that would draw what the one before drew is not handed to the back end; any change to
// what is drawn, or to the surface, is.
TEST(Redraw, OnlyAFrameThatShowsSomethingNewIsDrawn) {
  StillScene still;
  const uint64_t first = still.Drawn();
  ASSERT_TRUE(still.s.render->Redrawn());
  still.s.Frame();
  still.s.Frame();
  EXPECT_FALSE(still.s.render->Redrawn());
  EXPECT_EQ(still.Drawn(), first);

  const struct {
    const char* what;
    void (*change)(StillScene&);
  } changes[] = {
      {"a block moved",
       [](StillScene& c) {
         c.block->SetPosition({0.0f, 0.5f, 0.0f});
       }},
      {"a texture painted anew",
       [](StillScene& c) {
         // Replace wants the painter that makes these pixels again once they are let go.
         c.texture->Replace(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), [](uint8_t*, int, int) {});
       }},
      {"the screen resized",
       [](StillScene& c) {
         c.s.render->GetScreen().SetSize({600, 1170});
       }},
      {"a redraw asked for", [](StillScene& c) { c.s.render->RedrawNext(); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const uint64_t before = still.Drawn();
    c.change(still);
    still.s.Frame();
    EXPECT_TRUE(still.s.render->Redrawn());
    EXPECT_EQ(still.Drawn(), before + 1);
    still.s.Frame();
    EXPECT_FALSE(still.s.render->Redrawn());
    EXPECT_EQ(still.Drawn(), before + 1);
  }
}

// A capture after frames left undrawn draws the kept frame again first: a window's back buffer
// holds nothing once the frame in it has been shown.
TEST(Redraw, ACaptureAfterAnUndrawnFrameDrawsTheKeptOneAgain) {
  StillScene still;
  const DrawList kept = still.s.recorder->last;
  still.s.Frame();
  ASSERT_FALSE(still.s.render->Redrawn());
  still.s.recorder->last.Clear();
  RgbImage shot;
  std::string error;
  still.s.render->Capture(shot, error);
  EXPECT_EQ(still.s.recorder->last, kept);
  EXPECT_FALSE(kept.meshBatches.empty());
}

// A back end put in place of another (a browser's restored drawing context) has drawn nothing: the
// next frame goes to it though the scene is as it was.
TEST(Redraw, AReplacedBackEndDrawsTheNextFrame) {
  StillScene still;
  still.s.Frame();
  ASSERT_FALSE(still.s.render->Redrawn());
  auto fresh = std::make_unique<test::RecordingBackend>();
  const test::RecordingBackend& replaced = *fresh;
  still.s.render->ReplaceBackend(std::move(fresh));
  still.s.Frame();
  EXPECT_TRUE(still.s.render->Redrawn());
  EXPECT_EQ(replaced.Stats().frames, 1u);
  EXPECT_FALSE(replaced.last.meshBatches.empty());
}

// A paced frame keeps the rate asked for while meshes move slowly and is raised so that none moves
// further than the largest step a frame; a frame that moves the UI, or that nobody paced, is at
// the full rate. The camera's view is 10 units tall on 1170 pixels: 117 pixels a unit.
TEST(Redraw, APacedFrameIsRaisedForFastMeshesAndTheFullRateForANewLayout) {
  const float step = RenderSystem::kLargestStep * 1170.0f;  // pixels
  const struct {
    const char* what;
    float unitsAFrame;  // the block's move right each frame
    float asked;
    float rate;
  } cases[] = {
      {"still", 0.0f, 20.0f, 20.0f},
      {"slow", 0.05f, 20.0f, 20.0f},
      {"fast enough to raise it", 0.05f, 5.0f, 0.05f * 117.0f * 60.0f / step},
      {"faster than the display", 0.5f, 20.0f, 0.5f * 117.0f * 60.0f / step},
      {"not paced", 0.05f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StillScene still;
    for (int i = 0; i < 3; ++i) {
      still.block->SetPosition(still.block->Position() + glm::vec3(c.unitsAFrame, 0.0f, 0.0f));
      still.s.render->PaceAt(c.asked);
      still.s.Frame();
    }
    EXPECT_NEAR(still.s.render->FrameRate(), c.rate, 0.01f * c.rate);
  }

  // A block that moved fast and stopped keeps the raised rate for a while.
  {
    StillScene moved;
    const float raised = 0.5f * 117.0f * 60.0f / step;
    const auto frameAsked = [&moved] {
      moved.s.render->PaceAt(20.0f);
      moved.s.Frame();
    };
    moved.block->SetPosition({0.5f, 0.0f, 0.0f});
    frameAsked();
    moved.block->SetPosition({0.55f, 0.0f, 0.0f});
    for (int i = 0; i < 50; ++i) frameAsked();
    EXPECT_NEAR(moved.s.render->FrameRate(), raised, 0.01f * raised);
    moved.block->SetPosition({0.6f, 0.0f, 0.0f});
    for (int i = 0; i < 15; ++i) frameAsked();
    EXPECT_EQ(moved.s.render->FrameRate(), 20.0f);
  }

  // A sprite of the world moves as a mesh does; one that goes is a new layout.
  StillScene still;
  still.badge->SetPosition({2.0f, 0.5f, 0.0f});
  still.s.render->PaceAt(5.0f);
  still.s.Frame();
  EXPECT_NEAR(still.s.render->FrameRate(), 0.5f * 117.0f * 60.0f / step, 0.1f) << "a sprite moved";
  still.badge->SetActive(false);
  still.s.render->PaceAt(5.0f);
  still.s.Frame();
  EXPECT_EQ(still.s.render->FrameRate(), 0.0f) << "a sprite went";
}

}  // namespace
}  // namespace plk
