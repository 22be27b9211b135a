#include "ui/instruments/KSMeterBoardEditView.h"

#include <algorithm>
#include <cmath>

#include "client/facade/DOZERUZMeter.h"
#include "platform/ui/Screen.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIPageController.h"
#include "ui/shell/StaticTools.h"

KSMeterBoardEditView::KSMeterBoardEditView(const ui::Rect& frame, KSMeterServices* services)
    : KSMeterBoardView(frame, services) {}

KSMeterView* KSMeterBoardEditView::seledMeter() const {
  const auto& views = meterViews();
  if (m_selMeterIdx < 0 || m_selMeterIdx >= static_cast<int>(views.size())) return nullptr;
  return views[static_cast<size_t>(m_selMeterIdx)].get();
}

void KSMeterBoardEditView::setStatus(int status) {
  if (status == m_status) return;
  if (status == 1 && !seledMeter() && !meterViews().empty()) {
    m_selMeterIdx = 0;
    meterViews().front()->setIsEditing(true);
  } else if (status == 0) {
    if (KSMeterView* sel = seledMeter()) sel->setIsEditing(false);
    m_selMeterIdx = -1;
  }
  m_status = status;
}

void KSMeterBoardEditView::setSeledMeter(int index) {
  m_status = 1;
  if (KSMeterView* sel = seledMeter()) sel->setIsEditing(false);
  if (index < 0 || index >= static_cast<int>(meterViews().size())) {
    m_selMeterIdx = -1;
    return;
  }
  m_selMeterIdx = index;
  meterViews()[static_cast<size_t>(index)]->setIsEditing(true);
}

_DEZUVUuid_t KSMeterBoardEditView::getSeledMeterUuid() const {
  KSMeterView* sel = m_status != 0 ? seledMeter() : nullptr;
  return sel ? sel->meterUuid() : _DEZUVUuid_t{};
}

void KSMeterBoardEditView::meterDataUpdated(KSMeterView& view) {
  KSMeterServices& svc = services();
  DOZERUZMeter meter;
  svc.getMeterInfo(view.meterUuid(), &meter, unitUuid());
  DEZUVMonitorValue lo, hi;
  svc.getNumberMonitorItemMinValue(&lo, meter.unitId);
  svc.getNumberMonitorItemMaxValue(&hi, meter.unitId);
  // The ends the dial prints, where the meter has a usable pair of them: a
  // value taken from the item's whole range would stand beyond a dial
  // printed narrower (0..16 V for a 0..65.535 V item) and read as a fault.
  if (const auto* base = meter.baseInfo.get(); base && base->minValue && base->maxValue) {
    const DEZUVMonitorValue& a = *base->minValue;
    const DEZUVMonitorValue& b = *base->maxValue;
    const bool sameKind = a.mvk == lo.mvk && b.mvk == lo.mvk;
    const bool ascending = lo.mvk == 3 ? std::isfinite(a.dValue) && std::isfinite(b.dValue) && a.dValue < b.dValue
                                       : a.nValue < b.nValue;
    if (sameKind && ascending) {
      lo = a;
      hi = b;
    }
  }
  DEZUVMonitorValue raw;
  raw.mvk = lo.mvk;
  KSVIMeterMonitorValue value;
  for (const StatSlot& s : kStatSlots) {
    value.*s.has = svc.isMeterSupportStatValue(view.meterUuid(), s.kind, unitUuid()) &&
                   svc.isMeterStatValueShowed(view.meterUuid(), s.kind, unitUuid());
    if (!(value.*s.has)) continue;
    if (lo.mvk == 3) {
      const double a = lo.dValue, b = hi.dValue;
      switch (s.kind) {
        case 1: raw.dValue = a + ((b - a) / 3) * 2; break;
        case 2: raw.dValue = a + (b - a) / 5; break;
        case 4: raw.dValue = b; break;
        default: raw.dValue = a + (b - a) * 0.5; break;
      }
    } else {
      // In 64 bits: a range of the whole int span must not overflow.
      const long long a = lo.nValue, b = hi.nValue;
      long long n = 0;
      switch (s.kind) {
        case 1: n = a + (2 * (b - a)) / 3; break;
        case 2: n = a + (b - a) / 5; break;
        case 4: n = b; break;
        default: n = a + (b - a) / 2; break;
      }
      raw.nValue = static_cast<int>(n);
    }
    value.*s.value = std::make_shared<DEZUVMonitorItemValue>();
    svc.meterMonitorValueToMonitorItemValue(&raw, (value.*s.value).get(), unitUuid(), view.meterUuid());
  }
  view.setMeterMonitorValue(value, true);
}

