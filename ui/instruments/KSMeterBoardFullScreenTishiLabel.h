// KSMeterBoardFullScreenTishiLabel.h - the hint over a zone of the full-screen
// board: one centred line that turns a quarter together with the meters.
#pragma once

#include "platform/ui/Label.h"

class KSMeterBoardFullScreenTishiLabel : public ui::Label {
 public:
  using ui::Label::Label;

  int transformAngleFlag() const { return m_transformAngleFlag; }
  // 0, -90 or +90; redraws when it changes.
  void setTransformAngleFlag(int flag);
  void draw(ui::Canvas& ctx) override;

 private:
  int m_transformAngleFlag = 0;
};
