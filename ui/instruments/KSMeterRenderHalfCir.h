// KSMeterRenderHalfCir.h - the half-round dial (graphic type 2): the upper
// half circle of the largest square from 180 degrees (the minimum) over the
// top to 0 (the maximum), a pointer, and the shown values as titled texts in
// a value box.
#pragma once

#include "client/facade/DOZERUZSkinHalfCir.h"
#include "ui/instruments/KSMeterRender.h"

class KSMeterRenderHalfCir : public KSMeterRender {
 public:
  explicit KSMeterRenderHalfCir(KSMeterServices* services = nullptr) : KSMeterRender(services) {}

  void setMeter(const std::shared_ptr<DOZERUZMeter>& meter, const std::shared_ptr<DOZERUZSkinInfo>& skin,
                const _DEZUVUuid_t& unitUuid, const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                const ui::Affine& transform) override;
  void renderBackgroundInContext(ui::Canvas& ctx) override;
  void renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) override;
  void clear() override {}
  int getGraphiceDrawType() const override { return 2; }

  void buildEnv(const ui::Rect& rect, const DOZERUZMeterPosInfo* posInfo);
  const ui::Rect& boundary() const { return m_stBoundary; }

  int m_nSclaeFrame = 0, m_nLScaleLine = 0, m_nSScaleLine = 0, m_nScaleTextAwayEdge = 0;
  int m_nLScaleLineStroke = 0, m_nSScaleLineStroke = 0, m_nScaleTextSize = 0;
  int m_nTitleSize = 0, m_nTitlePosX = 0, m_nTitlePosY = 0;
  int m_nUnitSize = 0, m_nUnitPosX = 0, m_nUnitPosY = 0;
  int m_nValueRangeMinX = 0, m_nValueRangeMaxX = 0, m_nValueRangeMinY = 0, m_nValueRangeMaxY = 0;
  ui::Rect m_boundValue, m_boundCurValue, m_boundAvgValue, m_boundMinValue, m_boundMaxValue;
  int m_nCurValueSize = 0;

 private:
  void renderScale();
  void renderScaleText();
  void renderPointer();
  void renderValue();

  std::shared_ptr<DOZERUZSkinHalfCir> m_stSkin;
};
