#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TouchInput.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

struct PointerProbe final : Component {
  std::vector<glm::vec2> downs;
  void PointerDown(const PointerEvent& e) override { downs.push_back(e.screenPosition); }
};

struct AppProbe final : Component {
  std::vector<bool> backSeen;
  std::vector<bool> focus;
  void EveryFrame() override {
    backSeen.push_back(GetScene().GetSystem<InputRouter>()->BackPressed());
  }
  void AppFocus(bool f) override { focus.push_back(f); }
};

// Notes what queued input set off, marking anything that did not come inside a frame.
struct InputProbe final : Component {
  std::vector<std::string>* log = nullptr;
  void Note(const std::string& what) {
    log->push_back(GetScene().InFrame() ? what : what + " (outside a frame)");
  }
  void EveryFrame() override {
    if (GetScene().GetSystem<InputRouter>()->BackPressed()) Note("back");
  }
  void AppFocus(bool focused) override { Note(focused ? "focus gained" : "focus lost"); }
};

// At the reference resolution one canvas unit is one pixel and the canvas's origin is the
// screen's centre (540, 1170).
class UiPress : public testing::Test {
 protected:
  UiPress() {
    canvasNode = s.scene.CreateNode("Canvas");
    canvas = canvasNode->AddComponent<Canvas>();
    panel = Element("Panel", {0, 0}, {1080, 2340}, false);
    a = Element("A", {0, 0}, {300, 200}, true);
    b = Element("B", {100, 0}, {300, 200}, true);
    auto* caption = s.scene.CreateNode("Caption", b)->AddComponent<TextLabel>();
    caption->size = {300, 200};  // over B, but labels let presses through
    clicks.clear();
  }

  SceneNode* Element(const std::string& name, glm::vec2 at, glm::vec2 size, bool button,
                     SceneNode* parent = nullptr) {
    SceneNode* n = s.scene.CreateNode(name, parent ? parent : canvasNode);
    n->SetLocalPosition({at, 0.0f});
    n->AddComponent<Image>()->size = size;
    if (button)
      n->AddComponent<Button>()->AddSceneBinding([this, name] { clicks.push_back(name); });
    return n;
  }
  static glm::vec2 Px(float x, float y) { return {540.0f + x, 1170.0f + y}; }

  test::PresentedScene s;
  SceneNode* canvasNode = nullptr;
  Canvas* canvas = nullptr;
  SceneNode *panel = nullptr, *a = nullptr, *b = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiPress, ThePressGoesToTheTopmostActiveRaycastTarget) {
  const glm::vec2 overlap = Px(100, 0);
  auto r = s.input->PressAt(overlap);
  EXPECT_TRUE(r.onControl);
  EXPECT_TRUE(r.clicked);
  EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));

  b->SetActive(false);
  s.input->PressAt(overlap);
  a->GetComponent<Button>()->interactable = false;
  r = s.input->PressAt(overlap);
  EXPECT_TRUE(r.onControl);  // a disabled button still stops the press...
  EXPECT_FALSE(r.clicked);   // ...without a click
  a->GetComponent<Button>()->interactable = true;

  a->GetComponent<Image>()->raycastTarget = false;
  r = s.input->PressAt(overlap);
  EXPECT_TRUE(r.onControl);  // the panel behind
  EXPECT_FALSE(r.clicked);
  EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));

  panel->SetActive(false);
  EXPECT_FALSE(s.input->PressAt(overlap).onControl);

  // A picture inside a button clicks that button.
  a->GetComponent<Image>()->raycastTarget = true;
  Element("Icon", {0, 0}, {50, 50}, false, a);
  s.input->PressAt(Px(0, 0));
  EXPECT_EQ(clicks.back(), "A");
}

TEST_F(UiPress, HigherCanvasesAreOnTopAndRotatedElementsHitTheirOwnShape) {
  SceneNode* top = s.scene.CreateNode("Overlay");
  Canvas* overlay = top->AddComponent<Canvas>();
  overlay->sortingOrder = 1;
  SceneNode* cover = Element("Cover", {100, 0}, {100, 100}, true, top);
  s.input->PressAt(Px(100, 0));
  overlay->sortingOrder = -1;
  s.input->PressAt(Px(100, 0));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Cover", "B"}));

  // The settings button turns: a square at 45 degrees is a diamond.
  cover->SetLocalPosition({0, 600, 0});
  cover->SetLocalScale({2, 2, 1});
  cover->SetLocalEulerAngles({0, 0, 45});
  overlay->sortingOrder = 1;
  clicks.clear();
  s.Frame();                       // a control acts once per frame
  s.input->PressAt(Px(130, 600));  // beyond the unturned square, inside the diamond
  s.input->PressAt(Px(90, 690));   // inside the unturned square, beyond the diamond
  EXPECT_EQ(clicks, (std::vector<std::string>{"Cover"}));
}

