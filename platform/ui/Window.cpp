#include "platform/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"

namespace ui {

namespace {
// A finger down on `hit` ends the editing of `field` if it comes up as a tap:
// not on the field or inside it, nor on anything that takes typing, nor on a
// control (a button reads the field as it is; a switch leaves it be).
bool endsEditing(View& hit, View& field) {
    if (&hit == &field || hit.isDescendantOf(field)) return false;
    for (View* v = &hit; v; v = v->superview().get())
        if (v->canBecomeFirstResponder() || dynamic_cast<Control*>(v)) return false;
    return true;
}
}  // namespace

Window::Window(Size size, double scale) : m_size(size), m_scale(scale > 0 ? scale : 1) {
    m_root = std::make_shared<View>(Rect(0, 0, size.width, size.height));
    m_root->m_window = this;
    m_root->setBackgroundColor(Color::black());
    m_image = Image::create(size, m_scale);
}

void Window::setScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale) || scale == m_scale) return;
    m_scale = scale;
    m_image = Image::create(m_size, m_scale);
    setNeedsRender();
}

Window::~Window() {
    if (m_rootController) m_rootController->endAppearance(false);
    m_root->m_window = nullptr;
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& vc) {
    if (m_rootController == vc) return;
    if (m_rootController) {
        m_rootController->beginAppearance(false);
        if (m_rootControllerView) m_rootControllerView->removeFromSuperview();
        m_rootController->endAppearance(false);
    }
    m_rootController = vc;
    m_rootControllerView.reset();
    if (!vc) return;
    auto v = vc->view();
    v->setFrame(Rect(0, 0, m_size.width, m_size.height));
    vc->beginAppearance(true);
    m_root->insertSubview(v, 0);
    m_rootControllerView = v;
    vc->endAppearance(true);
    setNeedsRender();
}

void Window::addOverlay(const std::shared_ptr<View>& v) { m_root->addSubview(v); }

void Window::setNeedsRender(const Rect& area) {
    if (m_renderAll && m_needsRender) return;
    const Rect r = area.intersection(Rect(0, 0, m_size.width, m_size.height));
    if (r.width() <= 0 || r.height() <= 0) return;
    m_dirty = m_needsRender ? m_dirty.unionWith(r) : r;
    m_needsRender = true;
}

void Window::layout() {
    // Layouts may ask for more layout: a few rounds, then the next frame.
    for (int round = 0; round < 4 && m_needsLayout; ++round) {
        m_needsLayout = false;
        m_root->layoutIfNeeded();
    }
}

bool Window::renderIfNeeded() {
    layout();
    if (!m_needsRender) return false;
    if (m_renderAll) {
        render();
    } else {
        // The changed area in whole pixels.
        const double x0 = std::floor(m_dirty.x() * m_scale), y0 = std::floor(m_dirty.y() * m_scale);
        const double x1 = std::ceil((m_dirty.x() + m_dirty.width()) * m_scale);
        const double y1 = std::ceil((m_dirty.y() + m_dirty.height()) * m_scale);
        draw(Rect(x0, y0, x1 - x0, y1 - y0));
    }
    return true;
}

void Window::render() {
    layout();
    draw(Rect(0, 0, m_image.pixelWidth(), m_image.pixelHeight()));
}