void KSMeterBoardEditView::renewMeter(KSMeterView& view) {
  // A renewed meter starts again from the core's values, which in the
  // editor are stale readings: the preview goes back on at once, from the
  // settings just read (a changed scale moves it).
  view.meterInfoUpdated();
  meterDataUpdated(view);
}

void KSMeterBoardEditView::dataUpdated() {
  const auto views = meterViews();
  for (const auto& v : views) {
    // One drawn while the boards refused its reads is drawn again in full.
    v->boardsAnswered();
    meterDataUpdated(*v);
  }
}

void KSMeterBoardEditView::unitUpdated() {
  KSMeterBoardView::unitUpdated();
  for (const auto& v : meterViews()) v->setForceUpdateView(true);
}

void KSMeterBoardEditView::renderEditFrame(ui::Canvas& ctx, const ui::Rect& rect) {
  if (m_drawingAsShown) return;
  ctx.setStrokeColor(ui::Color::black());
  ctx.beginPath();
  ctx.addRect(rect);
  ctx.strokePath();
}

bool KSMeterBoardEditView::refusedAsBusy(std::function<void(KSMeterBoardEditView&)> again) {
  if (!services().boardsBusy(unitUuid())) {
    KSVIPageController::alertKey("DEZUV_Ret_failed");
    return false;
  }
  // Refused only for the moment a picture goes up: made again once the
  // boards answer, as long as the board is edited.
  std::weak_ptr<ui::View> weak = weak_from_this();
  auto slot = std::make_shared<std::weak_ptr<void>>();
  auto token = services().whenBoardsAnswer([weak, slot, again = std::move(again)] {
    auto view = std::static_pointer_cast<KSMeterBoardEditView>(weak.lock());
    if (!view) return;
    std::erase(view->m_boardWaits, slot->lock());
    again(*view);
  });
  *slot = token;
  m_boardWaits.push_back(std::move(token));
  return true;
}

std::shared_ptr<KSMeterView> KSMeterBoardEditView::meterView(const _DEZUVUuid_t& meter) const {
  for (const auto& v : meterViews())
    if (v->meterUuid() == meter) return v;
  return nullptr;
}

void KSMeterBoardEditView::saveSeledMeterFrame(const ui::Rect& frame, bool meterInfoUpdated) {
  if (KSMeterView* sel = seledMeter()) saveMeterFrame(*sel, frame, meterInfoUpdated);
}

void KSMeterBoardEditView::saveMeterFrame(KSMeterView& meter, const ui::Rect& frame, bool meterInfoUpdated) {
  KSMeterView* sel = &meter;
  DOZERUZMeterPosInfo pos;
  meterUIFrameToLogicPos(frame, &pos, getMyTransformFromUIToLogic(currentOrientation()));
  // A ratio that is not a number would corrupt the stored board.
  if (!std::isfinite(pos.leftVertexRatio) || !std::isfinite(pos.rightVertexRatio) ||
      !std::isfinite(pos.topVertexRatio) || !std::isfinite(pos.bottomVertexRatio))
    return;
  // A place the store refuses is said, and the meter stays where it is
  // stored: the board shows what it will show next time.
  if (!services().setMeterPosInfo(sel->meterUuid(), &pos, unitUuid())) {
    const _DEZUVUuid_t id = sel->meterUuid();
    refusedAsBusy([id, frame, meterInfoUpdated](KSMeterBoardEditView& v) {
      if (auto m = v.meterView(id)) v.saveMeterFrame(*m, frame, meterInfoUpdated);
    });
    return;
  }
  sel->setFrame(frame);
  if (meterInfoUpdated) renewMeter(*sel);
  if (auto d = delegate()) d->meterBoardEditViewMeterUpdated(*this);
}

