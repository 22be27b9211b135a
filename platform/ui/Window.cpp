#include "platform/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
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
    // A page sliding in is not yet where a finger finds its fields.
    if (m_pageAppeared) {
        MainLoop* loop = MainLoop::current();
        if (!loop || !loop->hasFades()) focusFirstEmptyField();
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
        drawFocusRing(canvas);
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
            // The mouse takes over from the keyboard: no ring, and no
            // field given the keyboard behind the finger's back.
            setKeyFocus(nullptr);
            m_pageAppeared = false;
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
    if (v) setKeyFocus(nullptr);
    if (old) old->didResignFirstResponder();
    if (v) v->didBecomeFirstResponder();
}

void Window::typeText(const std::string& text) {
    std::string run;
    auto flush = [&] {
        if (auto fr = firstResponder(); fr && !run.empty()) fr->insertText(run);
        run.clear();
    };
    for (char ch : text) {
        if (ch == '\b' || ch == '\t' || ch == '\n' || ch == '\r') {
            flush();
            if (ch == '\b') {
                if (auto fr = firstResponder()) fr->deleteBackward();
            } else {
                // What follows a Tab or a return goes to the field they
                // made first responder.
                pressKey(ch == '\t' ? Key::Tab : Key::Return);
            }
            continue;
        }
        // Typing while an animation elsewhere holds back a new page's
        // choice of field: the page is asked now.
        if (m_pageAppeared && !firstResponder()) focusFirstEmptyField();
        if (firstResponder())
            run += ch;
        else if (ch == ' ')
            pressKey(Key::Space);
    }
    flush();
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

// The table a row lies in.
TableView* tableOf(const View& cell) {
    for (View* p = cell.superview().get(); p; p = p->superview().get())
        if (auto* t = dynamic_cast<TableView*>(p)) return t;
    return nullptr;
}

// A row one may choose: it shows its choice, and its table tells someone.
bool choosableRow(const TableViewCell& cell) {
    if (!cell.selectionColor()) return false;
    TableView* table = tableOf(cell);
    return table && table->tableDelegate() && table->indexPathForCell(cell);
}

bool takesFocus(const View& v) {
    if (v.canBecomeFirstResponder()) return true;
    if (auto* c = dynamic_cast<const Control*>(&v)) return c->enabled() && c->takesKeyFocus();
    if (auto* cell = dynamic_cast<const TableViewCell*>(&v)) return choosableRow(*cell);
    return false;
}

void collectFocusable(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
    if (v->hidden()) return;
    if (takesFocus(*v)) out.push_back(v);
    for (const auto& s : v->subviews()) collectFocusable(s, out);
}

// A field or a text box with no text in it.
bool isEmptyField(const View& v) {
    if (auto* f = dynamic_cast<const TextField*>(&v)) return f->textOrEmpty().empty();
    if (auto* t = dynamic_cast<const TextView*>(&v)) return t->text().empty();
    return false;
}

// The alert or menu on top of everything, if any.
std::shared_ptr<View> topOverlay(const View& root) {
    const auto& subs = root.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if ((*it)->hidden()) continue;
        if (std::dynamic_pointer_cast<AlertView>(*it) || std::dynamic_pointer_cast<PopupMenu>(*it)) return *it;
    }
    return nullptr;
}

// The ring's colour: a plain blue that stands apart from the screens' own accent.
const Color& ringColor() {
    static const Color c = Color::rgb255(0, 110, 230);
    return c;
}
constexpr double kRingWidth = 2;
// How far outside the control the ring's middle runs.
constexpr double kRingOutset = 2;
}  // namespace

