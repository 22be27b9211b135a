#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Key.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Touch.h"

namespace ui {

class ViewController;
class Window;

// A rectangle of the screen with its subviews. Views live in shared_ptr
// (make them with std::make_shared). The superview holds its subviews; a
// subview's link back is a plain pointer that the superview sets as it takes
// the subview and clears as it lets it go or ends, so that a view may add
// subviews in its own constructor, before any shared_ptr owns it.
class View : public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry: the frame in the superview's coordinates; the bounds' origin
    // is the scroll offset of what the view shows.
    const Rect& frame() const { return m_frame; }
    virtual void setFrame(const Rect& frame);
    const Rect& bounds() const { return m_bounds; }
    void setBounds(const Rect& bounds);
    Point center() const { return m_frame.center(); }
    void setCenter(Point c);

    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    const std::optional<Color>& backgroundColor() const { return m_background; }
    void setBackgroundColor(std::optional<Color> c);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool userInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool on) { m_interaction = on; }

    // Layer look.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r);
    bool clipsToBounds() const { return m_clips; }
    void setClipsToBounds(bool on);
    double borderWidth() const { return m_borderWidth; }
    const Color& borderColor() const { return m_borderColor; }
    void setBorder(double width, const Color& color);

    // The tree. Adding a view that is this view or one of its ancestors is refused.
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Empty while the superview is not (or no longer) owned by a shared_ptr.
    std::shared_ptr<View> superview() const;
    bool addSubview(const std::shared_ptr<View>& v);
    bool insertSubview(const std::shared_ptr<View>& v, size_t index);
    bool insertSubviewAbove(const std::shared_ptr<View>& v, const View& sibling);
    bool insertSubviewBelow(const std::shared_ptr<View>& v, const View& sibling);
    void exchangeSubviews(size_t i, size_t j);
    void bringSubviewToFront(const View& v);
    void sendSubviewToBack(const View& v);
    void removeFromSuperview();
    bool isDescendantOf(const View& v) const;
    // This view or the first of its descendants (depth first) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    // Hooks for subclasses that follow their place in the tree.
    virtual void didAddSubview(View&) {}
    virtual void willRemoveSubview(View&) {}
    virtual void willMoveToSuperview(View*) {}
    virtual void didMoveToSuperview() {}

    // Layout and drawing.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // Only this view's content changed: the window redraws its area (and a
    // margin of kDirtyMargin around it), not the whole screen.
    void setNeedsDisplay();
    static constexpr double kDirtyMargin = 2;
    bool needsDisplay() const { return m_needsDisplay; }
    // Draws the view's own content in its bounds' coordinates; the background,
    // subviews and layer look are drawn around it.
    virtual void draw(Canvas&) {}
    virtual Size sizeThatFits(Size limit) const;
    void sizeToFit();

    // Touches. hitTest gets a point in this view's coordinates and answers the
    // deepest view that takes it, or nullptr (a refusing view lets the views
    // under it take the touch).
    virtual std::shared_ptr<View> hitTest(Point p);
    virtual bool pointInside(Point p) const;
    // By default a view hands its touches to its superview.
    virtual void touchesBegan(const std::vector<Touch>& touches, const TouchEvent& event);
    virtual void touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event);
    virtual void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event);
    virtual void touchesCancelled(const std::vector<Touch>& touches, const TouchEvent& event);
    // The desktop's mouse wheel moves what the view shows by `points` (down
    // the content for positive), within its ends; false when it cannot move
    // that way, so the view round it may (ScrollView::scrollByWheel).
    virtual bool wheelScroll(double /*points*/) { return false; }
    // The same, with the window point under the pointer, for a view whose
    // parts turn apart (a date picker's columns).
    virtual bool wheelScrollAt(double points, Point /*windowPoint*/) { return wheelScroll(points); }

    // The keyboard (Window::pressKey). A view that takes the focus is a stop
    // of Tab; Return and Space press it; the keys it answers in keyDown come
    // to it while it, or a view inside it, has the focus.
    virtual bool takesKeyFocus() const { return false; }
    virtual void pressByKey() {}
    // True when the key did something here; else the superview is asked.
    virtual bool keyDown(Key, unsigned /*mods*/) { return false; }
    // A key that neither the focus nor the views round it took is offered
    // to every view a finger reaches (keys of the whole page: Ctrl+Tab,
    // Escape closing a side menu).
    virtual bool pageKeyDown(Key, unsigned /*mods*/) { return false; }
    // What the focus ring goes round, in the view's own coordinates: the
    // part that has the focus (a tab, a column, a menu's item) or the whole.
    virtual Rect keyFocusRect() const { return bounds(); }
    // The view took (true) or lost the keyboard's focus.
    virtual void keyFocusChanged(bool) {}
    // A stop made of several parts that Tab goes through one by one (a date
    // picker's columns): Tab (Shift+Tab when `backward`) moves to its next
    // (previous) part and answers true, or false from its last (first), for
    // Tab to go on to the next stop.
    virtual bool tabWithin(bool /*backward*/) { return false; }
    // Tab (Shift+Tab when `backward`) brought the focus here: such a stop
    // starts at its first part (its last).
    virtual void keyFocusEntered(bool /*backward*/) {}

    // Text input and the first responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    virtual void insertText(const std::string&) {}
    virtual void deleteBackward() {}
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

    // Coordinates.
    Point convertToWindow(Point p) const;
    Point convertFromWindow(Point p) const;
    // A point of this view in `to`'s coordinates (the window's when to is nullptr).
    Point convertPoint(Point p, const View* to) const;
    Rect convertRect(const Rect& r, const View* to) const;

    // The window the tree hangs in, if any.
    Window* window() const;
    // The controller whose root view this is.
    std::shared_ptr<ViewController> owningController() const { return m_controller.lock(); }
    void setOwningController(const std::shared_ptr<ViewController>& vc) { m_controller = vc; }
    // The first controller up the tree (this view's, or a superview's).
    std::shared_ptr<ViewController> nearestController() const;
    // The controller of the first subview (depth first) whose controller is a T:
    // how a container finds the form embedded in it.
    template <class T>
    std::shared_ptr<T> findEmbeddedController() const {
        for (const auto& s : m_subviews) {
            if (auto c = std::dynamic_pointer_cast<T>(s->owningController())) return c;
            if (auto c = s->findEmbeddedController<T>()) return c;
        }
        return nullptr;
    }

private:
    friend class Window;
    // What changed may move or uncover other views: the whole window redraws.
    void markDirty();
    void markContentDirty();
    bool attach(const std::shared_ptr<View>& v, size_t index);

    Rect m_frame;
    Rect m_bounds;
    bool m_hidden = false;
    double m_alpha = 1.0;
    std::optional<Color> m_background;
    int m_tag = 0;
    bool m_interaction = true;
    double m_cornerRadius = 0;
    bool m_clips = false;
    double m_borderWidth = 0;
    Color m_borderColor = Color::black();
    std::vector<std::shared_ptr<View>> m_subviews;
    View* m_superview = nullptr;  // the superview holds this view while set
    std::weak_ptr<ViewController> m_controller;
    Window* m_window = nullptr;  // set on the window's root only
    bool m_needsLayout = true;
    bool m_needsDisplay = true;
};

}  // namespace ui
