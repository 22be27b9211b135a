#pragma once

#include <memory>

#include "platform/ui/HandedDrag.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView;

// Not retained by the scroll view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// Shows a part of a larger content; a finger drags the content. With paging
// the content settles on multiples of the view's width after a drag.
// Once a finger has moved past the slop, its dominant direction decides who
// drags: a scroll view that cannot scroll that way (its content fits in that
// axis, or scrolling is off) hands the drag to the nearest enclosing scroll
// view that can, so a vertical table inside a horizontal pager still lets a
// sideways swipe turn the page. When no enclosing one can, it keeps the drag.
// A desktop's mouse wheel scrolls the deepest scroll view under the pointer
// that can still move that way, a few rows a notch, within its content.
// A pager (paging on, more than one page wide) is a stop of Tab: Left and
// Right turn it a page, as a swipe ending there does. A key no control took
// scrolls the frontmost scroll view a finger reaches that can move that way:
// Up and Down as a notch of the wheel, Page Up and Page Down a page less a
// row, Home and End to the ends (a long report, the help text).
class ScrollView : public View {
public:
    static constexpr double kAnimationSeconds = 0.3;
    // A finger that moves less than this is a tap, not a drag.
    static constexpr double kDragSlop = 8;
    // A wheel notch scrolls this many rows of a table's usual height.
    static constexpr double kWheelRowPoints = 44;
    static constexpr int kWheelRowsPerNotch = 3;

    explicit ScrollView(const Rect& frame = {});

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size s);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point p, bool animated = false);
    bool pagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool on) { m_paging = on; }
    bool scrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    bool dragging() const { return m_dragging; }
    // The furthest offset the content allows.
    Point maxOffset() const;
    // Whether a drag along the axis would move the content.
    bool canScroll(bool horizontal) const;
    // The nearest scroll view enclosing `from` that is free to take a drag
    // along the axis (no finger of its own, able to scroll that way).
    static std::shared_ptr<ScrollView> nearestFreeToScroll(const View& from, bool horizontal);
    // Takes over a drag a view inside could not use, as if this view had
    // followed the finger from `start` (window points).
    void adoptDrag(const Touch& t, Point start);
    // Wheel notches over `under` (the view under the pointer; down shows
    // what lies below for a positive count): the deepest view at or round it
    // that can still move its content that way (a scroll view, a long menu)
    // scrolls, up to its ends. Answers the view that moved, or null when none could.
    // `at` is the pointer's window point, for a view whose parts turn apart.
    static std::shared_ptr<View> scrollByWheel(const std::shared_ptr<View>& under, double notches, Point at = {});
    bool wheelScroll(double points) override;
    // The least scrolling that shows the rectangle (content coordinates),
    // its top first when it is taller than the view; within the content.
    void scrollRectToVisible(const Rect& r);

    bool takesKeyFocus() const override;
    bool keyDown(Key key, unsigned mods) override;
    bool pageKeyDown(Key key, unsigned mods) override;

    void touchesBegan(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const TouchEvent& event) override;

protected:
    // A finger lifted without dragging.
    virtual void tapped(Point /*p*/, int /*tapCount*/) {}
    virtual void didScroll() {}
    // A finger may drag the content past its ends (a pull), up to a screen.
    virtual bool allowsOverscroll() const { return false; }
    // The lowest offset the content rests at (below 0 while a header shows),
    // and the highest (past the end while a footer shows).
    virtual double minRestingOffsetY() const { return 0; }
    virtual double maxRestingOffsetY() const { return maxOffset().y; }
    // A drag ended; called before the content settles.
    virtual void dragEnded() {}

private:
    Point clamp(Point p, bool duringDrag) const;
    void endDrag();
    // The nearest enclosing scroll view free to take a drag along the axis.
    std::shared_ptr<ScrollView> outerScrollViewFor(bool horizontal) const;

    Size m_contentSize;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    std::weak_ptr<ScrollViewDelegate> m_delegate;
    int m_touchId = -1;
    Point m_startLocation;
    Point m_startOffset;
    bool m_dragging = false;
    // The finger has passed the slop and who drags is settled.
    bool m_decided = false;
    // The enclosing scroll view this finger's drag went to; its later moves follow it there.
    HandedDrag m_handed;
    uint64_t m_fade = 0;
};

}  // namespace ui