void Window::draw(const Rect& pixels) {
    m_needsRender = false;
    m_renderAll = false;
    m_dirty = Rect();
    m_renderedArea = pixels;
    cairo_t* cr = cairo_create(m_image.surface());
    cairo_rectangle(cr, pixels.x(), pixels.y(), pixels.width(), pixels.height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, m_scale, m_scale);
    {
        CairoCanvas canvas(cr);
        ViewRenderer::render(*m_root, canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_image.surface());
}

void Window::sendTouches(const std::vector<Touch>& changed, double timestamp) {
    // Deliveries grouped by the view that takes them, in the order first met.
    std::vector<std::pair<std::shared_ptr<View>, std::vector<Touch>>> groups;
    auto groupFor = [&](const std::shared_ptr<View>& v) -> std::vector<Touch>& {
        for (auto& g : groups)
            if (g.first == v) return g.second;
        groups.push_back({v, {}});
        return groups.back().second;
    };
    std::vector<std::weak_ptr<View>> editingEnded;
    for (Touch t : changed) {
        t.timestamp = timestamp;
        auto it = m_active.find(t.id);
        if (t.phase == TouchPhase::Began) {
            if (it != m_active.end()) continue;  // a finger already down
            t.previousLocation = t.location;
            auto hit = m_root->hitTest(m_root->convertFromWindow(t.location));
            t.view = hit;
            m_active[t.id] = t;
            m_tapsOutside.erase(t.id);
            if (auto fr = firstResponder(); fr && hit && endsEditing(*hit, *fr)) m_tapsOutside[t.id] = {t.location, fr};
            if (hit) groupFor(hit).push_back(t);
            continue;
        }
        if (it == m_active.end()) continue;  // a finger that never went down
        t.view = it->second.view;
        t.previousLocation = it->second.location;
        if (auto tap = m_tapsOutside.find(t.id); tap != m_tapsOutside.end()) {
            // A finger that wandered off is a drag (a form scrolled), not a tap.
            const double dx = t.location.x - tap->second.start.x, dy = t.location.y - tap->second.start.y;
            const bool stayed = dx * dx + dy * dy <= ScrollView::kDragSlop * ScrollView::kDragSlop;
            if (t.phase == TouchPhase::Ended && stayed) editingEnded.push_back(tap->second.field);
            if (!stayed || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) m_tapsOutside.erase(tap);
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
            m_active.erase(it);
        else
            it->second = t;
        if (auto v = t.view.lock()) groupFor(v).push_back(t);
    }
    TouchEvent event;
    event.timestamp = timestamp;
    for (auto& [id, t] : m_active) event.allTouches.push_back(t);
    for (auto& [view, touches] : groups) {
        std::vector<Touch> began, moved, ended, cancelled;
        for (auto& t : touches) {
            switch (t.phase) {
                case TouchPhase::Began: began.push_back(t); break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: moved.push_back(t); break;
                case TouchPhase::Ended: ended.push_back(t); break;
                case TouchPhase::Cancelled: cancelled.push_back(t); break;
            }
        }
        if (!began.empty()) view->touchesBegan(began, event);
        if (!moved.empty()) view->touchesMoved(moved, event);
        if (!ended.empty()) view->touchesEnded(ended, event);
        if (!cancelled.empty()) view->touchesCancelled(cancelled, event);
    }
    // After the views had the tap: one that gave the keyboard to a field of
    // its own keeps that field editing.
    for (const auto& field : editingEnded)
        if (auto f = field.lock(); f && firstResponder() == f) setFirstResponder(nullptr);
}

void Window::setFirstResponder(const std::shared_ptr<View>& v) {
    auto old = m_firstResponder.lock();
    if (old == v) return;
    m_firstResponder = v;
    if (old) old->didResignFirstResponder();
    if (v) v->didBecomeFirstResponder();
}

void Window::typeText(const std::string& text) {
    std::string run;
    for (char ch : text) {
        auto fr = firstResponder();
        if (!fr) return;
        if (ch == '\b' || ch == '\t' || ch == '\n' || ch == '\r') {
            if (!run.empty()) fr->insertText(run);
            run.clear();
            if (ch == '\b')
                fr->deleteBackward();
            else if (ch == '\t')
                focusNextField();
            else
                // The return key on its own: what follows it goes to the
                // field the return made first responder.
                fr->insertText("\n");
        } else {
            run += ch;
        }
    }
    if (auto fr = firstResponder(); fr && !run.empty()) fr->insertText(run);
}

namespace {
// A view a finger reaches at its middle: shown, and the window's hit test
// there answers it or a view inside it.
bool reachableAtMiddle(View& root, View& v, Size window) {
    for (const View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01 || !p->userInteractionEnabled()) return false;
    const Rect b = v.bounds();
    const Point c = v.convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
    if (c.x < 0 || c.y < 0 || c.x >= window.width || c.y >= window.height) return false;
    auto hit = root.hitTest(root.convertFromWindow(c));
    return hit && (hit.get() == &v || hit->isDescendantOf(v));
}

void collectFields(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
    if (v->hidden()) return;
    if (v->canBecomeFirstResponder()) out.push_back(v);
    for (const auto& s : v->subviews()) collectFields(s, out);
}
}  // namespace

std::vector<std::shared_ptr<View>> Window::fieldsInOrder() const {
    std::vector<std::shared_ptr<View>> all, out;
    collectFields(m_root, all);
    for (auto& f : all)
        if (reachableAtMiddle(*m_root, *f, m_size)) out.push_back(f);
    // Reading order: top to bottom, then left to right.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        const Point pa = a->convertToWindow({a->bounds().x(), a->bounds().y()});
        const Point pb = b->convertToWindow({b->bounds().x(), b->bounds().y()});
        if (std::fabs(pa.y - pb.y) > 0.5) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return out;
}

bool Window::focusNextField() {
    const auto fields = fieldsInOrder();
    if (fields.empty()) return false;
    auto current = firstResponder();
    size_t next = 0;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == current) next = (i + 1) % fields.size();
    if (fields[next] == current) return false;
    return fields[next]->becomeFirstResponder();
}

void Window::viewWillLeave(View& v) {
    std::vector<Touch> cancelled;
    for (auto it = m_active.begin(); it != m_active.end();) {
        auto tv = it->second.view.lock();
        if (tv && tv->isDescendantOf(v)) {
            Touch t = it->second;
            t.phase = TouchPhase::Cancelled;
            cancelled.push_back(t);
            m_tapsOutside.erase(it->first);
            it = m_active.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : cancelled)
        if (auto tv = t.view.lock()) tv->touchesCancelled({t}, TouchEvent{t.timestamp, {}});
    if (auto fr = firstResponder(); fr && fr->isDescendantOf(v)) setFirstResponder(nullptr);
}

}  // namespace ui