std::vector<std::shared_ptr<View>> Window::focusOrder() const {
    std::vector<std::shared_ptr<View>> all, out;
    collectFocusable(m_root, all);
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

std::shared_ptr<View> Window::keyFocus() const {
    auto v = firstResponder();
    if (!v) v = m_keyFocus.lock();
    if (!v || v->window() != this || !reachableAtMiddle(*m_root, *v, m_size)) return nullptr;
    return v;
}

bool Window::moveFocus(bool backward) {
    const auto order = focusOrder();
    if (order.empty()) return false;
    const auto current = keyFocus();
    const size_t n = order.size();
    size_t next = backward ? n - 1 : 0;
    for (size_t i = 0; i < n; ++i)
        if (order[i] == current) next = backward ? (i + n - 1) % n : (i + 1) % n;
    if (order[next] == current) return false;
    if (order[next]->canBecomeFirstResponder()) return order[next]->becomeFirstResponder();
    // Leaving a field for a button ends its edit, as a tap on the button
    // would not: the keyboard no longer types into it.
    setFirstResponder(nullptr);
    setKeyFocus(order[next]);
    return true;
}

void Window::setKeyFocus(const std::shared_ptr<View>& v) {
    if (m_keyFocus.lock() == v) return;
    const Rect before = focusRingRect();
    m_keyFocus = v;
    const Rect after = focusRingRect();
    const double m = kRingWidth;
    if (!before.isEmpty()) setNeedsRender(before.insetBy(-m, -m));
    if (!after.isEmpty()) setNeedsRender(after.insetBy(-m, -m));
}

bool Window::pressKey(Key key, bool shift) {
    // A key pressed while a new page comes in works on the page as it will
    // stand, its first field given the keyboard or not.
    if (m_pageAppeared) focusFirstEmptyField();
    switch (key) {
        case Key::Tab:
            return moveFocus(shift);
        case Key::Return: {
            // The field being edited has its own return, unless an alert or
            // a menu stands over it.
            if (auto fr = firstResponder(); fr && !topOverlay(*m_root)) {
                fr->insertText("\n");
                return true;
            }
            if (auto f = m_keyFocus.lock(); f && keyFocus() == f) {
                press(*f);
                return true;
            }
            auto alert = std::dynamic_pointer_cast<AlertView>(topOverlay(*m_root));
            if (!alert || alert->defaultButtonIndex() < 0) return false;
            alert->dismiss(alert->defaultButtonIndex());
            return true;
        }
        case Key::Space: {
            auto f = m_keyFocus.lock();
            if (!f || keyFocus() != f) return false;
            press(*f);
            return true;
        }
        case Key::Escape: {
            auto top = topOverlay(*m_root);
            if (auto alert = std::dynamic_pointer_cast<AlertView>(top)) {
                if (alert->cancelButtonIndex() < 0) return false;
                alert->dismiss(alert->cancelButtonIndex());
                return true;
            }
            if (auto menu = std::dynamic_pointer_cast<PopupMenu>(top)) {
                menu->close();
                return true;
            }
            return false;
        }
    }
    return false;
}

void Window::press(View& v) {
    auto keep = v.shared_from_this();  // what it does may take it off the screen
    if (auto* c = dynamic_cast<Control*>(&v)) {
        c->pressByKey();
    } else if (auto* cell = dynamic_cast<TableViewCell*>(&v)) {
        TableView* table = tableOf(*cell);
        if (auto ip = table ? table->indexPathForCell(*cell) : std::nullopt) table->chooseRow(*ip);
    }
}

void Window::pageAppeared() {
    m_pageAppeared = true;
    setNeedsLayout();
}

void Window::focusFirstEmptyField() {
    m_pageAppeared = false;
    if (firstResponder()) return;
    for (const auto& v : focusOrder()) {
        // Buttons and rows lead elsewhere; the page's first value decides.
        if (dynamic_cast<Button*>(v.get()) || dynamic_cast<TableViewCell*>(v.get())) continue;
        if (v->canBecomeFirstResponder() && isEmptyField(*v)) v->becomeFirstResponder();
        return;
    }
}

Rect Window::focusRingRect() const {
    auto v = m_keyFocus.lock();
    if (!v || v->window() != this || firstResponder() == v || !reachableAtMiddle(*m_root, *v, m_size)) return {};
    const Rect b = v->bounds();
    Rect r = v->convertRect(b, nullptr).insetBy(-kRingOutset, -kRingOutset);
    // What clips the control (a table's rows) clips its ring, and the
    // window's edge keeps the whole stroke in sight.
    for (const View* p = v->superview().get(); p; p = p->superview().get())
        if (p->clipsToBounds()) r = r.intersection(p->convertRect(p->bounds(), nullptr).insetBy(kRingWidth / 2, kRingWidth / 2));
    r = r.intersection(Rect(0, 0, m_size.width, m_size.height).insetBy(kRingWidth / 2, kRingWidth / 2));
    return r;
}

void Window::drawFocusRing(Canvas& c) const {
    const Rect r = focusRingRect();
    if (r.isEmpty()) return;
    auto v = m_keyFocus.lock();
    double radius = std::max(4.0, v->cornerRadius() + kRingOutset);
    if (dynamic_cast<Switch*>(v.get())) radius = r.height() / 2;
    radius = std::min(radius, std::min(r.width(), r.height()) / 2);
    c.save();
    c.setStrokeColor(ringColor());
    c.setLineWidth(kRingWidth);
    c.beginPath();
    c.addRoundedRect(r, radius);
    c.strokePath();
    c.restore();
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
    if (auto f = m_keyFocus.lock(); f && (f.get() == &v || f->isDescendantOf(v))) m_keyFocus.reset();
}

}  // namespace ui
