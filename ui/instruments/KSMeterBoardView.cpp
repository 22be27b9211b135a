/*
 * Shows a unit's meters as subviews over a skin's background and feeds them values, ticks and
 * touches. Setting the unit reads the canvas and builds the views; one transform, made from
 * canvas, bounds and orientation, places both the background and the meters. The owner calls
 * dataUpdated when there is new data, while the timer only steps the meters and fetches nothing.
 * Fingers go first to an enclosing paged scroll view, and they count for the zones only until that
 * view starts to drag. One scratch value and one set of shown values serve all meters in turn.
 */
#include "ui/instruments/KSMeterBoardView.h"

#include <algorithm>

#include "client/facade/DOZERUZMeter.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "ui/instruments/KSMeterServices.h"

namespace {
constexpr double kQuarterTurn = 1.5707963;
constexpr double kHalfTurn = 3.1415926;

// A canvas of no size (a damaged record) is laid out as a new board's.
void LogicSize(const DOZERUZDashBoard& board, double* w, double* h) {
  // One bad side replaces both, so the default canvas keeps its own proportions.
  const bool usable = board.dialWidth > 0 && board.dialHeight > 0;
  *w = usable ? board.dialWidth : DOZERUZDashBoard().dialWidth;
  *h = usable ? board.dialHeight : DOZERUZDashBoard().dialHeight;
}

// A target that was never set counts as gone, so a callback without a target is not called.
bool Live(const ui::Owner& target) { return target.bound() && target.alive(); }
}  // namespace

// Member pointers let dataUpdated treat the four statistics in one loop: each row names the kind
// to ask for and the flag and value it fills.
const KSMeterBoardView::StatSlot KSMeterBoardView::kStatSlots[4] = {
    {1, &KSVIMeterMonitorValue::hasCur, &KSVIMeterMonitorValue::curValue},
    {2, &KSVIMeterMonitorValue::hasMin, &KSVIMeterMonitorValue::minValue},
    {4, &KSVIMeterMonitorValue::hasMax, &KSVIMeterMonitorValue::maxValue},
    {16, &KSVIMeterMonitorValue::hasAvg, &KSVIMeterMonitorValue::avgValue},
};

KSMeterBoardView::KSMeterBoardView(const ui::Rect& frame, KSMeterServices* services)
    : ui::View(frame), m_services(services ? *services : KSMeterServices::shared()) {}

KSMeterBoardView::~KSMeterBoardView() {
  if (m_myTimer) m_myTimer->invalidate();
}

int KSMeterBoardView::currentOrientation() {
  ui::Application* app = ui::Application::current();
  return app ? app->statusBarOrientation() : 1;
}

// In a view 300 wide, x = 99 is zone 0, 100 to 200 is zone 1 and 201 is zone 2. A finger that
// slides out past the left edge gives 1, past the right edge 2.
int KSMeterBoardView::zoneOf(double x, double w) {
  if (x >= 0 && x < w / 3) return 0;
  if (x > w * 2 / 3) return 2;
  return 1;
}

void KSMeterBoardView::setUnitUuid(const _DEZUVUuid_t& unitUuid) {
  m_unitUuid = unitUuid;
  unitUpdated();
}

std::shared_ptr<KSMeterView> KSMeterBoardView::makeMeterView(const _DEZUVUuid_t& meterUuid, const ui::Rect& frame) {
  auto view = KSMeterView::createMeterWithUnitUuid(m_unitUuid, meterUuid, false, frame, &m_services);
  view->setBackgroundColor(ui::Color::clear());
  // Handed over here because setSkinInfo and setShowMode reach only the views already in the list.
  view->setSkinInfo(m_skinInfo);
  view->setShowMode(m_showMode);
  return view;
}

