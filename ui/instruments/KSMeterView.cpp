/*
 * Draws one meter as two layers: a background picture kept between draws, and the current value
 * painted over it by a renderer chosen from the graphic type. The setters change state and ask for
 * a redraw; draw then does the costly work, and m_isToolBaseInfoUpdated tells it that the renderer
 * and background must be set up again. Timer ticks move the smoother while m_needTimer holds.
 * Reads the boards refuse are remembered in two flags, which boardsAnswered uses to bring the
 * meter up to date.
 */
#include "ui/instruments/KSMeterView.h"

#include <cmath>

#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Screen.h"
#include "ui/instruments/KSMeterRenderCir.h"
#include "ui/instruments/KSMeterRenderDyna.h"
#include "ui/instruments/KSMeterRenderHalfCir.h"
#include "ui/instruments/KSMeterRenderStrip.h"
#include "ui/instruments/KSMeterRenderText.h"
#include "ui/instruments/KSMeterServices.h"

namespace {
constexpr double kQuarterTurn = 1.5707963;
constexpr double kHalfTurn = 3.1415926;
}  // namespace

KSMeterView::KSMeterView(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& meterUuid, bool edited,
                         const ui::Rect& frame, KSMeterServices* services)
    : ui::View(frame),
      m_services(services ? *services : KSMeterServices::shared()),
      m_unitUuid(unitUuid),
      m_meterUuid(meterUuid),
      m_isEditing(edited),
      m_meterInfo(std::make_shared<DOZERUZMeter>()),
      m_monitorValueMgr(std::make_unique<KSVIMeterMonitorValueMgr>(unitUuid, meterUuid, &m_services)) {
  fillMeterInfo();
  // Type 3 runs on the timer from the start, without waiting for a value; the other types start it
  // when an accepted value needs stepping.
  m_needTimer = graphicType() == 3 && !m_isEditing;
}

std::shared_ptr<KSMeterView> KSMeterView::createMeterWithUnitUuid(const _DEZUVUuid_t& unitUuid,
                                                                  const _DEZUVUuid_t& meterUuid, bool edited,
                                                                  const ui::Rect& frame, KSMeterServices* services) {
  return std::make_shared<KSMeterView>(unitUuid, meterUuid, edited, frame, services);
}

// Refills the shared object in place, so a holder of the pointer from meterInfo() sees the new
// settings.
void KSMeterView::fillMeterInfo() {
  m_meterInfo->clear();
  if (!m_meterInfo->baseInfo) m_meterInfo->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>();
  m_infoRefused = !m_services.getMeterInfo(m_meterUuid, m_meterInfo.get(), m_unitUuid);
  // Called for its side effect: it stores the type in m_knownGraphicType while the boards can
  // still give it.
  graphicType();
}

int KSMeterView::graphicType() const {
  // No meter has type 0: it is the answer of boards that refused the read.
  const int type = m_services.getMeterGraphicType(m_meterUuid, m_unitUuid);
  if (type != 0) m_knownGraphicType = type;
  // Until a first non-zero answer this is 0, for which makeRender builds nothing and no dial is
  // drawn.
  return m_knownGraphicType;
}

void KSMeterView::boardsAnswered() {
  if (!drawnWhileRefused()) return;
  // Boards still busy: the meter stays as drawn, with the value it holds.
  DOZERUZMeterPosInfo probe;
  // The probe is scratch: it only tests whether the boards answer, and draw reads the position
  // into m_posInfo itself.
  if (!m_services.getMeterPosInfo(m_meterUuid, &probe, m_unitUuid)) return;
  m_drawnWhileRefused = false;
  if (m_infoRefused) {
    // The settings themselves were refused: the meter starts again from
    // them. Settings refused with the boards answering are refused for
    // good: nothing to wait for.
    DOZERUZMeter info;
    // A successful read leads to meterInfoUpdated, which reads the settings again into the shared
    // object and so clears m_infoRefused.
    if (m_services.getMeterInfo(m_meterUuid, &info, m_unitUuid)) return meterInfoUpdated();
    m_infoRefused = false;
  }
  m_isToolBaseInfoUpdated = true;
  setNeedsDisplay();
}