// However many fingers reach a control in one frame, by pointer or by name, it acts once; the
// next frame it acts again. Another control in the same frame is its own.
TEST_F(UiPress, AControlActsAtMostOncePerFrame) {
  for (int i = 0; i < 3; ++i) s.input->PressAt(Px(-100, 0));
  s.input->PressControl("A");
  s.input->PressControl("B");
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
  s.Frame();
  s.input->PressControl("A");
  s.input->PressAt(Px(-100, 0));
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(UiPress, PointerDownReachesTheHitNodeOnly) {
  auto* onB = b->AddComponent<PointerProbe>();
  auto* onCanvas = canvasNode->AddComponent<PointerProbe>();
  s.input->PressAt(Px(200, 50));
  ASSERT_EQ(onB->downs.size(), 1u);
  EXPECT_EQ(onB->downs[0], Px(200, 50));
  EXPECT_TRUE(onCanvas->downs.empty());
}

TEST_F(UiPress, TheListenerSettingDecidesWhetherControlPressesReachTheCourse) {
  auto* touch = s.scene.CreateNode("Touch")->AddComponent<TouchInput>();
  std::vector<glm::vec2> presses;
  touch->AddFingerDownListener([&](glm::vec2 p) { presses.push_back(p); });
  panel->SetActive(false);

  touch->countPressesOnControls = false;  // the game's setting
  auto r = s.input->PressAt(Px(-100, 0));
  EXPECT_TRUE(r.clicked);
  EXPECT_EQ(r.coursePresses, 0);
  EXPECT_TRUE(presses.empty());
  r = s.input->PressAt(Px(0, 800));
  EXPECT_FALSE(r.onControl);
  EXPECT_EQ(r.coursePresses, 1);
  s.Frame();
  EXPECT_EQ(s.input->PressControl("A"), InputRouter::ControlPress::Pressed);
  EXPECT_EQ(presses.size(), 1u);
  // The space bar and a script's tap are course presses wherever they are.
  EXPECT_EQ(s.input->PressCourse(Px(-100, 0)), 1);
  EXPECT_EQ(presses.size(), 2u);

  touch->countPressesOnControls = true;
  s.Frame();
  r = s.input->PressAt(Px(-100, 0));
  EXPECT_TRUE(r.clicked);
  EXPECT_EQ(r.coursePresses, 1);
  EXPECT_EQ(presses.size(), 3u);

  touch->Node().SetActive(false);
  EXPECT_EQ(s.input->PressCourse(Px(0, 0)), 0);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A", "A"}));
}

TEST_F(UiPress, ControlsAreListedAndPressedByName) {
  SceneNode* hidden = Element("Shop", {0, -600}, {100, 100}, true);
  hidden->SetActive(false);
  std::vector<std::string> names;
  s.input->ListControls(names);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  names.clear();
  s.input->ListControls(names, true);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Shop"}));

  auto* probe = a->AddComponent<PointerProbe>();
  EXPECT_EQ(s.input->PressControl("A"), InputRouter::ControlPress::Pressed);
  ASSERT_EQ(probe->downs.size(), 1u);
  EXPECT_NEAR(probe->downs[0].x, 540.0f, 0.01f);  // where a finger on its centre would be
  EXPECT_NEAR(probe->downs[0].y, 1170.0f, 0.01f);
  EXPECT_EQ(s.input->PressControl("Shop"), InputRouter::ControlPress::Inactive);
  EXPECT_EQ(s.input->PressControl("Nowhere"), InputRouter::ControlPress::Unknown);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(UiPress, UiNodesMovedToMappedScreenPointsAreHitThere) {
  for (const glm::ivec2 screen : {glm::ivec2(1080, 2340), glm::ivec2(540, 1170),
                                  glm::ivec2(1440, 1080), glm::ivec2(900, 2400)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    s.render->GetScreen().SetSize(screen);
    s.camera->Node().SetPosition({7.5f, 1.0f, -10.0f});  // the view has scrolled
    s.Frame();  // the canvas follows the camera and the screen

    SceneNode* mover = Element("Mover", {0, 0}, {40, 40}, true);
    const glm::vec2 p(screen.x * 0.3f, screen.y * 0.8f);
    mover->SetPosition(s.camera->ScreenToWorld({p, 0.0f}));
    clicks.clear();
    s.input->PressAt(p);
    // Moving only its world height, as the hit pop-up does, keeps it under the same column.
    const float y = s.camera->ScreenToWorld({0.0f, screen.y / 1.1f, 0.0f}).y;
    mover->SetPosition({mover->Position().x, y, mover->Position().z});
    s.Frame();
    s.input->PressAt({p.x, screen.y / 1.1f});
    s.input->PressAt(p);  // it has left this point
    EXPECT_EQ(clicks, (std::vector<std::string>{"Mover", "Mover"}));
    s.scene.DestroyNow(mover);
  }
}

TEST_F(UiPress, BackIsSeenForOneFrameAndFocusReachesComponents) {
  auto* probe = s.scene.CreateNode("Probe")->AddComponent<AppProbe>();
  s.input->Back();
  s.Frame();
  s.Frame();
  EXPECT_EQ(probe->backSeen, (std::vector<bool>{true, false}));
  s.input->Focus(false);
  s.input->Focus(true);
  EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
  EXPECT_FALSE(s.input->QuitRequested());
  s.input->RequestQuit();
  EXPECT_TRUE(s.input->QuitRequested());
}

TEST_F(UiPress, QueuedInputWaitsForTheNextFrameAndArrivesInsideItInOrder) {
  std::vector<std::string> log;
  auto* probe = s.scene.CreateNode("Probe")->AddComponent<InputProbe>();
  probe->log = &log;
  for (SceneNode* n : {a, b})
    n->GetComponent<Button>()->AddSceneBinding(
        [probe, n] { probe->Note("click " + std::string(n->Name())); });
  auto* touch = s.scene.CreateNode("Touch")->AddComponent<TouchInput>();
  touch->countPressesOnControls = false;
  InputQueue& queue = s.input->Queue();
  // The first course press records another: it waits for the frame after.
  bool again = true;
  touch->AddFingerDownListener([&](glm::vec2) {
    probe->Note("course");
    if (again) queue.PressCourse(Px(0, 700));
    again = false;
  });

  queue.Focus(false);
  queue.PressAt(Px(-100, 0));  // on A alone
  queue.PressCourse(Px(0, 800));
  EXPECT_EQ(queue.PressControl("B"), ControlPress::Pressed);
  queue.Back();
  queue.Focus(true);
  EXPECT_TRUE(log.empty()) << "nothing is delivered before the frame";
  EXPECT_TRUE(clicks.empty());

  s.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"focus lost", "click A", "course", "click B",
                                           "focus gained", "back"}));
  log.clear();
  s.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"course"}));
  log.clear();
  s.Frame();
  EXPECT_TRUE(log.empty()) << "each event is delivered once";
}

TEST_F(UiPress, AQueuedControlPressIsCheckedWhenRecordedAndAgainWhenDelivered) {
  SceneNode* shop = Element("Shop", {0, -600}, {100, 100}, true);
  shop->SetActive(false);
  InputQueue& queue = s.input->Queue();
  EXPECT_EQ(queue.PressControl("Nowhere"), ControlPress::Unknown);
  EXPECT_EQ(queue.PressControl("Shop"), ControlPress::Inactive);
  // A's click hides B, so the press on B recorded after it finds B hidden.
  a->GetComponent<Button>()->AddSceneBinding([this] { b->SetActive(false); });
  EXPECT_EQ(queue.PressControl("A"), ControlPress::Pressed);
  EXPECT_EQ(queue.PressControl("B"), ControlPress::Pressed);
  shop->SetActive(true);  // the refused press stays refused
  s.Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));

  // Destroyed before the frame: nothing to click.
  EXPECT_EQ(queue.PressControl("Shop"), ControlPress::Pressed);
  s.scene.DestroyNow(shop);
  s.Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace plk
