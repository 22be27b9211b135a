// KSMeterRenderCir.h - the round dial (graphic type 1) in the largest square
// that fits the meter view: ticks, scale texts, title and unit in the
// background; the current value's text, the pointer and the arcs of the
// maximum, average and minimum each frame.
#pragma once

#include "client/facade/DOZERUZSkinCir.h"
#include "ui/instruments/KSMeterRender.h"

class KSMeterRenderCir : public KSMeterRender {
 public:
  explicit KSMeterRenderCir(KSMeterServices* services = nullptr) : KSMeterRender(services) {}

  void setMeter(const std::shared_ptr<DOZERUZMeter>& meter, const std::shared_ptr<DOZERUZSkinInfo>& skin,
                const _DEZUVUuid_t& unitUuid, const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                const ui::Affine& transform) override;
  void renderBackgroundInContext(ui::Canvas& ctx) override;
  void renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) override;
  void clear() override {}
  int getGraphiceDrawType() const override { return 1; }

  void buildEnv(const ui::Rect& rect, const DOZERUZMeterPosInfo* posInfo);
  const ui::Rect& boundary() const { return m_stBoundary; }

  int m_nMinStartScaleAngle = 0, m_nMaxEndScaleAngle = 0;
  int m_nSclaeFrame = 0, m_nLScaleLine = 0, m_nSScaleLine = 0, m_nScaleTextAwayEdge = 0;
  int m_nLScaleLineStroke = 0, m_nSScaleLineStroke = 0, m_nScaleTextSize = 0;
  int m_nTitleSize = 0, m_nTitlePosX = 0, m_nTitlePosY = 0;
  int m_nUnitSize = 0, m_nUnitPosX = 0, m_nUnitPosY = 0;
  int m_nCurValueSize = 0, m_nCurValuePosX = 0, m_nCurValuePosY = 0;
  int m_nOtherValueArcW = 0;

 private:
  void renderScale();
  void renderScaleText();
  void renderDesc();
  void renderCurValue();
  void renderOtherValue();

  std::shared_ptr<DOZERUZSkinCir> m_stSkin;
};