void KSMeterBoardEditView::touchesBegan(const std::vector<ui::Touch>& touches, const ui::TouchEvent&) {
  if (touches.empty()) return;
  switch (m_status) {
    case 3:
    case 4:
    case 5:
      m_preZoomSize = kNoZoomSize;
      return;
    case 2:
      m_preMovePoint = touches.front().locationIn(*this);
      return;
    case 1: {
      const ui::Point p = touches.front().locationIn(*this);
      const auto& views = meterViews();
      for (int i = static_cast<int>(views.size()) - 1; i >= 0; --i) {
        const ui::Rect f = views[static_cast<size_t>(i)]->frame();
        if (p.x >= f.minX() && p.x <= f.minX() + std::fabs(f.width()) && p.y >= f.minY() &&
            p.y <= f.minY() + std::fabs(f.height())) {
          KSMeterView* old = seledMeter();
          if (old && old != views[static_cast<size_t>(i)].get()) old->setIsEditing(false);
          views[static_cast<size_t>(i)]->setIsEditing(true);
          m_selMeterIdx = i;
          return;
        }
      }
      if (KSMeterView* old = seledMeter()) old->setIsEditing(false);
      m_selMeterIdx = -1;
      if (auto d = delegate()) d->meterBoardEditViewUnSeledMeter(*this);
      return;
    }
    default:
      return;
  }
}

void KSMeterBoardEditView::touchesMoved(const std::vector<ui::Touch>& touches, const ui::TouchEvent&) {
  KSMeterView* sel = seledMeter();
  if (!sel || touches.empty()) return;
  if (m_status == 2) {
    const ui::Point p = touches.front().locationIn(*this);
    const double dx = p.x - m_preMovePoint.x, dy = p.y - m_preMovePoint.y;
    m_preMovePoint = p;
    const ui::Rect f = sel->frame();
    saveSeledMeterFrame(ui::Rect(f.x() + dx, f.y() + dy, f.width(), f.height()));
    return;
  }
  if (m_status < 3 || m_status > 5 || touches.size() != 2) return;
  const ui::Point a = touches[0].locationIn(*this), b = touches[1].locationIn(*this);
  const double dx = a.x - b.x, dy = a.y - b.y;
  const double dist = static_cast<double>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
  if (m_preZoomSize == kNoZoomSize) {
    m_preZoomSize = dist;
    return;
  }
  const double delta = dist - m_preZoomSize;
  m_preZoomSize = dist;
  const ui::Rect f = sel->frame();
  // Both sides clamped before anything is computed: a zero height would make
  // the ratio infinite, and a meter that small could not be touched again.
  const double hi = std::max(kMinMeterSide, kMaxMeterSideFactor * std::max(bounds().width(), bounds().height()));
  auto clamp = [hi](double v) { return std::clamp(v, kMinMeterSide, hi); };
  const double w = clamp(f.width()), h = clamp(f.height());
  double nw = w, nh = h;
  if (m_status == 3) {
    nh = clamp(h + delta);
    nw = clamp((w / h) * nh);
  } else if (m_status == 4) {
    nw = clamp(w + delta);
  } else {
    nh = clamp(h + delta);
  }
  const double nx = f.x() + f.width() / 2 - nw / 2;
  const double ny = f.y() + f.height() / 2 - nh / 2;
  saveSeledMeterFrame(ui::Rect(nx, ny, nw, nh), true);
}

void KSMeterBoardEditView::seledMeterMoveXY(double x, double y) {
  KSMeterView* sel = m_status == 2 ? seledMeter() : nullptr;
  if (!sel) return;
  const ui::Rect f = sel->frame();
  saveSeledMeterFrame(ui::Rect(f.x() + x, f.y() + y, f.width(), f.height()));
}

void KSMeterBoardEditView::moveSeledMeterTo(double x, double y) {
  KSMeterView* sel = seledMeter();
  saveSeledMeterFrame(ui::Rect(x, y, sel->frame().width(), sel->frame().height()));
}

