// KSMeterRenderText.h - the text meter (graphic type 5): a title band with
// the meter's title (and unit), an optional separating line, and the shown
// values laid out and fitted in the value area.
#pragma once

#include <string>

#include "client/facade/DOZERUZSkinText.h"
#include "platform/ui/Point.h"
#include "ui/instruments/KSMeterRender.h"

class KSMeterRenderText : public KSMeterRender {
 public:
  explicit KSMeterRenderText(KSMeterServices* services = nullptr) : KSMeterRender(services) {}

  void setMeter(const std::shared_ptr<DOZERUZMeter>& meter, const std::shared_ptr<DOZERUZSkinInfo>& skin,
                const _DEZUVUuid_t& unitUuid, const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                const ui::Affine& transform) override;
  void renderBackgroundInContext(ui::Canvas& ctx) override;
  void renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) override;
  void clear() override {}
  int getGraphiceDrawType() const override { return 5; }

  void buildEnv(const ui::Rect& rect);

  int m_nSclaeFrameX = 0, m_nSclaeFrameY = 0, m_nTitleFontSize = 0, m_nTitlePosXPos = 0, m_nTitlePosYPos = 0;
  int m_nTitleSpanLineStroke = 0, m_nTitleSpanLineYSpan = 0;
  std::string m_tableTitle;
  ui::Rect m_boundTitle;
  ui::Point m_stSpanLineStartPos, m_stSpanLineEndPos;
  ui::Rect m_boundValue, m_boundCurValue, m_boundAvgValue, m_boundMinValue, m_boundMaxValue;
  int m_valueFontSize = 0;

 private:
  void renderTitle();
  void renderValue();

  std::shared_ptr<DOZERUZSkinText> m_stSkin;
  bool m_titleShowed = false;
};
