#include <gtest/gtest.h>

#include <string_view>

#include "platform/engine/SceneMemory.h"
#include "platform/ui/FlashNote.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using State = GameManager::GameState;

// At game over, with 25 diamonds: a share press shows the note that the picture is ready (it never
// claims the picture was shared) and the note goes by itself; buying burst mode says so, and the
// balance read-out swells as the price is paid, then settles at its own size showing the stored
// balance.
TEST(ActionFeedback, ShareAndBurstPurchaseSayWhatTheyDidAndTheBalancePulses) {
  GameSceneFixture s;
  s.store->SetInt("Diamond", 25);
  ASSERT_TRUE(s.StartAndLand());
  ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 30.0f));
  s.Frames(40);  // the card is up
  const FlashNote* note = s.refs.run.actionNote.Get();
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->Node().ActiveInScene());

  ASSERT_EQ(s.Press("ShareButton"), InputRouter::ControlPress::Pressed);
  s.Frames(3);
  EXPECT_TRUE(note->Node().ActiveInScene());
  EXPECT_EQ(note->text->Text(), "Picture ready to share");
  s.Frames(180);
  EXPECT_FALSE(note->Node().ActiveInScene()) << "the note goes by itself";

  SceneNode* balance = s.Find("DiamondsText");
  ASSERT_NE(balance, nullptr);
  ASSERT_EQ(s.Press("BurstModeButton"), InputRouter::ControlPress::Pressed);
  s.Frames(6);
  EXPECT_TRUE(note->Node().ActiveInScene());
  EXPECT_EQ(note->text->Text(), "Burst mode on for the next run");
  EXPECT_GT(balance->LocalScale().x, 1.05f);
  EXPECT_EQ(s.Label("DiamondsText"), "5");
  s.Frames(30);
  EXPECT_EQ(balance->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(s.Label("DiamondsText"), "5");
}

// After load the note says what a press did, a longer text after a shorter one, without taking
// memory: nothing from the heap and no block of the scene's memory.
TEST(ActionFeedback, ANoteShownInPlayTakesNoMemory) {
  GameSceneFixture s;
  ASSERT_TRUE(s.StartAndLand());
  FlashNote* note = s.refs.run.actionNote.Get();
  ASSERT_NE(note, nullptr);
  for (std::string_view message : {"Picture ready to share", "Burst mode on for the next run"}) {
    SCOPED_TRACE(message);
    const uint64_t heap = test::HeapAllocations();
    const uint64_t blocks = scene_memory::Allocations();
    note->Show(message);
    EXPECT_EQ(test::HeapAllocations() - heap, 0u);
    EXPECT_EQ(scene_memory::Allocations() - blocks, 0u);
    EXPECT_EQ(note->text->Text(), message);
    s.Frames(30);
  }
}

}  // namespace
}  // namespace plk