void KSMeterBoardEditView::snapSeledMeter(Edge edge) {
  KSMeterView* sel = m_status == 2 ? seledMeter() : nullptr;
  if (!sel) return;
  // The board's first and last logic pixel on the view.
  const ui::Affine t = getMyTransformFromLogicToUI(currentOrientation());
  const ui::Point p0 = t.apply({0, 0});
  const ui::Point p1 = t.apply({dashBoard().dialWidth - 1.0, dashBoard().dialHeight - 1.0});
  const ui::Rect f = sel->frame();
  switch (edge) {
    case Edge::Left: moveSeledMeterTo(std::min(p0.x, p1.x), f.y()); break;
    case Edge::Right: moveSeledMeterTo(std::max(p0.x, p1.x) - f.width(), f.y()); break;
    case Edge::Top: moveSeledMeterTo(f.x(), std::min(p0.y, p1.y)); break;
    case Edge::Bottom: moveSeledMeterTo(f.x(), std::max(p0.y, p1.y) - f.height()); break;
  }
}

void KSMeterBoardEditView::seledMeterMoveLeftEdge() { snapSeledMeter(Edge::Left); }

void KSMeterBoardEditView::seledMeterMoveRightEdge() { snapSeledMeter(Edge::Right); }

void KSMeterBoardEditView::seledMeterMoveTopEdge() { snapSeledMeter(Edge::Top); }

void KSMeterBoardEditView::seledMeterMoveBottomEdge() { snapSeledMeter(Edge::Bottom); }

void KSMeterBoardEditView::seledMeterAdjustWHSame() {
  KSMeterView* sel = m_status >= 3 && m_status <= 5 ? seledMeter() : nullptr;
  if (!sel) return;
  const ui::Rect f = sel->frame();
  if (f.width() == f.height()) return;
  const double side = std::min(f.width(), f.height());
  saveSeledMeterFrame(ui::Rect(f.x(), f.y(), side, side), true);
}

void KSMeterBoardEditView::levelChange(int step) {
  if (m_status != 1 || !seledMeter()) return;
  const int i = m_selMeterIdx, j = i + step;
  if (j < 0 || j >= static_cast<int>(meterViews().size())) return;
  DOZERUZMeter a, b;
  services().getMeterInfoAtMeterIdx(&a, i, unitUuid());
  services().getMeterInfoAtMeterIdx(&b, j, unitUuid());
  if (!services().exchangeMeter(a.uuid, b.uuid, unitUuid())) {
    // Again only while the same meter is chosen.
    const _DEZUVUuid_t id = seledMeter()->meterUuid();
    refusedAsBusy([id, step](KSMeterBoardEditView& v) {
      if (v.getSeledMeterUuid() == id) v.levelChange(step);
    });
    return;
  }
  auto& views = mutableMeterViews();
  std::swap(views[static_cast<size_t>(i)], views[static_cast<size_t>(j)]);
  exchangeSubviews(static_cast<size_t>(i), static_cast<size_t>(j));
  m_selMeterIdx = j;
}

void KSMeterBoardEditView::seledMeterLevelDown() { levelChange(-1); }

void KSMeterBoardEditView::seledMeterLevelUp() { levelChange(1); }

bool KSMeterBoardEditView::delSeledMeter() {
  KSMeterView* sel = m_status == 1 ? seledMeter() : nullptr;
  if (!sel) return false;
  if (!services().removeMeter(sel->meterUuid(), unitUuid())) {
    // Busy boards: the editor deletes it once they answer.
    if (!services().boardsBusy(unitUuid())) KSVIPageController::alertKey("DEZUV_Ret_failed");
    return false;
  }
  auto& views = mutableMeterViews();
  const auto it = views.begin() + m_selMeterIdx;
  (*it)->removeFromSuperview();
  views.erase(it);
  m_selMeterIdx = -1;
  return true;
}

void KSMeterBoardEditView::setSeledMeterGraphicType(int graphicType) {
  KSMeterView* sel = m_status == 1 ? seledMeter() : nullptr;
  if (!sel) return;
  // Refused, the meter is drawn again as the store keeps it.
  if (!services().setMeterGraphicType(sel->meterUuid(), graphicType, unitUuid())) {
    const _DEZUVUuid_t id = sel->meterUuid();
    refusedAsBusy([id, graphicType](KSMeterBoardEditView& v) {
      auto m = v.meterView(id);
      if (!m) return;
      if (!v.services().setMeterGraphicType(id, graphicType, v.unitUuid()))
        KSVIPageController::alertKey("DEZUV_Ret_failed");
      v.renewMeter(*m);
    });
  }
  renewMeter(*sel);
}

void KSMeterBoardEditView::seledMeterUpdated() {
  KSMeterView* sel = m_status == 1 ? seledMeter() : nullptr;
  if (sel) renewMeter(*sel);
}

