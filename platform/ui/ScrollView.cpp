/*
 * Moves the view's bounds origin over a larger content, driven by fingers, the wheel, keys and
 * calls from code. The touch handlers follow one finger at a time and compute each offset from
 * where it began, not from the previous move. Input is limited by clamp or by a page range before
 * it reaches setContentOffset, which itself checks only that the numbers are finite. A drag this
 * view cannot use goes to an enclosing scroll view through m_handed, and m_dragging here then
 * stays false.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Window.h"

namespace ui {

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentSize(Size s) {
    m_contentSize = s;
    setNeedsLayout();
}

Point ScrollView::maxOffset() const {
    // Content smaller than the view gives 0, not a negative offset: in a view 480 high, content of
    // 300 gives 0 and content of 1000 gives 520.
    return {std::max(0.0, m_contentSize.width - bounds().width()), std::max(0.0, m_contentSize.height - bounds().height())};
}

bool ScrollView::canScroll(bool horizontal) const {
    if (!m_scrollEnabled) return false;
    const Point m = maxOffset();
    // A pull past the ends counts as scrolling even when the rows fit.
    return horizontal ? m.x > 0 : (m.y > 0 || allowsOverscroll());
}

std::shared_ptr<ScrollView> ScrollView::outerScrollViewFor(bool horizontal) const {
    return nearestFreeToScroll(*this, horizontal);
}

std::shared_ptr<ScrollView> ScrollView::nearestFreeToScroll(const View& from, bool horizontal) {
    // Starts at the superview, so `from` itself is not a candidate; a view already following a
    // finger is passed over for one further out.
    for (auto v = from.superview(); v; v = v->superview()) {
        auto s = std::dynamic_pointer_cast<ScrollView>(v);
        if (s && s->m_touchId < 0 && s->canScroll(horizontal)) return s;
    }
    return nullptr;
}

// Builds the state touchesBegan and touchesMoved would have left, with the direction already
// decided, then applies the distance covered so far. A finger that went 12 points left before the
// hand-over raises the x offset by 12 at once, if the content allows it.
void ScrollView::adoptDrag(const Touch& t, Point start) {
    m_touchId = t.id;
    m_startLocation = start;
    m_startOffset = contentOffset();
    m_decided = true;
    m_dragging = true;
    m_handed.reset();
    if (auto del = delegate()) del->scrollViewWillBeginDragging(*this);
    const Point d = t.location - m_startLocation;
    setContentOffset(clamp(Point{m_startOffset.x - d.x, m_startOffset.y - d.y}, true));
}

bool ScrollView::wheelScroll(double points) {
    // One a finger drags, or that may not scroll, or that is at its end that
    // way, leaves the wheel to the view round it.
    if (!m_scrollEnabled || m_touchId >= 0) return false;
    const Point now = contentOffset();
    const Point to = clamp(Point{now.x, now.y + points}, false);
    if (to == now) return false;
    setContentOffset(to, false);
    return true;
}

std::shared_ptr<View> ScrollView::scrollByWheel(const std::shared_ptr<View>& under, double notches, Point at) {
    if (!std::isfinite(notches) || notches == 0) return nullptr;
    // Two notches ask for 2 * 3 * 44 = 264 points.
    const double points = notches * kWheelRowsPerNotch * kWheelRowPoints;
    for (auto v = under; v; v = v->superview())
        if (v->wheelScrollAt(points, at)) return v;
    return nullptr;
}

void ScrollView::scrollRectToVisible(const Rect& r) {
    const Rect b = bounds();
    Point to = b.origin;
    // With y 100 to 300 in view, a rectangle from 280 to 340 moves the offset to 340 - 200 = 140;
    // one already inside leaves it at 100.
    if (r.height() >= b.height() || r.minY() < b.minY())
        to.y = r.minY();
    else if (r.maxY() > b.maxY())
        to.y = r.maxY() - b.height();
    if (r.width() >= b.width() || r.minX() < b.minX())
        to.x = r.minX();
    else if (r.maxX() > b.maxX())
        to.x = r.maxX() - b.width();
    to = clamp(to, false);
    if (!(to == b.origin)) setContentOffset(to);
}

bool ScrollView::takesKeyFocus() const {
    // keyDown divides by the width and relies on this test for it to be above 0.
    return m_paging && m_scrollEnabled && bounds().width() > 0 && m_contentSize.width > bounds().width() + 0.5;
}

bool ScrollView::pageKeyDown(Key key, unsigned mods) {
    if (mods != ModNone || m_paging || !m_scrollEnabled || m_touchId >= 0) return false;
    // A page of a 480 point view is 436, which keeps one row in sight; below 88 points of height
    // the step is still a whole row.
    const double row = kWheelRowPoints, page = std::max(row, bounds().height() - row);
    const double y = contentOffset().y;
    double to = y;
    switch (key) {
        case Key::Up: to = y - kWheelRowsPerNotch * row; break;
        case Key::Down: to = y + kWheelRowsPerNotch * row; break;
        case Key::PageUp: to = y - page; break;
        case Key::PageDown: to = y + page; break;
        // Far past the end on purpose; clamp turns it into the real resting offset.
        case Key::Home: to = -1e12; break;
        case Key::End: to = 1e12; break;
        default: return false;
    }
    const Point target = clamp(Point{contentOffset().x, to}, false);
    // Only one a finger reaches and that can still move that way.
    Window* w = window();
    if (target == contentOffset() || !w || !w->reaches(*this)) return false;
    setContentOffset(target, false);
    return true;
}

bool ScrollView::keyDown(Key key, unsigned mods) {
    if (!takesKeyFocus() || mods != ModNone || (key != Key::Left && key != Key::Right)) return false;
    const double w = bounds().width();
    // The small addend keeps a quotient like 1.9999999999 from losing a page. Content 960 wide in
    // a 320 wide view gives 640 / 320, so the last page is 2.
    const double last = std::floor(maxOffset().x / w + 1e-9);
    const double page = std::clamp(std::round(contentOffset().x / w) + (key == Key::Left ? -1 : 1), 0.0, last);
    // At the first or last page the key still counts as taken, but the delegate hears nothing.
    if (page * w == contentOffset().x) return true;
    // As a swipe that ends on the page: the page's owner follows.
    setContentOffset(Point{page * w, contentOffset().y}, false);
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    return true;
}

Point ScrollView::clamp(Point p, bool duringDrag) const {
    const Point m = maxOffset();
    const bool over = duringDrag && allowsOverscroll();
    // The outer min and max keep the lower bound from exceeding the upper, as std::clamp requires:
    // resting offsets of -60 and -80 become the range -60 to -60. Only y can be pulled past its
    // ends.
    const double minY = over ? -bounds().height() : std::min(0.0, minRestingOffsetY());
    const double maxY = over ? m.y + bounds().height() : std::max(maxRestingOffsetY(), minY);
    return {std::clamp(p.x, 0.0, m.x), std::clamp(p.y, minY, maxY)};
}

// A running animation is cancelled first, so the newest call wins, though a point that is not
// finite is dropped before that. An immediate move to the present offset makes no callbacks.
// Without a main loop an animated call moves at once.
void ScrollView::setContentOffset(Point p, bool animated) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    MainLoop* loop = MainLoop::current();
    if (m_fade && loop) {
        loop->cancelFade(m_fade);
        m_fade = 0;
    }
    if (!animated || !loop) {
        const Rect b = bounds();
        if (b.origin == p) return;
        setBounds(Rect(p, b.size));
        setNeedsLayout();
        didScroll();
        if (auto d = delegate()) d->scrollViewDidScroll(*this);
        return;
    }
    const Point from = contentOffset();
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    m_fade = loop->fade(
        kAnimationSeconds,
        [weak, from, p](double t) {
            if (auto self = weak.lock()) {
                // Eases out: at t = 0.5, e is 0.75, so a move from 0 to 100 stands at 75.
                const double e = t * (2 - t);
                const Point q{from.x + (p.x - from.x) * e, from.y + (p.y - from.y) * e};
                self->setBounds(Rect(q, self->bounds().size));
                self->setNeedsLayout();
                self->didScroll();
                if (auto d = self->delegate()) d->scrollViewDidScroll(*self);
            }
        },
        [weak](bool finished) {
            if (auto self = weak.lock()) {
                // Cleared before the delegate is told, so a scroll it starts from there finds no
                // old animation to cancel and keeps its own id.
                self->m_fade = 0;
                if (finished)
                    if (auto d = self->delegate()) d->scrollViewDidEndScrollingAnimation(*self);
            }
        },
        shared_from_this());
}

void ScrollView::touchesBegan(const std::vector<Touch>& touches, const TouchEvent&) {
    if (m_touchId >= 0 || touches.empty()) return;
    m_touchId = touches.front().id;
    m_startLocation = touches.front().location;
    m_startOffset = contentOffset();
    m_dragging = false;
    m_decided = false;
    m_handed.reset();
}

void ScrollView::touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) {
    for (const auto& t : touches) {
        if (t.id != m_touchId || m_handed.moved(t, event)) continue;
        const Point d = t.location - m_startLocation;
        if (!m_dragging) {
            // A finger (5, 6) from its start has gone 7.8 points and waits; at (6, 6) it has gone
            // 8.5 and drags.
            if (std::hypot(d.x, d.y) < kDragSlop) continue;
            if (!m_decided) {
                // Decided once per finger, so a later change of direction does not pass the drag
                // on. Equal distances count as vertical.
                m_decided = true;
                const bool horizontal = std::fabs(d.x) > std::fabs(d.y);
                if (!canScroll(horizontal)) {
                    if (auto outer = outerScrollViewFor(horizontal)) {
                        // The finger is the outer view's now: no drag and no tap here.
                        m_handed.give(t, m_startLocation, outer);
                        continue;
                    }
                }
            }
            if (!m_scrollEnabled) continue;
            m_dragging = true;
            if (auto del = delegate()) del->scrollViewWillBeginDragging(*this);
        }
        setContentOffset(clamp(Point{m_startOffset.x - d.x, m_startOffset.y - d.y}, true));
    }
}

// dragEnded and scrollViewDidEndDragging see the content where the finger left it; only then does
// it settle, at once. Paging rounds to the nearest page the content has: 500 in a 320 wide view is
// 1.56 pages and goes to 640. Without paging the resting offsets are read after dragEnded, so an
// override can change there where a pulled content comes to rest.
void ScrollView::endDrag() {
    m_dragging = false;
    dragEnded();
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, m_paging);
    if (m_paging && bounds().width() > 0) {
        const double w = bounds().width();
        double page = std::round(contentOffset().x / w);
        page = std::clamp(page, 0.0, std::floor(maxOffset().x / w + 1e-9));
        setContentOffset(Point{page * w, contentOffset().y}, false);
        if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    } else {
        const Point c = clamp(contentOffset(), false);
        if (!(c == contentOffset())) setContentOffset(c, false);
    }
}

void ScrollView::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    for (const auto& t : touches) {
        if (t.id != m_touchId) continue;
        m_touchId = -1;
        if (m_handed.ended(t, event, false)) continue;
        if (m_dragging)
            endDrag();
        else
            tapped(t.locationIn(*this), t.tapCount);
    }
}

// A cancelled drag settles as a lifted one does, but a finger that had not dragged reports no tap.
void ScrollView::touchesCancelled(const std::vector<Touch>& touches, const TouchEvent& event) {
    for (const auto& t : touches) {
        if (t.id != m_touchId) continue;
        m_touchId = -1;
        if (m_handed.ended(t, event, true)) continue;
        if (m_dragging) endDrag();
    }
}

}  // namespace ui
