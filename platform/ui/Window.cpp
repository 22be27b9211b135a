#include "platform/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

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

void Window::addOverlay(const std::shared_ptr<View>& v) {
    // What has the focus before the overlay covers it.
    auto before = keyFocus();
    const bool beforeEditing = before && before == firstResponder();
    m_root->addSubview(v);
    auto alert = std::dynamic_pointer_cast<AlertView>(v);
    // An alert opens with the ring on its default button, the one Return
    // presses.
    auto ringDefault = [&] {
        if (!alert || alert->isSheet()) return;
        const int i = alert->defaultButtonIndex();
        if (i >= 0 && static_cast<size_t>(i) < alert->buttonViews().size())
            setKeyFocus(alert->buttonViews()[static_cast<size_t>(i)]);
    };
    if (m_keyDepth == 0) {
        // An answer arriving after the key that asked for it: the focus
        // goes back where that key left it, once the alert goes.
        auto left = m_keyLeftFocus.lock();
        m_keyLeftFocus.reset();
        if (left && left->window() == this && !keyFocus() && !left->isDescendantOf(*v) && alert)
            rememberFocus(left, m_keyLeftEditing, v);
        // What had the focus has it again once the alert goes.
        if (before && alert && !alert->isSheet() && !before->isDescendantOf(*v))
            rememberFocus(before, beforeEditing, v);
        ringDefault();
        return;
    }
    // Opened by a key: the keyboard goes on in it from its first item.
    // Once it goes, the focus goes back to what had it as the key was
    // pressed: a form's field that raised "Still missing" by its Return
    // (the form ended its edit) is edited again, a button has its ring.
    if (auto start = m_keyStartFocus.lock(); start && start->window() == this && !start->isDescendantOf(*v))
        rememberFocus(start, m_keyStartEditing, v);
    if (auto menu = std::dynamic_pointer_cast<PopupMenu>(v)) {
        menu->setKeyItem(0);
    } else if (alert && alert->isSheet()) {
        if (!alert->buttonViews().empty()) setKeyFocus(alert->buttonViews().front());
    } else {
        ringDefault();
    }
}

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
    // The focus back on the row or the page it left from, before a page's
    // first field may take the keyboard instead.
    if (!m_lost.empty() && m_keyDepth == 0 && restoreLostFocus()) m_pageAppeared = false;
    // A page sliding in is not yet where a finger finds its fields.
    if (m_pageAppeared && m_keyDepth == 0) {
        MainLoop* loop = MainLoop::current();
        if (!loop || !loop->hasFades()) focusFirstEmptyField();
    }
    // The page that held the keys stands: they are worked now, in order.
    if (!m_kept.empty() && !m_delivering && m_keyDepth == 0 && !keysHeld()) deliverKeptKeys();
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
            m_lost.clear();
            m_keyLeftFocus.reset();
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
    if (v) {
        setKeyFocus(nullptr);
        m_keyLeftFocus.reset();
    }
    if (old) old->didResignFirstResponder();
    if (v) v->didBecomeFirstResponder();
    // A field a key gave the keyboard to shows, where a finger could not see
    // it, with its text selected: what is typed replaces it, as on a desktop.
    if (v && m_keyDepth > 0) {
        if (auto* field = dynamic_cast<TextField*>(v.get())) field->selectAll();
        scrollIntoSight(*v);
    }
}

namespace {
constexpr double kRingWidth = 2;
// How far outside the control the ring's middle runs.
constexpr double kRingOutset = 2;
// How many keys and texts a slide keeps at most (a held key repeating).
constexpr size_t kMaxKept = 512;
// How many rows holding nothing for the keyboard one Tab passes at most.
constexpr int kMaxRowsPassed = 5000;
// How many places a focus left from are kept in mind.
constexpr size_t kMaxLost = 16;

// The alert or menu on top of everything, if any.
std::shared_ptr<View> topOverlay(const View& root) {
    const auto& subs = root.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if ((*it)->hidden()) continue;
        if (std::dynamic_pointer_cast<AlertView>(*it) || std::dynamic_pointer_cast<PopupMenu>(*it)) return *it;
    }
    return nullptr;
}

// Counts the keys being worked, for what they open.
struct KeyDepth {
    int& depth;
    explicit KeyDepth(int& d) : depth(d) { ++depth; }
    ~KeyDepth() { --depth; }
};
}  // namespace

