// The meter view: redraws only on real changes, keeps its background picture
// across sub-point resizes, makes a fresh renderer when forced, lets touches
// through, and ticks by graphic type and edit mode.
#include <gtest/gtest.h>

#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/ViewController.h"
#include "tests/ui/instruments/BoardTestKit.h"
#include "ui/instruments/KSMeterView.h"

using namespace metertest;

namespace {

class MeterViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_shared<ui::ViewController>();
    host.setRoot(root);
  }
  // A meter of the type on screen, drawn once.
  std::shared_ptr<KSMeterView> show(int type, bool edited = false) {
    const _DEZUVUuid_t id = svc.add(type, Pos(0, 0, 0.5f, 0.5f));
    auto v = KSMeterView::createMeterWithUnitUuid(Id(1), id, edited, ui::Rect(10, 10, 120, 100), &svc);
    v->setSkinInfo(SkinWithId(55));
    root->view()->addSubview(v);
    host.render();
    return v;
  }
  bool redrawAsked() { return host.window().needsRender(); }

  BoardServices svc;
  ui::TestHost host;
  std::shared_ptr<ui::ViewController> root;
};

TEST_F(MeterViewTest, ASkinWithTheHeldIdChangesNothing) {
  auto v = show(1);
  auto held = v->skinInfo();
  v->setSkinInfo(SkinWithId(55));  // another object, the same id
  EXPECT_FALSE(redrawAsked());
  EXPECT_EQ(v->skinInfo(), held);
  EXPECT_FALSE(v->isToolBaseInfoUpdated());

  auto other = SkinWithId(56);
  v->setSkinInfo(other);
  EXPECT_TRUE(redrawAsked());
  EXPECT_EQ(v->skinInfo(), other);
  EXPECT_TRUE(v->isToolBaseInfoUpdated());
}