void KSMeterBoardView::unitUpdated() {
  // The canvas is read first, since the transform below is worked out from its size.
  m_services.getUnitDashBoard(m_unitUuid, &m_dashBoard);
  // The superview holds the views as well, so clearing the list alone would leave the old meters
  // on screen.
  for (auto& v : m_meterViews) v->removeFromSuperview();
  m_meterViews.clear();
  const ui::Affine t = getMyTransformFromLogicToUI(currentOrientation());
  const int count = m_services.getMeterCntInUnit(m_unitUuid);
  DOZERUZMeterPosInfo pos;  // one record for the pass: an unreadable position takes the one before
  for (int i = 0; i < count; ++i) {
    DOZERUZMeter meter;
    m_services.getMeterInfoAtMeterIdx(&meter, i, m_unitUuid);
    m_services.getMeterPosInfo(meter.uuid, &pos, m_unitUuid);
    auto view = makeMeterView(meter.uuid, meterLogicPosToUIFrame(pos, t));
    m_meterViews.push_back(view);
    addSubview(view);
  }
}

void KSMeterBoardView::setSkinInfo(const std::shared_ptr<DOZERUZSkinInfo>& skin) {
  // A skin with the same uuid as the held one is ignored, which spares a redraw; skins without
  // index info compare as the zero uuid. If either side is null, the change always goes through.
  if (m_skinInfo && skin) {
    const _DEZUVUuid_t held = m_skinInfo->idxInfo ? m_skinInfo->idxInfo->uuid : _DEZUVUuid_t{};
    const _DEZUVUuid_t next = skin->idxInfo ? skin->idxInfo->uuid : _DEZUVUuid_t{};
    if (held == next) return;
  }
  m_skinInfo = skin;
  for (auto& v : m_meterViews) v->setSkinInfo(skin);
  setNeedsDisplay();
}

void KSMeterBoardView::setShowMode(int mode) {
  if (mode == m_showMode) return;
  m_showMode = mode;
  layoutSubviews();
  for (auto& v : m_meterViews) v->setShowMode(mode);
  setNeedsDisplay();
}

// The board keeps no copy of the angle, so meters built later receive it with the next call.
void KSMeterBoardView::setTransformAngleFlag(int flag) {
  for (auto& v : m_meterViews) v->setTransformAngleFlag(flag);
}

void KSMeterBoardView::beginMonitor() {
  // A running timer is kept, so repeated calls do not make the meters tick faster.
  if (m_myTimer) return;
  ui::MainLoop* loop = ui::MainLoop::current();
  if (!loop) return;
  // Weak, because the timer is kept by the board itself and must not keep the board alive in
  // return.
  std::weak_ptr<ui::View> self = weak_from_this();
  m_myTimer = loop->scheduleTimer(
      kTimerInterval, true,
      [self] {
        if (auto board = std::static_pointer_cast<KSMeterBoardView>(self.lock())) board->timerFired();
      },
      ui::Owner(self));
}

void KSMeterBoardView::endMonitor() {
  if (m_myTimer) m_myTimer->invalidate();
  // Cleared as well as stopped, since beginMonitor takes a held timer for a running one.
  m_myTimer.reset();
}

void KSMeterBoardView::timerFired() {
  // The subviews are copied: a meter may be removed while the others tick.
  const std::vector<std::shared_ptr<ui::View>> views = subviews();
  for (const auto& v : views)
    if (auto meter = std::dynamic_pointer_cast<KSMeterView>(v)) meter->onTimer();
}