void KSMeterView::setSkinInfo(const std::shared_ptr<DOZERUZSkinInfo>& skin) {
  if (m_skinInfo && skin) {
    // A skin without idxInfo counts as having the default id, so two such skins are taken as the
    // same one.
    const _DEZUVUuid_t held = m_skinInfo->idxInfo ? m_skinInfo->idxInfo->uuid : _DEZUVUuid_t{};
    const _DEZUVUuid_t next = skin->idxInfo ? skin->idxInfo->uuid : _DEZUVUuid_t{};
    if (held == next) return;
  }
  // Catches the case where both are null; a null skin against a held one goes on and replaces it.
  if (skin == m_skinInfo) return;
  m_skinInfo = skin;
  m_isToolBaseInfoUpdated = true;
  setNeedsDisplay();
}

void KSMeterView::setIsEditing(bool editing) {
  if (editing == m_isEditing) return;
  m_isEditing = editing;
  if (editing) {
    // Editing stops the timer for all types. Leaving it restarts type 3 alone; the others wait for
    // the next accepted value.
    m_needTimer = false;
  } else if (graphicType() == 3) {
    m_needTimer = true;
  }
  setNeedsDisplay();
}

void KSMeterView::setMeterMonitorValue(const KSVIMeterMonitorValue& value, bool instant) {
  if (!m_monitorValueMgr->setMeterMonitorValue(value, instant)) return;
  m_needTimer = m_monitorValueMgr->meterMonitorValueIsNeedStepValue();
  setNeedsDisplay();
}

void KSMeterView::meterInfoUpdated() {
  // Steps still pending belonged to the smoother replaced on the next line.
  m_needTimer = false;
  m_monitorValueMgr = std::make_unique<KSVIMeterMonitorValueMgr>(m_unitUuid, m_meterUuid, &m_services);
  fillMeterInfo();
  if (graphicType() == 3 && !m_isEditing) m_needTimer = true;
  m_isToolBaseInfoUpdated = true;
  setNeedsDisplay();
}

void KSMeterView::setShowMode(int mode) {
  if (mode == m_showMode) return;
  m_showMode = mode;
  // The renderer receives the transform in setMeter, so a new mode needs a full set-up and a new
  // background, not just a redraw.
  m_isToolBaseInfoUpdated = true;
  setNeedsDisplay();
}

void KSMeterView::setTransformAngleFlag(int flag) {
  if (flag == m_transformAngleFlag) return;
  m_transformAngleFlag = flag;
  m_isToolBaseInfoUpdated = true;
  setNeedsDisplay();
}

void KSMeterView::onTimer() {
  if (!m_needTimer) return;
  switch (graphicType()) {
    case 3:
      setNeedsDisplay();
      return;
    case 5:
      // A text meter shows the value as it comes: nothing to step.
      m_needTimer = false;
      return;
    default:
      m_monitorValueMgr->meterMonitorValueStepValue();
      // The flag drops before the redraw is asked for, so the last step is still painted.
      if (!m_monitorValueMgr->meterMonitorValueIsNeedStepValue()) m_needTimer = false;
      setNeedsDisplay();
      return;
  }
}

// Flags other than -90 and 90 give no turn. In a 200 x 100 view a turn uses sx 0.5 and sy 1: the
// drawing shrinks to 100 x 100 and fits once turned.
ui::Affine KSMeterView::drawingTransform(int angleFlag, int showMode, double w, double h) {
  ui::Affine t;
  if (angleFlag == -90 || angleFlag == 90) {
    // The turned drawing is squeezed so that it still fits the view.
    const double sx = w > h ? h / w : 1;
    const double sy = w > h ? 1 : w / h;
    const double cx = angleFlag == -90 ? (w - 1) / 2 : w / 2;
    const double cy = angleFlag == -90 ? (h - 1) / 2 : h / 2;
    t = ui::Affine::translation(cx, cy)
            .rotated(angleFlag == -90 ? -kQuarterTurn : kQuarterTurn)
            .scaled(sx, sy)
            .translated(-cx, -cy);
  }
  // Maps x to w - x: in a view 200 wide, 30 becomes 170.
  const ui::Affine mirror{-1, 0, 0, 1, w, 0};
  // A half turn followed by the mirror leaves x alone and flips y: with no angle flag and h 100, y
  // 10 lands on 90.
  if (showMode == 2) {
    const ui::Affine halfTurn = ui::Affine::translation(w / 2, h / 2).rotated(kHalfTurn).translated(-w / 2, -h / 2);
    return ui::Affine::concat(ui::Affine::concat(halfTurn, t), mirror);
  }
  if (showMode == 1) return ui::Affine::concat(t, mirror);
  return t;
}

