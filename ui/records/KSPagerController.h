#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"

// A segmented control over a horizontally paged scroll view of child pages,
// one frame width per page: choosing a segment scrolls to its page, animated;
// a swipe that comes to rest selects the segment of the page it rests on. The
// screen builds the two views; the pages are its children (the pager does
// not keep them otherwise).
class KSPagerController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::ScrollView> myScrollView;
    std::shared_ptr<ui::SegmentedControl> mySegmentedController;

    // Makes the pages from the scene by their identifiers, in page order, and
    // lays them out; a page the scene does not know is left out (and logged).
    void setUpPages(const std::string& scene, const std::vector<std::string>& identifiers);
    // Places the pages side by side (x = index x the scroll view's frame
    // width, its full frame size), adds them as children, sets the content
    // size and becomes the scroll view's delegate and the segments' target.
    void setUpPages(const std::vector<std::shared_ptr<ui::ViewController>>& pages);

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    std::shared_ptr<ui::ViewController> pageAt(int index) const;
    template <class T>
    std::shared_ptr<T> pageAs(int index) const {
        return std::dynamic_pointer_cast<T>(pageAt(index));
    }
    int selectedSegment() const { return mySegmentedController ? mySegmentedController->selectedIndex() : -1; }

    // The segment changed: scroll to its page.
    virtual void segSelect();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    std::vector<std::weak_ptr<ui::ViewController>> m_pages;
};