void KSMeterBoardView::dataUpdated() {
  // A board placed while its unit could not be read (an account still
  // opening after a sign-in) has no meters: it reads them now, so that it
  // shows them at rest, or live, rather than staying an empty board.
  if (m_meterViews.empty() && m_services.getMeterCntInUnit(m_unitUuid) > 0) unitUpdated();
  // Vehicle and connection are read once, so all meters of a pass are judged by the same state.
  const _DEZUVUuid_t vehicle = m_services.curSelVehicle();
  const int status = m_services.vehicleConnectStatus(vehicle);
  // A copy, so the loop stays valid if a call inside it changes the board's list.
  const std::vector<std::shared_ptr<KSMeterView>> views = m_meterViews;
  for (const auto& view : views) {
    // A meter drawn while the boards refused its reads has its dial drawn
    // again in full; a steady value would never ask for it.
    view->boardsAnswered();
    const _DEZUVUuid_t& meter = view->meterUuid();
    for (const StatSlot& s : kStatSlots) {
      // A statistic must be both supported by the meter and switched on. The flag is written
      // either way, since the record still carries what the previous meter set.
      const bool shown = m_services.isMeterSupportStatValue(meter, s.kind, m_unitUuid) &&
                         m_services.isMeterStatValueShowed(meter, s.kind, m_unitUuid);
      m_curMonitorValue.*s.has = shown;
      if (!shown) continue;
      auto& item = m_curMonitorValue.*s.value;
      if (!item) item = std::make_shared<DEZUVMonitorItemValue>();
      bool fetched = true;
      // Only the current value falls back to the initial one; minimum, maximum and average are
      // fetched even without a connection.
      if (s.kind == 1 && status != 3) {
        // Not connected: the meter stands at its own initial value.
        const auto& base = view->meterInfo()->baseInfo;
        if (base && base->myInitValue) {
          base->myInitValue->copyTo(&m_tmpMonitorValue);
        } else {
          m_tmpMonitorValue.clear();
        }
      } else {
        fetched = m_services.getUnitMeterStatValue(m_unitUuid, meter, s.kind, &m_tmpMonitorValue, vehicle);
      }
      // The scratch value and the item values are shared by all meters: a
      // failed fetch or conversion shows the value cleared, never what the
      // previous meter held.
      if (!fetched ||
          !m_services.meterMonitorValueToMonitorItemValue(&m_tmpMonitorValue, item.get(), m_unitUuid, meter))
        item->clear();
    }
    // Handed over inside the loop, before the next meter overwrites the shared record.
    view->setMeterMonitorValue(m_curMonitorValue, false);
  }
}

void KSMeterBoardView::renderEditFrame(ui::Canvas&, const ui::Rect&) {}

ui::Affine KSMeterBoardView::getMyTransformFromLogicToUI(int orientation) const {
  double W = 0, H = 0;
  LogicSize(m_dashBoard, &W, &H);
  const double g = bounds().width(), h = bounds().height();
  if (orientation == 3 || orientation == 4) {
    // Turned a quarter about the dial's centre, then fitted like the upright
    // board: the turned board is H wide and W high.
    const double cx = static_cast<int>(W) / 2, cy = static_cast<int>(H) / 2;
    // Takes the smaller of the two fits. A 400 by 600 board turned in a view 320 by 480 is 600
    // wide, so the scale is 320 / 600, about 0.53, and it covers 320 by 213.
    const double s = g / h > H / W ? h / W : g / H;
    // The steps act on a point from the last to the first: the dial's centre moves to the origin,
    // is turned and scaled there, and then lands on the view's centre.
    return ui::Affine::translation(g / 2, h / 2)
        .scaled(s, s)
        .rotated(orientation == 3 ? -kQuarterTurn : kQuarterTurn)
        .translated(-cx, -cy);
  }
  // A view relatively wider than the board is filled in height and centred across. A 300 by 600
  // board in a view 320 by 480 gets scale 0.8, is 240 wide and starts at x = 40.
  if (g / h > W / H) {
    const double s = h / H;
    return ui::Affine::translation((g - h * W / H) / 2, 0).scaled(s, s);
  }
  // Otherwise the width is filled: a 320 by 400 board in the same view keeps scale 1 and starts at
  // y = 40.
  const double s = g / W;
  return ui::Affine::translation(0, (h - g * H / W) / 2).scaled(s, s);
}

// Needs a view that has a size: a width of zero gives a scale of zero, which has no inverse.
ui::Affine KSMeterBoardView::getMyTransformFromUIToLogic(int orientation) const {
  return getMyTransformFromLogicToUI(orientation).inverted();
}