// Returns null for an unknown type, so draw tests m_drawTool before using it.
std::unique_ptr<KSMeterRender> KSMeterView::makeRender(int type) const {
  switch (type) {
    case 1: return std::make_unique<KSMeterRenderCir>(&m_services);
    case 2: return std::make_unique<KSMeterRenderHalfCir>(&m_services);
    case 3: return std::make_unique<KSMeterRenderDyna>(&m_services);
    case 4: return std::make_unique<KSMeterRenderStrip>(&m_services);
    case 5: return std::make_unique<KSMeterRenderText>(&m_services);
    default: return nullptr;
  }
}

void KSMeterView::draw(ui::Canvas& ctx) {
  const ui::Rect b(0, 0, bounds().width(), bounds().height());
  const ui::Affine t = drawingTransform(m_transformAngleFlag, m_showMode, b.width(), b.height());
  // A refused read keeps the position last read; the dial is drawn from
  // what the meter holds and drawn again once the boards answer.
  const bool answered = m_services.getMeterPosInfo(m_meterUuid, &m_posInfo, m_unitUuid);
  m_drawnWhileRefused = !answered;
  ctx.setFillColor(ui::Color::clear());

  const int type = graphicType();
  // With m_forceUpdateView on, the renderer and the background are rebuilt on every draw until it
  // is turned off.
  if (!m_drawTool || m_drawTool->getGraphiceDrawType() != type || m_forceUpdateView) {
    m_drawTool = makeRender(type);
    m_isToolBaseInfoUpdated = true;
  }

  bool redrawBackground = true;
  if (m_isToolBaseInfoUpdated) {
    if (m_drawTool) m_drawTool->setMeter(m_meterInfo, m_skinInfo, m_unitUuid, b, &m_posInfo, t);
  } else if (!m_imageBK.isNull()) {
    const ui::Size held = m_imageBKSize;
    // The cast drops fractions, so a change of less than one unit keeps the picture: 100.6 against
    // 100 gives 0, 101 against 100 gives 1.
    redrawBackground = static_cast<long>(held.width - b.width()) != 0 || static_cast<long>(held.height - b.height()) != 0;
  }
  if (redrawBackground) {
    // At the screen's scale, so the static parts are as sharp as the moving
    // ones, within the pixel budget.
    double scale = ui::Screen::kScale;
    const double area = b.width() * b.height() * scale * scale;
    // The square root spreads the cut over both sides: an area four times the budget halves the
    // scale, which quarters the pixels.
    if (area > kMaxBackgroundPixels) scale *= std::sqrt(kMaxBackgroundPixels / area);
    m_imageBK = ui::Image::create(ui::Size{b.width(), b.height()}, scale);
    m_imageBKSize = ui::Size{b.width(), b.height()};
    if (m_drawTool && !m_imageBK.isNull()) {
      ui::CairoCanvas bk(m_imageBK);
      m_drawTool->renderBackgroundInContext(bk);
    }
  }
  // Cleared after the background is drawn, since the set-up and the new background both answer
  // this flag.
  m_isToolBaseInfoUpdated = false;

  if (!m_imageBK.isNull()) ctx.drawImage(m_imageBK, ui::Rect(0, 0, m_imageBKSize.width, m_imageBKSize.height));
  if (m_drawTool) m_drawTool->renderDynaValue(m_monitorValueMgr->curValue(), ctx);

  if (m_isEditing) {
    ctx.setStrokeColor(ui::Color::black(0.9));
    ctx.setFillColor(ui::Color::gray(0.8, 0.3));
    ctx.setLineWidth(1);
    ctx.beginPath();
    ctx.addRect(b);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRect(b);
    ctx.strokePath();
  }
}