TEST_F(MeterViewTest, SettingTheSameModeOrAngleAgainCausesNoRedraw) {
  struct Case {
    const char* name;
    void (KSMeterView::*set)(int);
    int value;
    bool redraws;
  };
  const Case cases[] = {
      {"same show mode", &KSMeterView::setShowMode, 0, false},
      {"new show mode", &KSMeterView::setShowMode, 1, true},
      {"same angle", &KSMeterView::setTransformAngleFlag, 0, false},
      {"new angle", &KSMeterView::setTransformAngleFlag, -90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = show(1);
    ((*v).*c.set)(c.value);
    EXPECT_EQ(redrawAsked(), c.redraws);
    EXPECT_EQ(v->isToolBaseInfoUpdated(), c.redraws);
    v->removeFromSuperview();
    host.render();
  }
}

TEST_F(MeterViewTest, AResizeUnderOnePointKeepsThePicture) {
  auto v = show(1);
  const KSMeterRender* tool = v->drawTool();
  cairo_surface_t* picture = v->imageBK().surface();
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(picture, nullptr);

  v->setFrame(ui::Rect(10, 10, 120.6, 100.9));
  host.render();
  EXPECT_EQ(v->imageBK().surface(), picture);
  EXPECT_EQ(v->drawTool(), tool);

  v->setFrame(ui::Rect(10, 10, 122, 100.9));
  host.render();
  EXPECT_NE(v->imageBK().surface(), picture);
  EXPECT_EQ(v->imageBK().size().width, 122);
  EXPECT_EQ(v->drawTool(), tool);
  EXPECT_FALSE(v->isToolBaseInfoUpdated());
}

TEST_F(MeterViewTest, AHugeMeterKeepsItsPictureWithinThePixelBudget) {
  auto v = show(1);
  v->setFrame(ui::Rect(0, 0, 9000, 7000));
  ui::RecordingCanvas canvas;
  v->draw(canvas);
  EXPECT_LE(static_cast<double>(v->imageBK().pixelWidth()) * v->imageBK().pixelHeight(),
            KSMeterView::kMaxBackgroundPixels * 1.01);
  // Kept while the size stays.
  cairo_surface_t* picture = v->imageBK().surface();
  v->draw(canvas);
  EXPECT_EQ(v->imageBK().surface(), picture);
}

TEST_F(MeterViewTest, ForcedUpdatesMakeAFreshRendererAndPictureEveryTime) {
  auto v = show(2);
  v->setForceUpdateView(true);
  for (int i = 0; i < 3; ++i) {
    const KSMeterRender* tool = v->drawTool();
    cairo_surface_t* picture = v->imageBK().surface();
    ui::RecordingCanvas canvas;
    v->draw(canvas);
    EXPECT_NE(v->drawTool(), tool);
    EXPECT_NE(v->imageBK().surface(), picture);
  }
}

TEST_F(MeterViewTest, RendererFollowsTheGraphicType) {
  auto v = show(1);
  for (int type : {2, 3, 4, 5, 1, 9}) {
    SCOPED_TRACE(type);
    svc.meters.back().type = type;
    ui::RecordingCanvas canvas;
    v->draw(canvas);
    if (type == 9) {
      EXPECT_EQ(v->drawTool(), nullptr);
    } else {
      ASSERT_NE(v->drawTool(), nullptr);
      EXPECT_EQ(v->drawTool()->getGraphiceDrawType(), type);
    }
  }
}

TEST_F(MeterViewTest, TouchesPassThroughTheMeter) {
  auto v = show(1);
  EXPECT_EQ(v->hitTest({5, 5}), nullptr);
  // The view under it (the root) takes the touch.
  EXPECT_EQ(root->view()->hitTest({50, 50}), root->view());
}

TEST_F(MeterViewTest, TickingByGraphicType) {
  // A curve redraws on every tick until its first accepted value.
  auto curve = show(3);
  EXPECT_TRUE(curve->needTimer());
  for (int i = 0; i < 3; ++i) {
    curve->onTimer();
    EXPECT_TRUE(redrawAsked());
    host.render();
  }
  curve->setMeterMonitorValue(Values(IntValue(40)), false);
  EXPECT_FALSE(curve->needTimer());

  // A text meter with a value to step stops at the first tick, undrawn.
  auto text = show(5);
  EXPECT_FALSE(text->needTimer());
  text->setMeterMonitorValue(Values(IntValue(80)), false);
  host.render();
  text->setNeedTimer(true);
  text->onTimer();
  EXPECT_FALSE(text->needTimer());
  EXPECT_FALSE(redrawAsked());

  // A dial steps while the needle moves, then stops.
  auto dial = show(1);
  ASSERT_TRUE(dial->monitorValueMgr().setMeterMonitorValue(Values(IntValue(0)), true));
  dial->setMeterMonitorValue(Values(IntValue(90)), false);
  EXPECT_TRUE(dial->needTimer());
  int ticks = 0;
  while (dial->needTimer() && ticks < 200) {
    svc.time += 0.05;
    dial->onTimer();
    ++ticks;
  }
  EXPECT_GT(ticks, 1);
  EXPECT_FALSE(dial->needTimer());
  EXPECT_NEAR(dial->monitorValueMgr().curValue().curValue->dataValue->dValue, 90, 1e-9);
}

TEST_F(MeterViewTest, InEditModeNothingTicksButValuesStillDraw) {
  auto curve = show(3, true);
  EXPECT_FALSE(curve->needTimer());
  auto dial = show(1);
  dial->setIsEditing(true);
  dial->setMeterMonitorValue(Values(IntValue(60)), false);
  EXPECT_TRUE(redrawAsked());
  host.render();
  // An accepted value sets the flag from the smoother; editing only drops it
  // when entered, so leaving edit mode brings a curve back to ticking.
  curve->setIsEditing(false);
  EXPECT_TRUE(curve->needTimer());
  curve->setIsEditing(true);
  EXPECT_FALSE(curve->needTimer());
}

TEST_F(MeterViewTest, NewSettingsStartTheSmootherAgain) {
  auto curve = show(3);
  curve->setMeterMonitorValue(Values(IntValue(40)), false);
  ASSERT_FALSE(curve->needTimer());
  host.render();
  curve->meterInfoUpdated();
  EXPECT_TRUE(curve->needTimer());
  EXPECT_TRUE(curve->isToolBaseInfoUpdated());
  EXPECT_TRUE(redrawAsked());
}

TEST_F(MeterViewTest, DrawingTransforms) {
  // A point of a 200 x 100 view under each angle and mode.
  struct Case {
    int angle, mode;
    ui::Point in, out;
  };
  const Case cases[] = {
      {0, 0, {10, 20}, {10, 20}},
      {0, 1, {10, 20}, {190, 20}},
      {0, 2, {10, 20}, {10, 80}},  // half a turn, then mirrored: upside down
      {90, 0, {100, 50}, {100, 50}},   // the centre stays
      {90, 0, {150, 50}, {100, 75}},   // squeezed by h / w, then turned a quarter
      {-90, 0, {149.5, 49.5}, {99.5, 24.5}},
  };
  for (const Case& c : cases) {
    const ui::Point p = KSMeterView::drawingTransform(c.angle, c.mode, 200, 100).apply(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-4) << c.angle << " " << c.mode;
    EXPECT_NEAR(p.y, c.out.y, 1e-4) << c.angle << " " << c.mode;
  }
}

}  // namespace
