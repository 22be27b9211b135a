/*
 * Draws one line of text centred in its bounds, turned a quarter about the middle when the flag is
 * -90 or 90 and upright otherwise.
 */
#include "ui/instruments/KSMeterBoardFullScreenTishiLabel.h"

namespace {
constexpr double kQuarterTurn = 1.5707963;
}  // namespace

void KSMeterBoardFullScreenTishiLabel::setTransformAngleFlag(int flag) {
  if (flag == m_transformAngleFlag) return;
  m_transformAngleFlag = flag;
  setNeedsDisplay();
}

void KSMeterBoardFullScreenTishiLabel::draw(ui::Canvas& ctx) {
  const double w = bounds().width(), h = bounds().height();
  ui::Affine t;
  if (m_transformAngleFlag == -90) {
    t = ui::Affine::translation((w - 1) / 2, (h - 1) / 2).rotated(-kQuarterTurn).translated(-(w - 1) / 2, -(h - 1) / 2);
  } else if (m_transformAngleFlag == 90) {
    t = ui::Affine::translation(w / 2, h / 2).rotated(kQuarterTurn).translated(-w / 2, -h / 2);
  }
  ctx.save();
  ctx.concat(t);
  ui::TextStyle style = this->style();
  style.alignment = ui::TextAlignment::Center;
  style.lineBreak = ui::LineBreak::TailTruncation;
  // Measured in a box too large to wrap the text, so the height is that of the unwrapped line; in
  // bounds 44 high, a text 20 high starts at 12.
  const double textHeight = ctx.measureText(text(), ui::Size{1e6, 1e6}, style).height;
  ctx.drawText(text(), ui::Rect(0, (h - textHeight) / 2, w, textHeight), style);
  ctx.restore();
}