void Window::typeText(const std::string& text) {
    if (text.empty()) return;
    if (keysHeld() || (!m_kept.empty() && !m_delivering)) {
        if (!m_kept.empty() && m_kept.back().isText)
            m_kept.back().text += text;
        else if (m_kept.size() < kMaxKept)
            m_kept.push_back({true, text, Key::Tab, ModNone});
        return;
    }
    const bool outermost = m_keyDepth == 0;
    KeyDepth depth(m_keyDepth);
    if (outermost) keyBegins();
    std::string run;
    auto flush = [&] {
        if (auto fr = firstResponder(); fr && !run.empty()) fr->insertText(run);
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const bool special = ch == '\b' || ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ';
        // Typing while an animation elsewhere holds back a new page's
        // choice of field: the page is asked now.
        if (m_pageAppeared && !firstResponder()) focusFirstEmptyField();
        // An alert or a menu over the page takes no text; the field behind it neither.
        const bool over = topOverlay(*m_root) != nullptr;
        if (!special || (ch == ' ' && firstResponder() && !over)) {
            if (firstResponder() && !over) run += ch;
            continue;
        }
        flush();
        if (ch == '\b') {
            if (auto fr = firstResponder(); fr && !over) fr->deleteBackward();
            continue;
        }
        // What follows a Tab or a return goes to the field they made first
        // responder; a space with no field being edited is the space bar.
        pressKey(ch == '\t' ? Key::Tab : ch == ' ' ? Key::Space : Key::Return);
        // The key began a slide: the rest waits for the page, before any other key.
        if (keysHeld() && i + 1 < text.size()) {
            m_kept.push_front({true, text.substr(i + 1), Key::Tab, ModNone});
            if (outermost) keyEnds();
            return;
        }
    }
    flush();
    if (outermost) keyEnds();
}

bool Window::pressKey(Key key, unsigned mods) {
    if (keysHeld() || (!m_kept.empty() && !m_delivering)) {
        if (m_kept.size() < kMaxKept) m_kept.push_back({false, {}, key, mods});
        return true;
    }
    const bool outermost = m_keyDepth == 0;
    KeyDepth depth(m_keyDepth);
    // A key pressed while a new page comes in works on the page as it will
    // stand, its first field given the keyboard or not.
    if (m_pageAppeared) focusFirstEmptyField();
    if (outermost) keyBegins();
    // The keys of a typed text each count: the place the last one left.
    if (auto f = keyFocus()) {
        m_lastKeyFocus = f;
        m_lastKeyEditing = f == firstResponder();
    }
    const Rect before = focusRingRect();
    const bool done = dispatchKey(key, mods);
    if (outermost) keyEnds();
    // The ring may have moved within its view (a tab, a column, an item).
    const Rect after = focusRingRect();
    const double m = kRingWidth;
    if (!before.isEmpty()) setNeedsRender(before.insetBy(-m, -m));
    if (!after.isEmpty()) setNeedsRender(after.insetBy(-m, -m));
    return done;
}

void Window::keyBegins() {
    auto f = keyFocus();
    m_keyStartFocus = f;
    m_keyStartEditing = f && f == firstResponder();
    m_lastKeyFocus = f;
    m_lastKeyEditing = m_keyStartEditing;
}

void Window::keyEnds() {
    auto start = m_lastKeyFocus.lock();
    // A key pressed with nothing focused (typed while a request is under
    // way) leaves the place the asking key left from as it was.
    if (!start) {
        if (keyFocus()) m_keyLeftFocus.reset();
        return;
    }
    // The focus went on somewhere, or the key raised its own alert (which
    // keeps the place itself): nothing waits for a later one.
    if (keyFocus() || topOverlay(*m_root) || start->window() != this) {
        m_keyLeftFocus.reset();
        return;
    }
    m_keyLeftFocus = start;
    m_keyLeftEditing = m_lastKeyEditing;
}

std::shared_ptr<void> Window::holdKeys() {
    auto token = std::make_shared<int>(0);
    m_holds.erase(std::remove_if(m_holds.begin(), m_holds.end(), [](const auto& h) { return h.expired(); }),
                  m_holds.end());
    m_holds.push_back(token);
    return token;
}