ui::Rect KSMeterBoardView::meterLogicPosToUIFrame(const DOZERUZMeterPosInfo& pos, const ui::Affine& transform) const {
  const float W = static_cast<float>(m_dashBoard.dialWidth), H = static_cast<float>(m_dashBoard.dialHeight);
  const ui::Point a = transform.apply({static_cast<double>(W * pos.leftVertexRatio),
                                       static_cast<double>(H * pos.topVertexRatio)});
  const ui::Point b = transform.apply({static_cast<double>(W * pos.rightVertexRatio),
                                       static_cast<double>(H * pos.bottomVertexRatio)});
  // A quarter turn changes which corner lies at the top left, so the frame is rebuilt from the
  // smaller and larger coordinates. Upright at scale 1 and 40 down, ratios 0.25 to 0.75 across and
  // 0.5 to 1 down on a 320 by 400 board give x 80, y 240, width 160, height 200.
  const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return ui::Rect(x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y);
}

void KSMeterBoardView::meterUIFrameToLogicPos(const ui::Rect& frame, DOZERUZMeterPosInfo* pos,
                                              const ui::Affine& transform) const {
  // Expects the transform from view to logic for the orientation in which the frame was placed.
  // The ratios are not clamped, so a frame reaching past the board's edge yields values below 0 or
  // above 1.
  const ui::Point a = transform.apply(frame.origin);
  const ui::Point b = transform.apply({frame.x() + frame.width(), frame.y() + frame.height()});
  const double W = m_dashBoard.dialWidth, H = m_dashBoard.dialHeight;
  pos->leftVertexRatio = static_cast<float>(std::min(a.x, b.x) / W);
  pos->rightVertexRatio = static_cast<float>(std::max(a.x, b.x) / W);
  pos->topVertexRatio = static_cast<float>(std::min(a.y, b.y) / H);
  pos->bottomVertexRatio = static_cast<float>(std::max(a.y, b.y) / H);
}

void KSMeterBoardView::layoutMeters() {
  const ui::Affine t = getMyTransformFromLogicToUI(currentOrientation());
  // One record for the whole pass, as in unitUpdated: a meter whose position cannot be read takes
  // the frame of the one before it, the first a default one.
  DOZERUZMeterPosInfo pos;
  for (auto& v : m_meterViews) {
    m_services.getMeterPosInfo(v->meterUuid(), &pos, m_unitUuid);
    v->setFrame(meterLogicPosToUIFrame(pos, t));
  }
}

void KSMeterBoardView::layoutSubviews() { layoutMeters(); }

void KSMeterBoardView::setFrame(const ui::Rect& frame) {
  // The base class goes first, because the transform is worked out from the new bounds.
  ui::View::setFrame(frame);
  layoutMeters();
}

void KSMeterBoardView::draw(ui::Canvas& ctx) {
  if (!m_skinInfo) return;
  double W = 0, H = 0;
  LogicSize(m_dashBoard, &W, &H);
  const ui::Affine t = getMyTransformFromLogicToUI(currentOrientation());
  const ui::Point p0 = t.apply({0, 0});
  const ui::Point p1 = t.apply({W - 1, H - 1});
  const double x = std::min(p0.x, p1.x), y = std::min(p0.y, p1.y);
  const ui::Rect rect(x, y, std::max(p0.x, p1.x) - x + 1, std::max(p0.y, p1.y) - y);

  const double bw = bounds().width(), bh = bounds().height();
  // Maps x to bw - x: in a view 320 wide, 10 becomes 310.
  const ui::Affine mirror{-1, 0, 0, 1, bw, 0};
  ctx.save();
  if (m_showMode == 1) {
    ctx.concat(mirror);
  } else if (m_showMode == 2) {
    // Half turn and mirror together leave x as it is and flip y: in a view 320 by 480 the point
    // (10, 20) lands at (10, 460). This turns the background only; the meter views learn the mode
    // through setShowMode.
    const ui::Affine halfTurn =
        ui::Affine::translation(bw / 2, bh / 2).rotated(kHalfTurn).translated(-bw / 2, -bh / 2);
    ctx.concat(ui::Affine::concat(halfTurn, mirror));
  }
  // A skin that names a picture which cannot be loaded draws nothing; renderEditFrame is only for
  // skins that name none.
  if (m_skinInfo->bkFilePath && !m_skinInfo->bkFilePath->empty()) {
    ui::Image image = m_services.skinImage(*m_skinInfo->bkFilePath);
    if (!image.isNull()) ctx.drawImage(image, rect);
  } else {
    renderEditFrame(ctx, rect);
  }
  ctx.restore();
}

