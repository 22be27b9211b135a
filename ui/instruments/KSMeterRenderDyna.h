// KSMeterRenderDyna.h - the curve meter (graphic type 3) on the axis chart:
// the shown values of the last dynaXAxisSecond seconds as lines over time,
// the newest at the plot's left edge. Each frame drops the samples that left
// the window and adds one. Sample ages are differences of the services'
// monotonic clock, so a step of the wall clock does not empty or freeze it.
#pragma once

#include <deque>

#include "client/facade/DOZERUZSKinDyna.h"
#include "ui/instruments/DynaValue.h"
#include "ui/instruments/KSAxisChartRender.h"
#include "ui/instruments/KSMeterDrawing.h"

class KSMeterRenderDyna : public KSAxisChartRender {
 public:
  // At most this many samples are kept, whatever the frame rate: 20 frames
  // a second over the longest window a curve shows.
  static constexpr size_t kMaxSamples = 20u * kKSMeterMaxDynaSeconds;

  explicit KSMeterRenderDyna(KSMeterServices* services = nullptr) : KSAxisChartRender(services) {}

  void setMeter(const std::shared_ptr<DOZERUZMeter>& meter, const std::shared_ptr<DOZERUZSkinInfo>& skin,
                const _DEZUVUuid_t& unitUuid, const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                const ui::Affine& transform) override;
  void renderBackgroundInContext(ui::Canvas& ctx) override;
  void renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) override;
  void clear() override { samplesArray.clear(); }
  int getGraphiceDrawType() const override { return 3; }

  void buildEnv(const ui::Rect& rect);
  // The window in seconds as used: 0 ... kKSMeterMaxDynaSeconds.
  int windowSeconds() const;

  std::deque<DynaValue> samplesArray;
  double m_nTableDescFontSize = 0, m_nStrokeDynaValue = 0;

 private:
  void buildSample();
  void renderAssitAxis();
  void renderXAxisScaleText();
  void renderDynmicValue();
  int axisCnt() const;

  std::shared_ptr<DOZERUZSKinDyna> m_stSkin;
};