bool Window::keysHeld() const {
    for (const auto& h : m_holds)
        if (!h.expired()) return true;
    return false;
}

void Window::deliverKeptKeys() {
    m_delivering = true;
    while (!m_kept.empty() && !keysHeld()) {
        Kept k = std::move(m_kept.front());
        m_kept.pop_front();
        if (k.isText)
            typeText(k.text);
        else
            pressKey(k.key, k.mods);
    }
    m_delivering = false;
}

bool Window::dispatchKey(Key key, unsigned mods) {
    if (auto top = topOverlay(*m_root)) return overlayKey(top, key, mods);
    const bool ctrl = (mods & ModCtrl) != 0;
    if (key == Key::Tab && !ctrl) return moveFocus((mods & ModShift) != 0);
    auto fr = firstResponder();
    auto focus = keyFocus();
    if ((key == Key::Return || key == Key::Space) && !ctrl) {
        if (fr) {
            if (key == Key::Space) return false;  // a space in a field is text
            if (std::dynamic_pointer_cast<TextField>(fr))
                fieldReturn(fr);
            else
                fr->insertText("\n");  // a text box's new line
            return true;
        }
        if (!focus) return false;
        scrollIntoSight(*focus);
        press(*focus);
        // What it opened over it (a sheet, a picker) hands the focus back
        // to it when it goes; meanwhile the keyboard goes on in the sheet
        // from its first stop, as in a menu a key opened. (A page that
        // slides in, and an alert, choose their own.)
        if (focus->window() == this && !reaches(*focus)) {
            rememberFocus(focus);
            if (!keyFocus() && !topOverlay(*m_root) && !keysHeld())
                if (auto sheet = coverOver(*focus)) focusFirstStopIn(*sheet);
        }
        return true;
    }
    // To the focus, then the views round it; then to the page.
    for (auto v = focus; v; v = v->superview())
        if (v->keyDown(key, mods)) return true;
    return offerPageKey(m_root, key, mods);
}

bool Window::offerPageKey(const std::shared_ptr<View>& v, Key key, unsigned mods) {
    if (v->hidden()) return false;
    // In front first, the deepest first; a key may change the tree: a copy.
    const auto subs = v->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (offerPageKey(*it, key, mods)) return true;
    return v->pageKeyDown(key, mods);
}

bool Window::overlayKey(const std::shared_ptr<View>& top, Key key, unsigned mods) {
    if (auto menu = std::dynamic_pointer_cast<PopupMenu>(top)) return menu->keyDown(key, mods);
    auto alert = std::dynamic_pointer_cast<AlertView>(top);
    if (!alert || (mods & ModCtrl)) return false;
    auto f = m_keyFocus.lock();
    const bool focused = f && keyFocus() == f;
    switch (key) {
        case Key::Tab: return moveFocus((mods & ModShift) != 0);
        case Key::Up:
        case Key::Left: return moveFocus(true);
        case Key::Down:
        case Key::Right: return moveFocus(false);
        case Key::Return:
            if (focused) {
                press(*f);
                return true;
            }
            if (alert->defaultButtonIndex() < 0) return false;
            alert->dismiss(alert->defaultButtonIndex());
            return true;
        case Key::Space:
            if (!focused) return false;
            press(*f);
            return true;
        case Key::Escape:
            if (alert->cancelButtonIndex() < 0) return false;
            alert->dismiss(alert->cancelButtonIndex());
            return true;
        default: return false;
    }
}

namespace {
bool isField(const View& v) { return v.canBecomeFirstResponder(); }
}  // namespace

void Window::fieldReturn(const std::shared_ptr<View>& field) {
    // The form's own return first: its next field, or the end of the edit.
    auto* own = dynamic_cast<TextField*>(field.get());
    const bool hasOwn = own && own->hasOnReturn();
    field->insertText("\n");
    if (topOverlay(*m_root)) return;  // it asked something
    if (field->window() != this) return;  // it left the page
    const auto now = firstResponder();
    // On to the field the form chose; or the form took Return for itself
    // and kept the field editing.
    if (now && (now != field || hasOwn)) return;
    // The next field in Tab's order; the rows looked through on the way
    // scroll back when none follows.
    std::vector<std::pair<std::weak_ptr<ScrollView>, Point>> scrolled;
    if (auto next = nextStop(field, false, false, isField, &scrolled)) {
        focusOn(next);
        return;
    }
    for (auto it = scrolled.rbegin(); it != scrolled.rend(); ++it)
        if (auto s = it->first.lock()) s->setContentOffset(it->second);
    // After the page's last field, its main button, as a tap on it: the
    // field keeps whatever its own return left it.
    for (const auto& v : focusOrder()) {
        auto b = std::dynamic_pointer_cast<Button>(v);
        if (!b || !b->returnDefault()) continue;
        scrollIntoSight(*b);
        press(*b);
        return;
    }
}

