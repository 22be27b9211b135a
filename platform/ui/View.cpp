/*
 * Keeps a tree of rectangles with their look, layout marks, touches and coordinates. A change is
 * stored in the view and then reported to the window found at the root, which is asked to lay out,
 * to redraw whole or to redraw one area; in a tree without a window only the view's own marks are
 * set. attach() and removeFromSuperview() keep the two directions of the tree in step: the
 * superview's list owns the view, and m_superview points back.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "systemlib/system/systemapi.h"

namespace ui {

Point Touch::locationIn(const View& v) const { return v.convertFromWindow(location); }
Point Touch::previousLocationIn(const View& v) const { return v.convertFromWindow(previousLocation); }

// Frame and bounds start with the same size, and setFrame() and setBounds() keep the two sizes
// equal from then on.
View::View(const Rect& frame) : m_frame(frame), m_bounds(0, 0, frame.width(), frame.height()) {}

View::~View() {
    // Subviews kept elsewhere outlive this view: they lose their link to it.
    for (auto& s : m_subviews)
        if (s->m_superview == this) s->m_superview = nullptr;
}

std::shared_ptr<View> View::superview() const {
    return m_superview ? m_superview->weak_from_this().lock() : nullptr;
}

void View::markDirty() {
    m_needsDisplay = true;
    if (Window* w = window()) w->setNeedsRender();
}

void View::markContentDirty() {
    m_needsDisplay = true;
    Window* w = window();
    if (!w) return;
    // A little around the view: strokes and antialiased edges reach past the bounds.
    const Rect r = convertRect(m_bounds, nullptr);
    // A view 100 by 20 at (10, 10) in the window asks for 104 by 24 at (8, 8).
    w->setNeedsRender(Rect(r.x() - kDirtyMargin, r.y() - kDirtyMargin, r.width() + 2 * kDirtyMargin,
                           r.height() + 2 * kDirtyMargin));
}

void View::setFrame(const Rect& frame) {
    if (frame == m_frame) return;
    // Only a new size calls for layout; a move just redraws. The bounds' origin is left alone, so
    // a scroll offset survives both.
    const bool resized = frame.size != m_frame.size;
    m_frame = frame;
    if (resized) {
        m_bounds.size = frame.size;
        setNeedsLayout();
    }
    markDirty();
}

void View::setBounds(const Rect& bounds) {
    if (bounds == m_bounds) return;
    const bool resized = bounds.size != m_bounds.size;
    m_bounds = bounds;
    if (resized) {
        // The frame grows or shrinks from its origin, not its center. It is written directly, so
        // an overridden setFrame() does not run.
        m_frame.size = bounds.size;
        setNeedsLayout();
    }
    markDirty();
}

void View::setCenter(Point c) { setFrame(Rect(c.x - m_frame.width() / 2, c.y - m_frame.height() / 2, m_frame.width(), m_frame.height())); }

void View::setHidden(bool hidden) {
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    markDirty();
}

void View::setAlpha(double alpha) {
    // Tested before the clamp, which would let a NaN through.
    if (!std::isfinite(alpha)) return;
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha) return;
    m_alpha = alpha;
    markDirty();
}

void View::setBackgroundColor(std::optional<Color> c) {
    m_background = c;
    markDirty();
}

void View::setCornerRadius(double r) {
    m_cornerRadius = std::isfinite(r) && r > 0 ? r : 0;
    markDirty();
}

void View::setClipsToBounds(bool on) {
    m_clips = on;
    markDirty();
}

void View::setBorder(double width, const Color& color) {
    m_borderWidth = std::isfinite(width) && width > 0 ? width : 0;
    m_borderColor = color;
    markDirty();
}

// A view counts as its own descendant, which attach() relies on to refuse adding a view to itself.
bool View::isDescendantOf(const View& v) const {
    for (const View* p = this; p; p = p->m_superview)
        if (p == &v) return true;
    return false;
}

bool View::attach(const std::shared_ptr<View>& v, size_t index) {
    if (!v) return false;
    // A loop in the tree would keep the walks up m_superview, such as window(), from ever ending.
    if (isDescendantOf(*v)) {
        SysLog("view: a view cannot be added inside itself\n");
        return false;
    }
    std::shared_ptr<View> keep = v;  // removal below may drop the last other reference
    if (View* old = v->m_superview) {
        if (old == this) {
            auto it = std::find(m_subviews.begin(), m_subviews.end(), v);
            const size_t at = static_cast<size_t>(it - m_subviews.begin());
            m_subviews.erase(it);
            // The index counts places before the erase, so those past the old place move down by
            // one. In A, B, C, moving A to index 2 makes it 1 and gives B, A, C: still just before
            // C. A move within the same superview runs no hooks.
            if (index > at) --index;
            m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())), v);
            markDirty();
            return true;
        }
        v->removeFromSuperview();
    }
    v->willMoveToSuperview(this);
    // The index is clamped here, after the hooks, because they may have changed the list since the
    // caller chose it.
    m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())), v);
    v->m_superview = this;
    // Needs the link set just above, since the window is found by walking up from the view.
    v->setNeedsLayout();
    v->didMoveToSuperview();
    didAddSubview(*v);
    markDirty();
    return true;
}

bool View::addSubview(const std::shared_ptr<View>& v) { return attach(v, m_subviews.size()); }
bool View::insertSubview(const std::shared_ptr<View>& v, size_t index) { return attach(v, index); }

// A sibling that is not among the subviews puts the view last, in front; insertSubviewBelow() then
// puts it first, at the back.
bool View::insertSubviewAbove(const std::shared_ptr<View>& v, const View& sibling) {
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == &sibling) return attach(v, i + 1);
    return attach(v, m_subviews.size());
}

bool View::insertSubviewBelow(const std::shared_ptr<View>& v, const View& sibling) {
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == &sibling) return attach(v, i);
    return attach(v, 0);
}

void View::exchangeSubviews(size_t i, size_t j) {
    if (i >= m_subviews.size() || j >= m_subviews.size() || i == j) return;
    std::swap(m_subviews[i], m_subviews[j]);
    markDirty();
}

void View::bringSubviewToFront(const View& v) {
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == &v) {
            // This copy keeps the view alive while the list holds no reference to it.
            auto keep = m_subviews[i];
            m_subviews.erase(m_subviews.begin() + static_cast<long>(i));
            m_subviews.push_back(keep);
            markDirty();
            return;
        }
}

void View::sendSubviewToBack(const View& v) {
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == &v) {
            auto keep = m_subviews[i];
            m_subviews.erase(m_subviews.begin() + static_cast<long>(i));
            m_subviews.insert(m_subviews.begin(), keep);
            markDirty();
            return;
        }
}

void View::removeFromSuperview() {
    View* parent = m_superview;
    if (!parent) return;
    // Needs the view to be owned by a shared_ptr, else this throws. It also keeps the view alive
    // once the list below lets go of it.
    auto self = shared_from_this();
    auto keepParent = parent->weak_from_this().lock();  // a hook below may drop the parent's last owner
    // The window and the first two hooks are told while the view still hangs in the tree;
    // didMoveToSuperview() runs after the link is cleared.
    if (Window* w = parent->window()) w->viewWillLeave(*this);
    parent->willRemoveSubview(*this);
    willMoveToSuperview(nullptr);
    auto& subs = parent->m_subviews;
    // Removes by value, so nothing breaks if a hook already took the view out or reordered the
    // list.
    subs.erase(std::remove(subs.begin(), subs.end(), self), subs.end());
    m_superview = nullptr;
    didMoveToSuperview();
    parent->markDirty();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    if (m_tag == tag) return shared_from_this();
    for (auto& s : m_subviews)
        if (auto v = s->viewWithTag(tag)) return v;
    return nullptr;
}

void View::setNeedsLayout() {
    m_needsLayout = true;
    if (Window* w = window()) w->setNeedsLayout();
}

void View::layoutIfNeeded() {
    if (m_needsLayout) {
        // Cleared before the layout runs, so that a setNeedsLayout() made during it stays set for
        // a later pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    // Subviews may be added or removed by the layouts below.
    auto subs = m_subviews;
    for (auto& s : subs) s->layoutIfNeeded();
}

void View::setNeedsDisplay() { markContentDirty(); }

Size View::sizeThatFits(Size) const { return m_frame.size; }

void View::sizeToFit() {
    const Size s = sizeThatFits({1e6, 1e6});
    setFrame(Rect(m_frame.origin, s));
}

// Subviews are asked from the last, frontmost one, and the view itself answers only when none of
// them does. As the point must first be inside this view, a part of a subview that sticks out of
// it gets no touches, even when it is not clipped.
std::shared_ptr<View> View::hitTest(Point p) {
    if (m_hidden || !m_interaction || m_alpha < 0.01) return nullptr;
    if (!pointInside(p)) return nullptr;
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        View& s = **it;
        // For a subview framed at (10, 20) and scrolled to (0, 50), the point (15, 30) becomes (5,
        // 60).
        const Point q{p.x - s.m_frame.x() + s.m_bounds.x(), p.y - s.m_frame.y() + s.m_bounds.y()};
        if (auto hit = s.hitTest(q)) return hit;
    }
    return shared_from_this();
}

bool View::pointInside(Point p) const { return m_bounds.contains(p); }

// Touches go up unchanged, because their locations are in window points and each view converts
// them for itself.
void View::touchesBegan(const std::vector<Touch>& t, const TouchEvent& e) {
    if (auto p = superview()) p->touchesBegan(t, e);
}
void View::touchesMoved(const std::vector<Touch>& t, const TouchEvent& e) {
    if (auto p = superview()) p->touchesMoved(t, e);
}
void View::touchesEnded(const std::vector<Touch>& t, const TouchEvent& e) {
    if (auto p = superview()) p->touchesEnded(t, e);
}
void View::touchesCancelled(const std::vector<Touch>& t, const TouchEvent& e) {
    if (auto p = superview()) p->touchesCancelled(t, e);
}

bool View::becomeFirstResponder() {
    Window* w = window();
    if (!w || !canBecomeFirstResponder()) return false;
    w->setFirstResponder(shared_from_this());
    return true;
}

bool View::resignFirstResponder() {
    Window* w = window();
    if (!w || !isFirstResponder()) return false;
    w->setFirstResponder(nullptr);
    return true;
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder().get() == this;
}

// At each level the scroll offset comes off and the frame's origin is added: (5, 60) in a root
// framed at (10, 20) and scrolled to (0, 50) gives (15, 30).
Point View::convertToWindow(Point p) const {
    for (const View* v = this; v; v = v->m_superview)
        p = {p.x - v->m_bounds.x() + v->m_frame.x(), p.y - v->m_bounds.y() + v->m_frame.y()};
    return p;
}

// Undoes convertToWindow(), from the root down to this view; the links only lead up, so the chain
// is collected first.
Point View::convertFromWindow(Point p) const {
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->m_superview) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const View* v = *it;
        p = {p.x - v->m_frame.x() + v->m_bounds.x(), p.y - v->m_frame.y() + v->m_bounds.y()};
    }
    return p;
}

// Goes by way of the root's coordinates, so both views must hang in the same tree for the result
// to mean anything.
Point View::convertPoint(Point p, const View* to) const {
    const Point w = convertToWindow(p);
    return to ? to->convertFromWindow(w) : w;
}

// The size stays as it is, because views only shift their contents and never scale them.
Rect View::convertRect(const Rect& r, const View* to) const { return Rect(convertPoint(r.origin, to), r.size); }

// Only the root's m_window is set, so a view finds its window by climbing; nullptr means the tree
// hangs in none.
Window* View::window() const {
    const View* v = this;
    while (v->m_superview) v = v->m_superview;
    return v->m_window;
}

std::shared_ptr<ViewController> View::nearestController() const {
    // A controller that has ended no longer locks, and the search goes on to the superview.
    for (const View* v = this; v; v = v->m_superview)
        if (auto c = v->m_controller.lock()) return c;
    return nullptr;
}

}  // namespace ui
