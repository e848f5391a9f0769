#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

class TextLabels : public testing::Test {
 protected:
  TextLabels() {
    SceneNode* canvas = s.scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    label = s.scene.CreateNode("HitsText", canvas)->AddComponent<TextLabel>();
    label->size = {600, 200};
    label->SetText("12");
  }

  // The label's batch in the last frame, or null when it drew nothing.
  const QuadBatch* Drawn() const {
    for (const QuadBatch& q : s.recorder->last.quadBatches)
      if (q.overlay) return &q;
    return nullptr;
  }

  test::PresentedScene s{{1080, 2340}, true};
  TextLabel* label = nullptr;
};

TEST_F(TextLabels, RenderedOnlyWhenTextOrSizeChanges) {
  s.Frame();
  ASSERT_EQ(label->RenderCount(), 1);
  ASSERT_NE(Drawn(), nullptr);
  const Texture* texture = Drawn()->texture;
  const uint64_t version = texture->Version();

  // What the game does every frame: the same text again, a blink, a pop.
  for (int i = 0; i < 5; ++i) {
    label->SetText("12");
    label->color.a = 0.2f * i;
    label->Node().SetLocalScale(glm::vec3(1.0f + 0.1f * i));
    s.Frame();
  }
  EXPECT_EQ(label->RenderCount(), 1);
  EXPECT_EQ(texture->Version(), version);  // so no back end uploads it again

  label->SetText("11");
  s.Frame();
  EXPECT_EQ(label->RenderCount(), 2);
  EXPECT_NE(texture->Version(), version);
  label->fontSize = 96.0f;
  s.Frame();
  EXPECT_EQ(label->RenderCount(), 3);
  s.render->GetScreen().SetSize({540, 1170});  // half the pixels per canvas unit
  s.Frame();
  EXPECT_EQ(label->RenderCount(), 4);

  // A hidden label renders its new text when it is shown again, once.
  label->Node().SetActive(false);
  label->SetText("10");
  s.Frame();
  EXPECT_EQ(label->RenderCount(), 4);
  label->Node().SetActive(true);
  s.Frame();
  s.Frame();
  EXPECT_EQ(label->RenderCount(), 5);
}

TEST_F(TextLabels, AlignedWithinItsRectangleAtTheScreensPixelSize) {
  s.Frame();
  const Texture* texture = Drawn()->texture;
  // 48 canvas units at one pixel per unit: League Spartan's line is about 45 pixels high.
  EXPECT_GT(texture->Height(), 40);
  EXPECT_LT(texture->Height(), 70);

  auto textSpan = [&] {
    const DrawList& l = s.recorder->last;
    const QuadBatch* q = Drawn();
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i = q->firstVertex; i < q->firstVertex + q->vertexCount; ++i) {
      const float x = s.camera->WorldToScreen(l.vertices[i].position).x;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    return std::pair(lo, hi);
  };
  auto [lo, hi] = textSpan();
  EXPECT_NEAR((lo + hi) * 0.5f, 540.0f, 0.5f);
  EXPECT_NEAR(hi - lo, static_cast<float>(texture->Width()), 0.5f);
  label->hAlign = TextLabel::HAlign::Left;
  s.Frame();
  EXPECT_NEAR(textSpan().first, 540.0f - 300.0f, 0.5f);
  label->hAlign = TextLabel::HAlign::Right;
  s.Frame();
  EXPECT_NEAR(textSpan().second, 540.0f + 300.0f, 0.5f);
}

TEST_F(TextLabels, ATextureLetGoAfterUploadRendersTheSameGlyphsAgain) {
  label->wrap = true;
  label->size = {160, 400};
  label->SetText("BEST 128 AND MORE");
  s.Frame();
  const Texture* texture = Drawn()->texture;
  const int width = texture->Width(), height = texture->Height();
  const std::vector<uint8_t> first(texture->Pixels(), texture->Pixels() + width * height * 4);
  texture->Release();
  ASSERT_FALSE(texture->HoldsPixels());
  const std::vector<uint8_t> again(texture->Pixels(), texture->Pixels() + width * height * 4);
  EXPECT_EQ(again, first);
  EXPECT_EQ(label->RenderCount(), 1);  // a remade copy is not a new look
  EXPECT_GT(std::count_if(first.begin(), first.end(), [](uint8_t a) { return a == 255; }), 100);
}