namespace {
// The table a row lies in.
TableView* tableOf(const View& cell) {
    for (View* p = cell.superview().get(); p; p = p->superview().get())
        if (auto* t = dynamic_cast<TableView*>(p)) return t;
    return nullptr;
}

// A row one may choose: its table tells someone, who takes it for a choice.
bool choosableRow(const TableViewCell& cell) {
    TableView* table = tableOf(cell);
    auto delegate = table ? table->tableDelegate() : nullptr;
    auto ip = delegate ? table->indexPathForCell(cell) : std::nullopt;
    return ip && table->cellForRow(*ip).get() == &cell && delegate->rowIsChoice(*table, *ip);
}

bool takesFocus(const View& v) {
    if (v.canBecomeFirstResponder()) return true;
    if (auto* c = dynamic_cast<const Control*>(&v)) return c->enabled() && c->takesKeyFocus();
    if (auto* cell = dynamic_cast<const TableViewCell*>(&v)) return choosableRow(*cell);
    return v.takesKeyFocus();
}

// The views inside a row (not the row) that take the focus, in the tree's order.
std::vector<View*> stopsInside(View& cell) {
    std::vector<View*> out;
    std::function<void(View&)> walk = [&](View& v) {
        for (const auto& s : v.subviews()) {
            if (s->hidden()) continue;
            if (takesFocus(*s)) out.push_back(s.get());
            walk(*s);
        }
    };
    walk(cell);
    return out;
}

// A field or a text box with no text in it.
bool isEmptyField(const View& v) {
    if (auto* f = dynamic_cast<const TextField*>(&v)) return f->textOrEmpty().empty();
    if (auto* t = dynamic_cast<const TextView*>(&v)) return t->text().empty();
    return false;
}

// One thing in reading order: a stop, or a scroll view (a stop itself or
// not) with the things it holds, read as a block where it stands.
struct Block {
    Rect at;
    std::shared_ptr<View> view;
    std::shared_ptr<TableView> table;
    IndexPath row;
    std::vector<Block> inside;
    bool isStop() const { return view || table; }
};

// Lines top to bottom, left to right along a line: two things are on one
// line when the middle of each lies within the other's height (a button a
// little lower than the icon beside it reads before it when it is left of
// it), so a tall block does not swallow what lies beside it.
bool oneLine(const Rect& a, const Rect& b) {
    const double am = a.y() + a.height() / 2, bm = b.y() + b.height() / 2;
    return bm >= a.minY() && bm < a.maxY() && am >= b.minY() && am < b.maxY();
}

void readingOrder(std::vector<Block>& blocks) {
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        if (std::fabs(a.at.y() - b.at.y()) > 0.5) return a.at.y() < b.at.y();
        return a.at.x() < b.at.x();
    });
    for (size_t i = 0; i < blocks.size();) {
        size_t j = i + 1;
        while (j < blocks.size() && oneLine(blocks[i].at, blocks[j].at)) ++j;
        std::stable_sort(blocks.begin() + static_cast<long>(i), blocks.begin() + static_cast<long>(j),
                         [](const Block& a, const Block& b) { return a.at.x() < b.at.x(); });
        i = j;
    }
}

