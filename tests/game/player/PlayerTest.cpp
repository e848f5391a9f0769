#include <gtest/gtest.h>

#include "game/player/PlayerSkins.h"
#include "tests/game/player/PlayScene.h"

namespace plk::test {
namespace {

// Every wall moves in legs of exactly `seconds`, from its first rise on.
void FixLegs(PlayScene& s, float seconds) {
  for (const Handle<Wall>& w : s.course.walls) {
    w->minTime = seconds;
    w->maxTime = seconds;
  }
}

TEST(PlayerTap, ThrowsWithTheImpulsesAndSinksTheWallItLeaves) {
  PlayScene s;
  s.Load();
  ASSERT_TRUE(s.StartAndLand());
  Wall* left = s.ClungWall();
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(s.PieceBody()->IsSleeping());
  s.Seconds(0.2f);
  ASSERT_TRUE(s.Clinging());
  const float heightAtTap = left->Node().Position().y;
  const int tapsBefore = s.audio->PlayCount("tap");

  EXPECT_EQ(s.Tap(), 1);
  // Stopped, then 20 up and 5 right as impulses on the piece's mass.
  const float mass = s.PieceBody()->Mass();
  const glm::vec3 v = s.PieceBody()->Velocity();
  EXPECT_NEAR(v.x, 5.0f / mass, 1e-4f);
  EXPECT_NEAR(v.y, 20.0f / mass, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
  EXPECT_FALSE(s.Clinging());
  EXPECT_EQ(s.pieces.playerParent->Parent(), nullptr);
  EXPECT_EQ(s.Piece()->sankWallSinceRise, 1);
  EXPECT_EQ(s.audio->PlayCount("tap"), tapsBefore + 1);

  // The wall it left sinks at once, over a full leg, whatever it was doing.
  s.Frames(3);
  const float h1 = left->Node().Position().y;
  EXPECT_LT(h1, heightAtTap);
  s.Frames(3);
  EXPECT_LT(left->Node().Position().y, h1);
  s.RunUntil([&] { return left->Node().Position().y <= left->wallMinHeight + 1e-4f; },
             left->timeToMoveWall + 0.1f);
  EXPECT_NEAR(left->Node().Position().y, left->wallMinHeight, 1e-4f);
}

// The scene's tuning: a tap timed so the next wall is not standing much higher carries the piece
// onto the next wall (or the one after), and the hop stays inside the view.
TEST(PlayerTap, ATimedTapFromAWallLandsOnTheNextWallInsideTheView) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    PlayScene s(seed);
    s.Load();
    ASSERT_TRUE(s.StartAndLand());
    for (int hop = 0; hop < 4; ++hop) {
      Wall* from = s.ClungWall();
      ASSERT_NE(from, nullptr) << "seed " << seed << " hop " << hop;
      auto next = [&](int ahead) {
        const float x = from->Node().Position().x + 2.0f * static_cast<float>(ahead);
        for (const Handle<Wall>& w : s.course.walls)
          if (std::abs(w->Node().Position().x - x) < 0.01f) return w.Get();
        return static_cast<Wall*>(nullptr);
      };
      ASSERT_TRUE(s.RunUntil(
          [&] { return next(1)->Node().Position().y < from->Node().Position().y + 0.5f; }, 4.0f));
      const float viewTop = s.camera.mainCamera->Position().y + s.camera.camera->orthographicSize;
      s.Tap();
      float highest = -100.0f;
      ASSERT_TRUE(s.RunUntil(
          [&] {
            highest = std::max(highest, s.Piece()->Node().Position().y);
            return s.Clinging() && s.ClungWall() != from;
          },
          3.0f))
          << "seed " << seed << " hop " << hop;
      EXPECT_TRUE(s.ClungWall() == next(1) || s.ClungWall() == next(2))
          << "seed " << seed << " hop " << hop;
      EXPECT_LT(highest + 0.3f, viewTop);
    }
  }
}

TEST(PlayerTap, SinksNoSecondWallUntilSomeWallRises) {
  PlayScene s;
  s.Load();
  // Legs of 3 s: the walls rise until 3 s, sink until 6 s; only the tapped wall rises sooner.
  FixLegs(s, 3.0f);
  ASSERT_TRUE(s.StartAndLand());
  Wall* first = s.ClungWall();
  s.Tap();
  const double sunkAt = s.scene.Clock().Time();
  ASSERT_TRUE(s.RunUntil([&] { return s.Clinging() && s.ClungWall() != first; }, 3.0f));
  Wall* second = s.ClungWall();
  ASSERT_LT(s.scene.Clock().Time(), 2.9);  // still rising: nothing rose since the first sink
  const TweenHandle secondLeg = second->legTween;

  s.Tap();
  EXPECT_FALSE(s.Clinging());
  EXPECT_EQ(second->legTween.id, secondLeg.id);  // not sunk: its rise goes on
  EXPECT_TRUE(s.scene.Tweens().IsPlaying(secondLeg));
  EXPECT_EQ(s.Piece()->sankWallSinceRise, 1);

  // The first wall's sink ends 3 s after the tap and it rises again: the guard opens.
  ASSERT_TRUE(s.RunUntil([&] { return s.Piece() && s.Piece()->sankWallSinceRise == 0; }, 4.0f));
  EXPECT_NEAR(s.scene.Clock().Time(), sunkAt + 3.0, 0.05);
}

TEST(PlayerHits, OneHitPerWallPerPassAndNoneForANewPieceOnTheRearmostWall) {
  PlayScene s;
  s.Load();
  // The first piece falls onto the rearmost wall of the pool instead of the third, and the view
  // stands still so that wall is not recycled under it.
  s.pieces.skins->playerInstantiateOffset = {-4.0f, 8.8f, 0.0f};
  s.camera.mover->camSpeed = 0.0f;
  s.camera.mover->speedToIncrease = 0.0f;
  s.StartRun();
  ASSERT_TRUE(s.RunUntil([&] { return s.Clinging(); }, 3.0f));
  Wall* rear = s.ClungWall();
  EXPECT_EQ(rear, WallSpawner::Instance(s.scene)->frontWall.Get());
  EXPECT_TRUE(rear->playerCollided);
  EXPECT_EQ(s.gm->HitsIn1Run(), 0);
  EXPECT_EQ(s.vibration->Count(), 1);  // the strike itself still buzzes
  EXPECT_TRUE(s.Piece()->collidedNthTime);

  // A hop straight up lands on the same wall again in the same pass: no second hit.
  s.Piece()->Xforce = 0.0f;
  s.Tap();
  ASSERT_TRUE(s.RunUntil([&] { return s.Clinging(); }, 3.0f));
  EXPECT_EQ(s.ClungWall(), rear);
  EXPECT_EQ(s.gm->HitsIn1Run(), 0);
  EXPECT_EQ(s.vibration->Count(), 1);

  // The next wall scores: one hit, its sound, the 80 ms vibration and the stored total.
  s.Piece()->Xforce = 5.0f;
  s.Tap();
  ASSERT_TRUE(s.RunUntil([&] { return s.Clinging() && s.ClungWall() != rear; }, 3.0f));
  EXPECT_EQ(s.gm->HitsIn1Run(), 1);
  EXPECT_EQ(s.store->GetInt("TotalHits"), 1);
  EXPECT_EQ(s.audio->PlayCount("hit"), 1);
  EXPECT_EQ(s.vibration->Count(), 2);
  EXPECT_EQ(s.vibration->LastMilliseconds(), 80);
}

TEST(PlayerHits, VibrationFollowsTheSwitch) {
  PlayScene s;
  s.Load();
  VibrationManager::Instance(s.scene)->vibrationEnabled = false;
  ASSERT_TRUE(s.StartAndLand());
  EXPECT_EQ(s.gm->HitsIn1Run(), 1);  // the third wall is not the rearmost: the landing scores
  EXPECT_EQ(s.vibration->Count(), 0);
}

TEST(PlayerCling, RidesTheWallItLandedOn) {
  PlayScene s;
  s.Load();
  ASSERT_TRUE(s.StartAndLand());
  const Wall* wall = s.ClungWall();
  const float offset = s.Piece()->Node().Position().y - wall->Node().Position().y;
  const float start = wall->Node().Position().y;
  float travelled = 0.0f;
  for (int i = 0; i < 90; ++i) {
    s.Frames(1);
    ASSERT_TRUE(s.Clinging()) << "frame " << i;
    ASSERT_TRUE(s.PieceBody()->IsSleeping());
    ASSERT_NEAR(s.Piece()->Node().Position().y - wall->Node().Position().y, offset, 1e-4f);
    travelled = std::max(travelled, std::abs(wall->Node().Position().y - start));
  }
  EXPECT_GT(travelled, 0.5f);
  // The trail, the piece's first child, is hidden while it clings and shows once it flies.
  EXPECT_FALSE(s.Piece()->Node().Child(0)->ActiveSelf());
  s.Tap();
  s.Frames(1);
  EXPECT_TRUE(s.Piece()->Node().Child(0)->ActiveSelf());
}

TEST(PlayerDeath, LeavingTheViewEndsTheRunOnce) {
  PlayScene s;
  s.Load();
  SceneNode* panel = s.scene.CreateNode("Game Over Panel");
  s.gm->gameOverPanel = panel;
  ASSERT_TRUE(s.StartAndLand());
  // Left standing, the piece is carried out of the view by the scroll.
  ASSERT_TRUE(s.RunUntil([&] { return !Player::Instance(s.scene); }, 30.0f));
  EXPECT_EQ(s.gm->gameState, GameManager::GameState::Over);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(s.audio->PlayCount("death"), 1);
  EXPECT_NE(s.scene.FindNode("Explosion"), nullptr);

  // Nothing kills twice, taps do nothing, and the explosion is gone after its second.
  panel->SetActive(false);
  const int taps = s.audio->PlayCount("tap");
  EXPECT_EQ(s.Tap(), 1);
  s.Seconds(1.1f);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(s.audio->PlayCount("death"), 1);
  EXPECT_EQ(s.audio->PlayCount("tap"), taps);
  EXPECT_EQ(s.scene.FindNode("Explosion"), nullptr);
}

TEST(PlayerDeath, TwoDeadlyEventsInOneFrameKillOnce) {
  PlayScene s;
  s.Load();
  ASSERT_TRUE(s.StartAndLand());
  Player* piece = s.Piece();
  piece->Kill();
  piece->LeftView();
  piece->Kill();
  s.Frames(1);
  EXPECT_FALSE(Player::Instance(s.scene));
  EXPECT_EQ(s.audio->PlayCount("death"), 1);
  // Exactly one explosion shows, wherever in the scene it waits between deaths.
  int shown = 0;
  const auto count = [&shown](const SceneNode& node, const auto& self) -> void {
    if (node.Name() == "Explosion" && node.ActiveInScene()) ++shown;
    for (const SceneNode* child : node.Children()) self(*child, self);
  };
  for (const SceneNode* root : s.scene.Roots()) count(*root, count);
  EXPECT_EQ(shown, 1);
}

TEST(PlayerDeath, TheDestroyerKillsAndTurnsHarmlessInBurstMode) {
  PlayScene s;
  s.Load();
  ASSERT_TRUE(s.StartAndLand());
  SceneNode* destroyer = s.course.destroyer.Get();
  EXPECT_FALSE(destroyer->GetComponent<BoxCollider>()->IsTrigger());
  // Hung just above the piece, it is what the next hop runs into.
  destroyer->SetPosition(s.Piece()->Node().Position() + glm::vec3(0.0f, 1.5f, 0.0f));
  s.Tap();
  ASSERT_TRUE(s.RunUntil([&] { return !Player::Instance(s.scene); }, 1.0f));
  EXPECT_EQ(s.gm->gameState, GameManager::GameState::Over);
  EXPECT_EQ(s.audio->PlayCount("death"), 1);

  s.store->SetInt("BurstMode", 1);
  s.Frames(2);
  EXPECT_TRUE(destroyer->GetComponent<BoxCollider>()->IsTrigger());
}

}  // namespace
}  // namespace plk::test