TEST_F(TextLabels, WhatLiesWhollyBesideTheScreenIsLeftOutOfTheFrame) {
  auto* image = label->Node().Parent()->GetScene().CreateNode("Icon", label->Node().Parent());
  auto* picture = image->AddComponent<Image>();
  picture->size = {200.0f, 100.0f};
  picture->sprite = Icons::Get(Icon::Star);
  // The canvas's origin is the middle of a 1080 x 2340 screen.
  const struct {
    glm::vec2 at;
    bool drawn;
  } cases[] = {
      {{0.0f, 0.0f}, true},     {{-620.0f, 0.0f}, true},    // one corner still inside
      {{-660.0f, 0.0f}, false}, {{660.0f, 0.0f}, false},    // left and right
      {{0.0f, 1240.0f}, false}, {{0.0f, -1240.0f}, false},  // above and below
      {{0.0f, 1200.0f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    image->SetLocalPosition({c.at, 0.0f});
    s.Frame();
    const bool drawn = std::any_of(
        s.recorder->last.quadBatches.begin(), s.recorder->last.quadBatches.end(),
        [&](const QuadBatch& q) { return q.texture == picture->sprite->texture.get(); });
    EXPECT_EQ(drawn, c.drawn);
  }

  // A label beside the screen keeps no copy of its text, and shows the same text once back.
  label->Node().SetLocalPosition({2000.0f, 0.0f, 0.0f});
  s.Frame();
  std::vector<QuadVertex> quad;
  const Texture* texture = label->BuildLocal(quad, 1.0f);
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(texture->HoldsPixels());
  label->Node().SetLocalPosition({0.0f, 0.0f, 0.0f});
  s.Frame();
  ASSERT_NE(Drawn(), nullptr);
  EXPECT_EQ(Drawn()->texture, texture);
  EXPECT_EQ(label->RenderCount(), 1);
}

// One handle a face serves every size: a size asked for again renders as it did the first time,
// in either face.
TEST_F(TextLabels, EachSizeRendersTheSameAfterAnother) {
  const auto rendered = [&](float fontSize) {
    label->fontSize = fontSize;
    s.Frame();
    const Texture* t = Drawn()->texture;
    return std::vector<uint8_t>(t->Pixels(), t->Pixels() + t->Width() * t->Height() * 4);
  };
  for (const char* text : {"LEVEL 12", "HIT \xE2\x86\x92 WALL"}) {
    SCOPED_TRACE(text);
    label->SetText(text);
    const std::vector<uint8_t> small = rendered(40.0f);
    const std::vector<uint8_t> large = rendered(90.0f);
    EXPECT_GT(large.size(), 4 * small.size());
    EXPECT_EQ(rendered(40.0f), small);
  }
}

// Text is set in the display face when it has every glyph, in DejaVu otherwise, in both styles;
// without the display face everything is set in DejaVu.
TEST_F(TextLabels, TheDisplayFaceSetsWhatItCanAndDejaVuTheRest) {
  FontCache& fonts = FontCache::Shared();
  const auto family = [&](const char* text, FontStyle style) {
    TTF_Font* font = fonts.For(text, style, 40);
    return font ? std::string(TTF_FontFaceFamilyName(font)) : std::string("<none>");
  };
  for (const FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
    EXPECT_EQ(family("LEVEL 12\n+1 BEST", style), "League Spartan");
    EXPECT_EQ(family("HIT \xE2\x86\x92 WALL", style), "DejaVu Sans");  // an arrow
    EXPECT_EQ(family("BROKEN \xE2\x86", style), "DejaVu Sans");
  }
  fonts.SetDisplayDirectory("/nonexistent/fonts");
  EXPECT_EQ(family("LEVEL 12", FontStyle::Bold), "DejaVu Sans");
  fonts.SetDisplayDirectory(FontCache::kDisplayDirectory);
}

// However small the screen, text is set at least kMinPixelSize high.
TEST_F(TextLabels, NeverSetSmallerThanTheSmallestReadableSize) {
  label->fontSize = 48.0f;
  EXPECT_EQ(label->PixelSize(1.0f), 48);
  EXPECT_EQ(label->PixelSize(0.205f), TextLabel::kMinPixelSize);
  s.render->GetScreen().SetSize({320, 480});
  s.Frame();
  ASSERT_NE(Drawn(), nullptr);
  EXPECT_GE(Drawn()->texture->Height(), TextLabel::kMinPixelSize);
}

TEST_F(TextLabels, AMissingFontDrawsNothingAndSaysWhy) {
  FontCache::Shared().SetDisplayDirectory("/nonexistent/display");
  FontCache::Shared().SetDirectory("/nonexistent/fonts");
  s.Frame();
  EXPECT_EQ(Drawn(), nullptr);
  EXPECT_NE(FontCache::Shared().LastError().find("/nonexistent/fonts"), std::string::npos);
  FontCache::Shared().SetDirectory(FontCache::kDefaultDirectory);
  FontCache::Shared().SetDisplayDirectory(FontCache::kDisplayDirectory);
  s.Frame();
  EXPECT_NE(Drawn(), nullptr);
}

}  // namespace
}  // namespace plk