// The rows of a table that stand for those not laid out: the first and the
// last, and the ones just before and after what is laid out. Tab needs no
// more: it moves one stop at a time, and a row it reaches is laid out.
std::vector<IndexPath> rowsNotLaidOut(TableView& table) {
    std::vector<IndexPath> all;
    const int sections = table.numberOfSections();
    auto step = [&](IndexPath ip, int dir) -> std::optional<IndexPath> {
        int s = ip.section, r = ip.row + dir;
        while (s >= 0 && s < sections) {
            if (r >= 0 && r < table.numberOfRows(s)) return IndexPath{s, r};
            s += dir;
            if (s < 0 || s >= sections) break;
            r = dir > 0 ? 0 : table.numberOfRows(s) - 1;
        }
        return std::nullopt;
    };
    const auto first = step({0, -1}, 1);
    if (!first) return {};
    const auto last = step({sections - 1, sections > 0 ? table.numberOfRows(sections - 1) : 0}, -1);
    const auto shown = table.visibleIndexPaths();
    std::vector<IndexPath> out;
    auto add = [&](std::optional<IndexPath> ip) {
        if (!ip || std::find(shown.begin(), shown.end(), *ip) != shown.end()) return;
        if (std::find(out.begin(), out.end(), *ip) != out.end()) return;
        if (table.rectForRow(*ip).height() <= 0) return;
        out.push_back(*ip);
    };
    add(first);
    add(last);
    if (!shown.empty()) {
        add(step(shown.front(), -1));
        add(step(shown.back(), 1));
    }
    return out;
}

void flatten(std::vector<Block>& blocks, std::vector<std::shared_ptr<View>>* views,
             std::vector<std::pair<std::shared_ptr<View>, std::pair<std::shared_ptr<TableView>, IndexPath>>>* stops) {
    readingOrder(blocks);
    for (auto& b : blocks) {
        if (b.isStop()) {
            if (views && b.view) views->push_back(b.view);
            if (stops) stops->push_back({b.view, {b.table, b.row}});
        }
        flatten(b.inside, views, stops);
    }
}
}  // namespace

std::vector<Window::Stop> Window::focusStops(const std::shared_ptr<View>& marker) const {
    // Gathered as blocks: what a scroll view holds, in its content's
    // coordinates (where it stands however far it is scrolled).
    std::function<void(const std::shared_ptr<View>&, std::vector<Block>&, const View*)> gather =
        [&](const std::shared_ptr<View>& v, std::vector<Block>& into, const View* space) {
            if (v->hidden()) return;
            const bool stop = v == marker || (takesFocus(*v) && reaches(*v));
            auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
            if (!scroll) {
                if (stop) into.push_back({v->convertRect(v->bounds(), space), v, nullptr, {}, {}});
                for (const auto& s : v->subviews()) gather(s, into, space);
                return;
            }
            Block b{v->convertRect(v->bounds(), space), stop ? v : nullptr, nullptr, {}, {}};
            for (const auto& s : v->subviews()) gather(s, b.inside, scroll.get());
            auto table = std::dynamic_pointer_cast<TableView>(scroll);
            if (table && table->scrollEnabled() && reaches(*table))
                for (const IndexPath& ip : rowsNotLaidOut(*table))
                    b.inside.push_back({table->rectForRow(ip), nullptr, table, ip, {}});
            if (b.isStop() || !b.inside.empty()) into.push_back(std::move(b));
        };
    std::vector<Block> blocks;
    gather(m_root, blocks, nullptr);
    std::vector<std::pair<std::shared_ptr<View>, std::pair<std::shared_ptr<TableView>, IndexPath>>> flat;
    flatten(blocks, nullptr, &flat);
    std::vector<Stop> out;
    out.reserve(flat.size());
    for (auto& [view, row] : flat) out.push_back({view, row.first, row.second});
    return out;
}

std::vector<std::shared_ptr<View>> Window::focusOrder() const {
    std::vector<std::shared_ptr<View>> out;
    for (auto& s : focusStops())
        if (s.view) out.push_back(s.view);
    return out;
}

