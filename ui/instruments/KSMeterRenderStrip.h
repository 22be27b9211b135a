// KSMeterRenderStrip.h - the bar meter (graphic type 4) on the axis chart:
// one bar per shown value (current, average, minimum, maximum) side by side.
#pragma once

#include "client/facade/DOZERUZSkinStrip.h"
#include "ui/instruments/KSAxisChartRender.h"

class KSMeterRenderStrip : public KSAxisChartRender {
 public:
  explicit KSMeterRenderStrip(KSMeterServices* services = nullptr) : KSAxisChartRender(services) {}

  void setMeter(const std::shared_ptr<DOZERUZMeter>& meter, const std::shared_ptr<DOZERUZSkinInfo>& skin,
                const _DEZUVUuid_t& unitUuid, const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                const ui::Affine& transform) override;
  void renderBackgroundInContext(ui::Canvas& ctx) override;
  void renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) override;
  void clear() override {}
  int getGraphiceDrawType() const override { return 4; }

  void buildEnv(const ui::Rect& rect);

  double m_nStripStroke = 0, m_nTitleFontSize = 0, m_nStrokeAssiAxis = 0;

 private:
  // The statistic kinds the meter supports and shows, in the order current,
  // average, minimum, maximum.
  std::vector<int> labelledKinds();
  void renderAssitAxis();
  void renderXAxisScaleText();
  void renderDynmicValue();

  std::shared_ptr<DOZERUZSkinStrip> m_stSkin;
};