bool KSMeterBoardEditView::createMeter(uint32_t itemId) {
  // A half-width square in the first free place of a two-column grid, top
  // to bottom: dropped on the meter before it, the new one would hide it and
  // look like one meter. A full board gets the grid's first place.
  const double side = dashBoard().dialHeight > 0 ? (dashBoard().dialWidth * 0.5) / dashBoard().dialHeight : 0.5;
  const auto overlaps = [this](double l, double t, double r, double b) {
    constexpr double kEps = 1e-3;
    for (const auto& v : meterViews()) {
      DOZERUZMeterPosInfo o;
      if (!services().getMeterPosInfo(v->meterUuid(), &o, unitUuid())) continue;
      if (l < o.rightVertexRatio - kEps && o.leftVertexRatio < r - kEps && t < o.bottomVertexRatio - kEps &&
          o.topVertexRatio < b - kEps)
        return true;
    }
    return false;
  };
  DOZERUZMeterPosInfo pos;
  pos.leftVertexRatio = 0;
  pos.rightVertexRatio = 0.5f;
  pos.topVertexRatio = 0;
  pos.bottomVertexRatio = static_cast<float>(side);
  bool placed = false;
  for (int row = 0; !placed && side > 0 && (row + 1) * side <= 1 + 1e-6; ++row) {
    for (int col = 0; col < 2 && !placed; ++col) {
      const double l = 0.5 * col, t = side * row;
      if (overlaps(l, t, l + 0.5, t + side)) continue;
      pos.leftVertexRatio = static_cast<float>(l);
      pos.rightVertexRatio = static_cast<float>(l + 0.5);
      pos.topVertexRatio = static_cast<float>(t);
      pos.bottomVertexRatio = static_cast<float>(t + side);
      placed = true;
    }
  }
  const int type = services().isSupportGraphicType(1, itemId) ? 1 : 5;
  const _DEZUVUuid_t meter = services().createMeterWithPosInfo(&pos, itemId, type, true,
                                                               static_cast<int>(meterViews().size()), unitUuid());
  // A meter the store did not make gets no view: it would stand for nothing.
  if (meter == _DEZUVUuid_t{}) return false;
  auto view = makeMeterView(meter, meterLogicPosToUIFrame(pos, getMyTransformFromLogicToUI(currentOrientation())));
  view->setForceUpdateView(true);
  meterDataUpdated(*view);
  addSubview(view);
  mutableMeterViews().push_back(view);
  return true;
}

bool KSMeterBoardEditView::adjustScreenSize() {
  const ui::Size screen = ui::Screen::size();
  const int s = static_cast<int>(std::min(screen.width, screen.height));
  const int l = static_cast<int>(std::max(screen.width, screen.height));
  if (dashBoard().dialWidth == s && dashBoard().dialHeight == l) return false;
  DOZERUZDashBoard fitted = dashBoard();
  fitted.dialWidth = s;
  fitted.dialHeight = l;
  // Refused, the board keeps the canvas the store holds.
  if (!services().setUnitDashBoard(unitUuid(), &fitted)) {
    // The editor hears of a canvas made late as of a meter changed.
    refusedAsBusy([](KSMeterBoardEditView& v) {
      if (!v.adjustScreenSize()) return;
      if (auto d = v.delegate()) d->meterBoardEditViewMeterUpdated(v);
    });
    return false;
  }
  mutableDashBoard() = fitted;
  for (const auto& v : meterViews()) renewMeter(*v);
  setNeedsLayout();
  setNeedsDisplay();
  return true;
}

bool KSMeterBoardEditView::savePic(const std::string& path) {
  // The picture stands for the board in the lists and the store: drawn as
  // the Gauges page shows it, without the selected meter's box or the
  // editor's frame round the board, which only say what is being edited.
  std::vector<KSMeterView*> boxed;
  for (const auto& v : meterViews())
    if (v->isEditing()) {
      boxed.push_back(v.get());
      v->setIsEditing(false);
    }
  m_drawingAsShown = true;
  const bool saved = StaticTools::saveView(*this, path);
  m_drawingAsShown = false;
  for (KSMeterView* v : boxed) v->setIsEditing(true);
  return saved;
}