bool Window::reaches(const View& v) const {
    const View* top = &v;
    for (const View* p = &v; p; p = p->superview().get()) {
        if (p->hidden() || p->alpha() < 0.01 || !p->userInteractionEnabled()) return false;
        top = p;
    }
    if (top != m_root.get()) return false;
    const Rect b = v.bounds();
    const Point c = v.convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
    // Clipped out of sight: reached once the scroll view round it shows it
    // (not another page of a pager), if a finger reaches that scroll view.
    for (auto p = v.superview(); p; p = p->superview()) {
        if (!p->clipsToBounds()) continue;
        const Rect shown = p->convertRect(p->bounds(), nullptr);
        const bool outX = c.x < shown.minX() || c.x >= shown.maxX(), outY = c.y < shown.minY() || c.y >= shown.maxY();
        if (!outX && !outY) continue;
        auto* s = dynamic_cast<const ScrollView*>(p.get());
        if (!s || !s->scrollEnabled()) return false;
        if (outX && (s->pagingEnabled() || !s->canScroll(true))) return false;
        if (outY && !s->canScroll(false)) return false;
        return reaches(*p);
    }
    if (c.x < 0 || c.y < 0 || c.x >= m_size.width || c.y >= m_size.height) return false;
    auto hit = m_root->hitTest(m_root->convertFromWindow(c));
    return hit && (hit.get() == &v || hit->isDescendantOf(v));
}

void Window::scrollIntoSight(const View& v) {
    const double room = kRingOutset + kRingWidth;
    for (auto p = v.superview(); p; p = p->superview()) {
        auto s = std::dynamic_pointer_cast<ScrollView>(p);
        if (!s || s->pagingEnabled() || !s->scrollEnabled()) continue;
        s->scrollRectToVisible(v.convertRect(v.keyFocusRect(), s.get()).insetBy(-room, -room));
    }
}

std::shared_ptr<View> Window::keyFocus() const {
    auto v = firstResponder();
    if (!v) v = m_keyFocus.lock();
    if (!v || v->window() != this || !reaches(*v)) return nullptr;
    return v;
}

std::shared_ptr<View> Window::nextStop(const std::shared_ptr<View>& from, bool backward, bool wrap,
                                       bool (*want)(const View&),
                                       std::vector<std::pair<std::weak_ptr<ScrollView>, Point>>* scrolled) {
    // Where Tab stands: a stop, or a row it passed that holds none.
    std::shared_ptr<View> at = from;
    std::shared_ptr<View> marker;
    for (int guard = 0; guard < kMaxRowsPassed; ++guard) {
        const auto stops = focusStops(marker);
        const size_t n = stops.size();
        if (n == 0) return nullptr;
        std::optional<size_t> here;
        for (size_t i = 0; i < n && at; ++i)
            if (stops[i].view == at) here = i;
        size_t i = backward ? n - 1 : 0;
        if (here) {
            if (!wrap && (backward ? *here == 0 : *here + 1 == n)) return nullptr;
            i = backward ? (*here + n - 1) % n : (*here + 1) % n;
        } else if (at && !wrap) {
            return nullptr;
        }
        const Stop& s = stops[i];
        if (s.view) {
            if (s.view == from || s.view == at) return nullptr;  // round to where it began
            if (!want || want(*s.view)) return s.view;
            at = s.view;
            marker = nullptr;
            continue;
        }
        // A row not laid out: into sight, then on to what it holds.
        if (scrolled) scrolled->push_back({s.table, s.table->contentOffset()});
        s.table->scrollRectToVisible(s.table->rectForRow(s.row));
        layout();
        auto cell = s.table->cellForRow(s.row);
        if (!cell) return nullptr;
        std::vector<std::shared_ptr<View>> inside;
        for (const auto& t : focusStops())
            if (t.view && (t.view == cell || t.view->isDescendantOf(*cell))) inside.push_back(t.view);
        if (backward) std::reverse(inside.begin(), inside.end());
        for (const auto& v : inside)
            if (!want || want(*v)) return v;
        if (inside.empty()) {
            at = cell;
            marker = cell;
        } else {
            at = inside.back();
            marker = nullptr;
        }
    }
    return nullptr;
}

bool Window::moveFocus(bool backward) {
    const auto current = keyFocus();
    // A stop of several parts (a date picker's columns) first, one by one.
    if (current && current->tabWithin(backward)) return true;
    auto next = nextStop(current, backward, true, nullptr, nullptr);
    if (!next || next == current) return false;
    if (!next->canBecomeFirstResponder() && firstResponder()) {
        // Leaving the field changes the page where a button shows only while
        // the field is edited (a text box's "Done"): the order is asked again.
        setFirstResponder(nullptr);
        layout();
        if (!reaches(*next) || !takesFocus(*next)) next = nextStop(current, backward, true, nullptr, nullptr);
        if (!next || next == current) return true;
    }
    focusOn(next);
    next->keyFocusEntered(backward);
    return true;
}

