#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ProgressStore.h"
#include "game/menus/Item.h"
#include "game/player/PlayerSkins.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PieceShapes.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace plk::test {
namespace {

using Press = InputRouter::ControlPress;
using Skin = PlayerSkins::EquipedSkin;

// The game headless with the shop slid in, for a returning player with `diamonds` at `level`.
class ShopScene : public GameSceneFixture {
 public:
  explicit ShopScene(const AdSimulation& ads = NoVideos()) : GameSceneFixture(1, ads) {}

  void Open(int diamonds, int level = 5) {
    MakeReturningPlayer();
    store->SetInt("Diamond", diamonds);
    store->SetInt("Level", level);
    Load();
    Frames(1);
    // Press before the brackets is the fixture's method, while Press before the colons is the
    // alias above: a name followed by :: is looked up among types and namespaces, so the method
    // does not hide it.
    EXPECT_EQ(Press("ShopButton"), Press::Pressed);
    Seconds(0.6f);
  }
  // The items are indexed by the enum's value, so their order in the scene must stay that of
  // EquipedSkin.
  Item& Entry(Skin skin) { return *refs.shop.items[static_cast<size_t>(skin)]; }
  bool Shown(const Handle<SceneNode>& panel) const { return panel->ActiveSelf(); }
  bool Owns(const char* key) const { return store->GetInt(key) > 0; }
};

// The triangle costs 20, so 20 - 20 leaves 0: a balance equal to the price is enough. Until the
// yes is pressed nothing is owned.
TEST(Shop, ABalanceEqualToThePriceBuysAndLeavesNothing) {
  ShopScene s;
  s.Open(20);
  EXPECT_EQ(s.Press("ShopItemTriangle"), Press::Pressed);
  EXPECT_TRUE(s.Shown(s.refs.shop.purchaseSurePanel));
  EXPECT_FALSE(s.Owns("Triangle"));
  EXPECT_EQ(s.Press("SureYesButton"), Press::Pressed);
  EXPECT_FALSE(s.Shown(s.refs.shop.purchaseSurePanel));
  EXPECT_EQ(s.store->GetInt("Diamond"), 0);
  EXPECT_TRUE(s.Owns("Triangle"));
  // Bought is equipped at once, and the card says so.
  EXPECT_EQ(s.store->GetInt("Equip"), static_cast<int>(Skin::Triangle));
  EXPECT_TRUE(s.Shown(s.refs.shop.equipSkinPanel));
  s.Frames(1);
  EXPECT_EQ(s.Label("TriangleState"), "EQUIPPED");
  EXPECT_EQ(s.Label("CircleState"), "OWNED");
}

TEST(Shop, TooFewDiamondsShowTheShortfall) {
  ShopScene s;
  s.Open(7);
  EXPECT_EQ(s.Label("SquareState"), "10");
  s.Press("ShopItemSquare");
  EXPECT_TRUE(s.Shown(s.refs.shop.notEnoughDiamondPanel));
  EXPECT_FALSE(s.Shown(s.refs.shop.purchaseSurePanel));
  // The square costs 10 and the player has 7, so the notice asks for the missing 3, not for the
  // whole price.
  EXPECT_EQ(s.Label("DiamondsRequiredText"), "3");
  EXPECT_EQ(s.store->GetInt("Diamond"), 7);
  EXPECT_FALSE(s.Owns("Square"));
}

TEST(Shop, TheShortfallNoticeOffersAVideoWhileOneCanPlay) {
  for (const bool videos : {true, false}) {
    SCOPED_TRACE(videos);
    ShopScene s(videos ? AdSimulation{} : GameSceneFixture::NoVideos());
    s.Open(7);
    // Gives the first video time to load, so that the offer can appear in the case with videos.
    s.Seconds(1.0f);
    s.Press("ShopItemSquare");
    // The offer follows the videos' availability within 30 frames.
    s.Frames(30);
    // The notice has two sets of buttons that exclude each other: video and no while a video can
    // play, a lone OK otherwise.
    EXPECT_EQ(s.Find("ShopVideoButton") != nullptr, videos);
    EXPECT_EQ(s.Find("ShopNoButton") != nullptr, videos);
    EXPECT_EQ(s.Find("NotEnoughDiamondOkButton") != nullptr, !videos);
    if (!videos) continue;
    s.Press("ShopVideoButton");
    s.Frames(1);
    EXPECT_FALSE(s.Shown(s.refs.shop.notEnoughDiamondPanel));
    EXPECT_EQ(s.scene.Clock().TimeScale(), 0.0f) << "the video plays";
  }
}

TEST(Shop, ALevelShapeUnlocksAtItsLevelFree) {
  struct Case {
    int level;
    bool unlocked;
  };
  // The two levels sit on either side of the pentagon's limit of 8: reaching it is enough. The
  // diamonds stay at 100 in both cases, and a refused unlock leaves the circle equipped.
  for (const Case c : {Case{7, false}, Case{8, true}}) {
    SCOPED_TRACE(c.level);
    ShopScene s;
    s.Open(100, c.level);
    EXPECT_EQ(s.Label("PentagonState"), c.unlocked ? "UNLOCK" : "LEVEL 8");
    s.Press("ShopItemPentagon");
    EXPECT_EQ(s.Owns("Pentagon"), c.unlocked);
    EXPECT_EQ(s.Shown(s.refs.shop.notEnoughLevelPanel), !c.unlocked);
    EXPECT_FALSE(s.Shown(s.refs.shop.purchaseSurePanel));
    EXPECT_EQ(s.store->GetInt("Diamond"), 100);
    EXPECT_EQ(s.store->GetInt("Equip"), c.unlocked ? static_cast<int>(Skin::Pentagon) : 0);
  }
}

TEST(Shop, AnEntryIgnoresTheOtherKindOfPurchaseAndAnOwnedOneBoth) {
  ShopScene s;
  s.Open(500, 30);
  Item& byLevel = s.Entry(Skin::Kite);
  Item& bought = s.Entry(Skin::Star);
  // Called directly rather than through the card, since the kite goes by level and the star by
  // diamonds: the wrong call must neither buy nor open the confirmation.
  byLevel.PurchaseItem();
  bought.PurchaseItemByLevel();
  EXPECT_FALSE(s.Owns("Kite"));
  EXPECT_FALSE(s.Owns("Star"));
  EXPECT_FALSE(s.Shown(s.refs.shop.purchaseSurePanel));
  EXPECT_EQ(s.store->GetInt("Diamond"), 500);

  // The circle is owned from the first start on: neither purchase touches it.
  Item& circle = s.Entry(Skin::Circle);
  ASSERT_TRUE(circle.owned);
  // The flag is set to suit the call that follows each time, so the kind of purchase cannot be
  // what stops it; being owned has to.
  circle.ownBasedOnLevel = false;
  circle.PurchaseItem();
  circle.ownBasedOnLevel = true;
  circle.PurchaseItemByLevel();
  EXPECT_FALSE(s.Shown(s.refs.shop.purchaseSurePanel));
  EXPECT_FALSE(s.Shown(s.refs.shop.notEnoughLevelPanel));
  EXPECT_EQ(s.store->GetInt("Diamond"), 500);
  // An unowned entry cannot be equipped.
  bought.EquipItem();
  EXPECT_EQ(s.store->GetInt("Equip"), 0);
}

TEST(Shop, DismissingOneConfirmationThenConfirmingAnotherBuysOnlyTheSecond) {
  ShopScene s;
  s.Open(40);
  s.Press("ShopItemSquare");
  s.Press("SureNoButton");
  EXPECT_FALSE(s.Shown(s.refs.shop.purchaseSurePanel));
  s.Press("ShopItemTriangle");
  s.Press("SureYesButton");
  EXPECT_FALSE(s.Owns("Square"));
  EXPECT_TRUE(s.Owns("Triangle"));
  // Only the triangle's 20 is gone from the 40. Had the dismissed square's purchase stayed on the
  // yes button, its 10 would have gone too.
  EXPECT_EQ(s.store->GetInt("Diamond"), 20);
  // The yes carries the latest entry's purchase only, besides its own closing.
  EXPECT_EQ(s.refs.pieces.skins->sureYesButton->ListenerCount(), 1u);
}

TEST(Shop, TheNextRunsPieceIsTheBoughtShape) {
  ShopScene s;
  s.Open(10);
  s.Press("ShopItemSquare");
  s.Press("SureYesButton");
  s.Press("ShopBackButton");
  // Play is refused until the shop has slid back, so the run can start only after this wait.
  s.Seconds(0.6f);
  ASSERT_EQ(s.Press("PlayButton"), Press::Pressed);
  s.Frames(2);
  ASSERT_TRUE(s.Piece());
  EXPECT_EQ(s.Piece()->Node().GetComponent<MeshRenderer>()->GetMesh(),
            MeshFactory::Piece(PieceShape::Square));
}

// A window resized, or a phone turned, lays the shop out again for its new shape: two rows of
// eight on a wide screen, four of four on a tall one, and on a short one cards wide and tall
// enough for their text at the smallest size.
TEST(Shop, TheGridFollowsTheScreensShape) {
  ShopScene s;
  s.Open(0);
  const struct {
    glm::ivec2 screen;
    size_t rows;
  } kShapes[] = {{{1920, 1080}, 2}, {{320, 480}, 4}, {{1080, 2340}, 4}};
  for (const auto& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.screen.x << "x" << shape.screen.y);
    s.scene.GetSystem<RenderSystem>()->GetScreen().SetSize(shape.screen);
    s.Frames(2);
    std::set<float> rows;
    const float perUnit = s.Find("ShopGrid")->GetComponentInParent<Canvas>()->ScaleFactor();
    for (int i = 0; i < kPieceShapeCount; ++i) {
      const std::string name(PieceShapeName(static_cast<PieceShape>(i)));
      rows.insert(s.Find(("ShopItem" + name).c_str())->LocalPosition().y);
      for (const char* part : {"Name", "State"}) {
        TextLabel* label = s.Find((name + part).c_str())->GetComponent<TextLabel>();
        const glm::vec2 text = label->TextExtent(perUnit);
        EXPECT_LE(text.x, label->size.x) << name << part;
        EXPECT_LE(text.y, label->size.y) << name << part;
      }
    }
    EXPECT_EQ(rows.size(), shape.rows);
  }
}

// On a bare store and on the one the program opens, whatever the program keeps in range.
TEST(Shop, AStoredShapeOutsideTheSixteenReadsAsTheCircle) {
  for (const bool programs : {false, true})
    for (const int stored : {16, 99, -1}) {
      SCOPED_TRACE(testing::Message() << stored << (programs ? " program's store" : " bare store"));
      testing_support::TempDir dir;
      GameSceneFixture g(1, GameSceneFixture::NoVideos(), {},
                         programs ? OpenProgressStore(dir.Path()) : std::make_unique<PrefsStore>());
      g.store->SetInt("Equip", stored);
      ASSERT_TRUE(g.StartAndLand());
      EXPECT_EQ(g.Piece()->Node().GetComponent<MeshRenderer>()->GetMesh(),
                MeshFactory::Piece(PieceShape::Circle));
      // Read as the circle, it is stored as the circle again.
      EXPECT_EQ(g.store->GetInt("Equip"), 0);
    }
}

}  // namespace
}  // namespace plk::test
