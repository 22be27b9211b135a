// One reference picture per graphic type, drawn on the data pack's default
// skin over the skin's own board picture (read through the running facade,
// its pictures from the facade's cache) with the current, minimum, maximum
// and average values shown.
// KV_UI_UPDATE_REFERENCES=1 writes the pictures for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/ui/instruments/MeterTestKit.h"
#include "ui/instruments/KSMeterRenderCir.h"
#include "ui/instruments/KSMeterRenderDyna.h"
#include "ui/instruments/KSMeterRenderHalfCir.h"
#include "ui/instruments/KSMeterRenderStrip.h"
#include "ui/instruments/KSMeterRenderText.h"

using namespace metertest;

namespace {

// The meter's questions answered here; the skin pictures by the facade.
struct PictureServices : FakeServices {
  ui::Image skinImage(const std::string& path) override { return KSMeterServices::facade().skinImage(path); }
  ui::Image skinImage(const std::string& path, double w, double h) override {
    return KSMeterServices::facade().skinImage(path, w, h);
  }
};

class MeterPictures : public facadetest::FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    ASSERT_TRUE(Start());
    auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
    DOZERUZSkinIdxInfo idx;
    ASSERT_TRUE(vi->getSkinIdxInfo(&idx, 0));
    skin = std::make_shared<DOZERUZSkinInfo>();
    ASSERT_TRUE(vi->getSkin(idx.uuid, skin.get()));
    svc.title = "Speed";
    svc.unit = "km/h";
    svc.strings = {{"KSVIVALUE_TITLE_CUR", "Cur "},  {"KSVIVALUE_TITLE_AVG", "Avg "},
                   {"KSVIVALUE_TITLE_MIN", "Min "},  {"KSVIVALUE_TITLE_MAX", "Max "},
                   {"KSVIVALUE_TITLE_CUR_0", "Cur"}, {"KSVIVALUE_TITLE_AVG_0", "Avg"},
                   {"KSVIVALUE_TITLE_MIN_0", "Min"}, {"KSVIVALUE_TITLE_MAX_0", "Max"}};
    svc.item.valueMVK = 0;
    svc.itemMax = IntValue(240);
    meter = MakeMeter(IntValue(0), IntValue(240), 6);
    meter->baseInfo->dynaXAxisSecond = 4;
    meter->baseInfo->dynaXAxisScaleCnt = 4;
  }

  // Draws the background and the frame on the skin's board and compares.
  void Check(KSMeterRender& r, ui::Size size, const std::string& name) {
    r.setMeter(meter, skin, {}, ui::Rect(0, 0, size.width, size.height), nullptr, {});
    // A curve needs some past: four seconds of a swinging value.
    if (r.getGraphiceDrawType() == 3) {
      ui::RecordingCanvas scratch;
      for (int i = 0; i < 80; ++i) {
        svc.time += 0.05;
        const int v = 120 + static_cast<int>(80 * std::sin(i / 8.0));
        r.renderDynaValue(Values(IntValue(v), true, IntValue(110), true, IntValue(40), true, IntValue(200)), scratch);
      }
    }
    ui::Image image = ui::Image::create(size, 2);
    {
      ui::CairoCanvas ctx(image);
      // The board the skin's colours are made for; a skin without one is
      // drawn on a light ground.
      const ui::Image board = skin->bkFilePath ? svc.skinImage(*skin->bkFilePath) : ui::Image();
      ctx.setFillColor(ui::Color::gray(0.92));
      ctx.fillRect(ui::Rect(0, 0, size.width, size.height));
      if (!board.isNull()) ctx.drawImage(board, ui::Rect(0, 0, size.width, size.height));
      r.renderBackgroundInContext(ctx);
      svc.time += 0.05;
      r.renderDynaValue(Values(IntValue(150), true, IntValue(110), true, IntValue(40), true, IntValue(200)), ctx);
    }
    const std::string ref = ui::TestHost::referencePath(name);
    const char* update = std::getenv("KV_UI_UPDATE_REFERENCES");
    if (update && std::strcmp(update, "1") == 0) {
      ASSERT_TRUE(image.writePNG(ref));
      return;
    }
    ui::Image expected = ui::Image::fromPNG(ref);
    ASSERT_FALSE(expected.isNull()) << "no reference " << ref;
    ui::Image diff;
    const long long differing = ui::TestHost::differingPixels(image, expected, &diff);
    const double total = double(image.pixelWidth()) * image.pixelHeight();
    if (differing < 0 || differing > ui::TestHost::kPixelShare * total) {
      image.writePNG(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name + ".actual.png");
      ADD_FAILURE() << name << ": " << differing << " pixels differ from " << ref;
    }
  }

  PictureServices svc;
  std::shared_ptr<DOZERUZSkinInfo> skin;
  std::shared_ptr<DOZERUZMeter> meter;
};

TEST_F(MeterPictures, RoundDial) {
  KSMeterRenderCir r(&svc);
  Check(r, {220, 220}, "meter_round");
}

TEST_F(MeterPictures, HalfRoundDial) {
  KSMeterRenderHalfCir r(&svc);
  Check(r, {220, 220}, "meter_half_round");
}

TEST_F(MeterPictures, Curve) {
  KSMeterRenderDyna r(&svc);
  Check(r, {300, 200}, "meter_curve");
}

TEST_F(MeterPictures, Bars) {
  KSMeterRenderStrip r(&svc);
  Check(r, {300, 200}, "meter_bars");
}

TEST_F(MeterPictures, Text) {
  KSMeterRenderText r(&svc);
  Check(r, {300, 140}, "meter_text");
}

}  // namespace