std::shared_ptr<ui::ScrollView> KSMeterBoardView::pager() const {
  // The nearest scroll view decides. If it does not page, the answer is null even when one further
  // out does.
  for (auto v = superview(); v; v = v->superview())
    if (auto s = std::dynamic_pointer_cast<ui::ScrollView>(v)) return s->pagingEnabled() ? s : nullptr;
  return nullptr;
}

bool KSMeterBoardView::pagerTookTouch(const std::shared_ptr<ui::ScrollView>& pager) {
  // Once set, the mark holds until the next touchesBegan, so the cancel goes out once and later
  // moves of the finger stay with the pager.
  if (m_pagerDragged || !pager || !pager->dragging()) return m_pagerDragged;
  // From here on the finger turns the pages: the zones hear it cancelled.
  m_pagerDragged = true;
  if (Live(m_rangeTarget) && m_rangeCancel) m_rangeCancel();
  return true;
}

void KSMeterBoardView::touchesBegan(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) {
  if (touches.empty()) return;
  m_pagerDragged = false;
  if (auto p = pager()) p->touchesBegan(touches, event);
  // Holds the start time while the finger is down; touchesEnded turns it into the length of the
  // touch.
  m_touchTimer = touches.front().timestamp;
  if (touches.size() == 1 && Live(m_rangeTarget) && m_rangeChanged)
    m_rangeChanged(zoneOf(touches.front().locationIn(*this).x, frame().width()));
}

void KSMeterBoardView::touchesMoved(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) {
  auto p = pager();
  // The pager hears the move before it is asked, so a drag that begins with this very move already
  // silences the zones.
  if (p) p->touchesMoved(touches, event);
  if (pagerTookTouch(p)) return;
  if (touches.size() == 1 && Live(m_rangeTarget) && m_rangeChanged)
    m_rangeChanged(zoneOf(touches.front().locationIn(*this).x, frame().width()));
}

void KSMeterBoardView::touchesEnded(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) {
  if (touches.empty()) return;
  // A finger that dragged the pages was no tap (the pager settles its page
  // as it hears the end).
  auto p = pager();
  // Asked before the pager hears the end, which may clear its dragging state and make the drag
  // look like a tap.
  const bool dragged = pagerTookTouch(p);
  if (p) p->touchesEnded(touches, event);
  if (dragged) return;
  const ui::Touch& touch = touches.front();
  // A touch begun at 10.0 and ended at 10.3 leaves 0.3, well within the limit for a single tap.
  m_touchTimer = touch.timestamp - m_touchTimer;
  if (Live(m_singleTarget) && m_singleTap && touch.tapCount == 1 && m_touchTimer <= kSingleTapSeconds) m_singleTap();
  // The zone message has no time limit and comes in addition to the single tap, after it.
  if (touches.size() == 1 && Live(m_rangeTarget) && m_rangeFinished)
    m_rangeFinished(zoneOf(touch.locationIn(*this).x, frame().width()));
}

void KSMeterBoardView::touchesCancelled(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) {
  if (auto p = pager()) p->touchesCancelled(touches, event);
  // The zones were told of the cancel when the drag began and must not hear it twice.
  if (m_pagerDragged) return;
  if (Live(m_rangeTarget) && m_rangeCancel) m_rangeCancel();
}