bool Window::focusFirstStopIn(const View& v) {
    for (const auto& s : focusOrder()) {
        if (s.get() != &v && !s->isDescendantOf(v)) continue;
        KeyDepth depth(m_keyDepth);  // as a key gives it: in sight, a field's text selected
        focusOn(s);
        s->keyFocusEntered(false);
        return true;
    }
    return false;
}

std::shared_ptr<View> Window::coverOver(const View& v) const {
    if (v.window() != this) return nullptr;
    for (const View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01 || !p->userInteractionEnabled()) return nullptr;
    const Rect b = v.bounds();
    const Point c = v.convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
    if (c.x < 0 || c.y < 0 || c.x >= m_size.width || c.y >= m_size.height) return nullptr;
    // Not merely scrolled out of sight or clipped away.
    for (auto p = v.superview(); p; p = p->superview()) {
        if (!p->clipsToBounds()) continue;
        const Rect shown = p->convertRect(p->bounds(), nullptr);
        if (c.x < shown.minX() || c.x >= shown.maxX() || c.y < shown.minY() || c.y >= shown.maxY()) return nullptr;
    }
    auto hit = m_root->hitTest(m_root->convertFromWindow(c));
    if (!hit || hit.get() == &v || hit->isDescendantOf(v)) return nullptr;
    for (auto h = hit; h; h = h->superview()) {
        auto up = h->superview();
        if (!up) return nullptr;
        if (v.isDescendantOf(*up)) return h;
    }
    return nullptr;
}

void Window::focusOn(const std::shared_ptr<View>& v) {
    if (v->canBecomeFirstResponder()) {
        v->becomeFirstResponder();
        return;
    }
    // Leaving a field for a button ends its edit, as a tap on the button
    // would not: the keyboard no longer types into it.
    setFirstResponder(nullptr);
    setKeyFocus(v);
}

void Window::setKeyFocus(const std::shared_ptr<View>& v) {
    auto old = m_keyFocus.lock();
    if (old == v) {
        if (v && m_keyDepth > 0) scrollIntoSight(*v);
        return;
    }
    const Rect before = focusRingRect();
    m_keyFocus = v;
    if (old) old->keyFocusChanged(false);
    if (v) {
        m_keyLeftFocus.reset();
        v->keyFocusChanged(true);
        if (m_keyDepth > 0) scrollIntoSight(*v);
    }
    const Rect after = focusRingRect();
    const double m = kRingWidth;
    if (!before.isEmpty()) setNeedsRender(before.insetBy(-m, -m));
    if (!after.isEmpty()) setNeedsRender(after.insetBy(-m, -m));
}

void Window::press(View& v) {
    auto keep = v.shared_from_this();  // what it does may take it off the screen
    if (auto* c = dynamic_cast<Control*>(&v)) {
        c->pressByKey();
    } else if (auto* cell = dynamic_cast<TableViewCell*>(&v)) {
        TableView* table = tableOf(*cell);
        if (auto ip = table ? table->indexPathForCell(*cell) : std::nullopt) table->chooseRow(*ip);
    } else {
        v.pressByKey();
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
        // Buttons, rows, tabs and pagers lead elsewhere; the page's first
        // value (a field, a switch, a choice of segments) decides.
        const bool value = v->canBecomeFirstResponder() ||
                           (dynamic_cast<Control*>(v.get()) && !dynamic_cast<Button*>(v.get()));
        if (!value) continue;
        if (v->canBecomeFirstResponder() && isEmptyField(*v)) {
            v->becomeFirstResponder();
            scrollIntoSight(*v);
        }
        return;
    }
}

namespace {
// The ring's colour: a plain blue that stands apart from the screens' own accent.
const Color& ringColor() {
    static const Color c = Color::rgb255(0, 110, 230);
    return c;
}
}  // namespace

