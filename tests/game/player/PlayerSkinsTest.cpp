#include <gtest/gtest.h>

#include "game/player/PlayerSkins.h"
#include "game/player/Player_Trail.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/player/PlayScene.h"

namespace plk::test {
namespace {

const Mesh* PieceMesh(const PlayScene& s) {
  return s.Piece()->Node().GetComponent<MeshRenderer>()->GetMesh().get();
}

TEST(PlayerSkins, TheRunsPieceHasTheEquippedShapeAndFallsOntoTheThirdWall) {
  PlayScene s;
  s.Load();
  SceneNode* notice = s.scene.CreateNode("Equipped Notice");
  s.pieces.skins->equipSkinPanel = notice;
  s.Frames(1);
  // A fresh install equips the circle: stored, and announced.
  EXPECT_TRUE(s.store->AllEntries().contains("Equip"));
  EXPECT_EQ(s.store->GetInt("Equip"), 0);
  EXPECT_TRUE(notice->ActiveSelf());
  EXPECT_FALSE(Player::Instance(s.scene));  // no piece before the run

  s.pieces.skins->EquipItem(PlayerSkins::EquipedSkin::Star);
  EXPECT_EQ(s.store->GetInt("Equip"), 10);
  const Wall* startWall = WallSpawner::Instance(s.scene)->wallPool[2].Get();
  const glm::vec3 start = startWall->Node().Position();
  s.StartRun();
  s.Frames(1);
  ASSERT_TRUE(Player::Instance(s.scene));
  EXPECT_EQ(PieceMesh(s), MeshFactory::Piece(PieceShape::Star).get());
  EXPECT_EQ(s.pieces.skins->equipedSkin, PlayerSkins::EquipedSkin::Star);
  // Spawned 8.8 above the start wall (which moves on its own meanwhile), it lands on it.
  EXPECT_NEAR(s.Piece()->Node().Position().x, start.x, 1e-4f);
  EXPECT_GT(s.Piece()->Node().Position().y, start.y + 8.0f);
  ASSERT_TRUE(s.RunUntil([&] { return s.Clinging(); }, 2.0f));
  EXPECT_EQ(s.ClungWall(), startWall);
  std::printf("landed t=%f frontx=%f rear=%f\n", s.scene.Clock().Time(),
              WallSpawner::Instance(s.scene)->frontWall->Node().Position().x,
              s.camera.rearMarker->Position().x);

  // Only one piece per run, however long it lasts.
  s.Frames(30);
  std::vector<Player*> pieces;
  s.scene.FindObjectsOfType(pieces);
  EXPECT_EQ(pieces.size(), 1u);
  s.pieces.skins->ClearPlayerSkinData();
  EXPECT_EQ(s.pieces.skins->GetEquipedItem(), 0);
  SceneNode* next = s.pieces.skins->InstantiateEquipedItem({0.0f, 20.0f, 0.0f});
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetComponent<MeshRenderer>()->GetMesh().get(),
            MeshFactory::Piece(PieceShape::Circle).get());
}

TEST(PlayerTrail, TheNewestParticleTakesThePiecesRoll) {
  PlayScene s;
  s.Load();
  ASSERT_TRUE(s.StartAndLand());
  s.Tap();
  s.Frames(10);  // flying: the trail shows and leaves copies
  SceneNode& piece = s.Piece()->Node();
  piece.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  s.Frames(1);
  auto* trail = piece.Child(0)->GetComponent<ParticleSystem>();
  std::vector<Particle> live(static_cast<size_t>(trail->maxParticles));
  const int n = trail->GetParticles(live);
  ASSERT_GE(n, 2);
  // The particle that was the newest when the frame's updates were done, and no other.
  int turned = 0;
  for (int i = 0; i < n; ++i) {
    const float z = live[static_cast<size_t>(i)].rotation3D.z;
    if (std::abs(z + 30.0f) < 0.5f) {
      ++turned;
    } else {
      EXPECT_NEAR(z, 0.0f, 0.5f);
    }
  }
  EXPECT_EQ(turned, 1);
  EXPECT_EQ(piece.Child(0)->GetComponent<Player_Trail>()->particleBuffer.size(), live.size());
}

}  // namespace
}  // namespace plk::test