Rect Window::focusRingRect() const {
    std::shared_ptr<View> v;
    if (auto menu = std::dynamic_pointer_cast<PopupMenu>(topOverlay(*m_root))) {
        // Over a menu the ring is on its item, if the keyboard chose one.
        if (menu->keyItem() < 0) return {};
        v = menu;
    } else {
        v = m_keyFocus.lock();
        if (!v || v->window() != this || firstResponder() == v || !reaches(*v)) return {};
    }
    Rect r = v->convertRect(v->keyFocusRect(), nullptr).insetBy(-kRingOutset, -kRingOutset);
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
    if (std::dynamic_pointer_cast<PopupMenu>(topOverlay(*m_root))) v = nullptr;
    double radius = std::max(4.0, (v ? v->cornerRadius() : 0) + kRingOutset);
    if (v && dynamic_cast<Switch*>(v.get())) radius = r.height() / 2;
    radius = std::min(radius, std::min(r.width(), r.height()) / 2);
    c.save();
    // A thin light edge outside the blue keeps the ring plain on dark bars
    // and on controls drawn in blue themselves.
    const double halo = kRingWidth / 2 + 0.5;
    c.setStrokeColor(Color::white());
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect(r.insetBy(-halo, -halo), radius + halo);
    c.strokePath();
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
    if (auto f = m_keyFocus.lock(); f && (f.get() == &v || f->isDescendantOf(v))) {
        m_keyFocus.reset();
        f->keyFocusChanged(false);
        rememberFocus(f);
    }
}

void Window::rememberFocus(const std::shared_ptr<View>& f, bool editing, const std::shared_ptr<View>& overlay) {
    // Kept once: the latest place counts.
    m_lost.erase(std::remove_if(m_lost.begin(), m_lost.end(),
                                [&](const LostFocus& l) { return l.view.lock() == f; }),
                 m_lost.end());
    LostFocus lost;
    lost.view = f;
    lost.editing = editing && f->canBecomeFirstResponder();
    lost.underOverlay = overlay != nullptr;
    lost.overlay = overlay;
    for (View* p = f.get(); p; p = p->superview().get()) {
        auto* cell = dynamic_cast<TableViewCell*>(p);
        if (!cell) continue;
        TableView* table = tableOf(*cell);
        auto ip = table ? table->indexPathForCell(*cell) : std::nullopt;
        if (ip) {
            lost.inRow = true;
            lost.table = std::static_pointer_cast<TableView>(table->shared_from_this());
            lost.row = *ip;
            const auto stops = stopsInside(*cell);
            for (size_t i = 0; i < stops.size(); ++i)
                if (stops[i] == f.get()) lost.stopInRow = static_cast<int>(i);
        }
        break;
    }
    m_lost.push_back(lost);
    if (m_lost.size() > kMaxLost) m_lost.erase(m_lost.begin());
}

bool Window::restoreLostFocus() {
    if (m_lost.empty()) return false;
    // What waited for an alert or a menu to close has one chance, as it
    // closes: later it would take the focus from nowhere.
    auto closed = [this](const LostFocus& l) {
        if (!l.underOverlay) return false;
        auto o = l.overlay.lock();
        return !o || o->window() != this;
    };
    auto forget = [&] {
        m_lost.erase(std::remove_if(m_lost.begin(), m_lost.end(),
                                    [&](const LostFocus& l) {
                                        return closed(l) || (l.inRow ? l.table.expired() : l.view.expired());
                                    }),
                     m_lost.end());
    };
    if (keyFocus()) {
        forget();
        return false;
    }
    for (auto it = m_lost.rbegin(); it != m_lost.rend(); ++it) {
        if (it->underOverlay && !closed(*it)) continue;
        std::shared_ptr<View> target;
        if (it->inRow) {
            auto table = it->table.lock();
            if (!table || table->window() != this) continue;
            target = table->cellForRow(it->row);
            if (target && it->stopInRow >= 0) {
                const auto stops = stopsInside(*target);
                const size_t i = static_cast<size_t>(it->stopInRow);
                target = i < stops.size() ? stops[i]->shared_from_this() : target;
            }
        } else {
            target = it->view.lock();
        }
        if (!target || target->window() != this || !takesFocus(*target) || !reaches(*target)) continue;
        // A field edited again waits for a page sliding away to stand: it
        // may be leaving.
        if (it->editing && keysHeld()) return false;
        const bool edit = it->editing && target->canBecomeFirstResponder();
        m_lost.erase(std::next(it).base());
        if (edit)
            target->becomeFirstResponder();
        else
            setKeyFocus(target);
        return true;
    }
    // What is gone for good is forgotten.
    forget();
    return false;
}

}  // namespace ui
