#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"

// A share message naming the page shared: the text of the screen's title key
// and of the segment shown ("Share: Driving report, Distance"); the title
// alone when the segment is out of range.
std::string KSRecordsShareText(const std::string& titleKey, const std::vector<std::string>& segmentKeys, int segment);

// A segmented control over a horizontally paged scroll view of child pages,
// one frame width per page: choosing a segment scrolls to its page, animated;
// a swipe that comes to rest selects the segment of the page it rests on. The
// screen builds the two views; the pages are its children (the pager does
// not keep them otherwise). Pages are made all at once, or lazily: then only
// the chosen page and its neighbours are made, each once, as the user moves.
class KSPagerController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::ScrollView> myScrollView;
    std::shared_ptr<ui::SegmentedControl> mySegmentedController;

    // Builds the two views into the screen's root view: the segments (texts
    // of the keys, the first chosen) under the bar, the scroll view below.
    void addPagerViews(ui::View& root, const std::vector<std::string>& segmentKeys);

    // Makes the pages from the scene by their identifiers, in page order, and
    // lays them out; a page the scene does not know is left out (and logged).
    void setUpPages(const std::string& scene, const std::vector<std::string>& identifiers);
    // Places the pages side by side (x = index x the scroll view's frame
    // width, its full frame size), adds them as children, sets the content
    // size and becomes the scroll view's delegate and the segments' target.
    void setUpPages(const std::vector<std::shared_ptr<ui::ViewController>>& pages);

    // Lazy pages: nothing is made yet; the content size covers every page
    // (a negative height: the scroll view's frame height).
    void setUpLazyPages(const std::string& scene, const std::vector<std::string>& identifiers,
                        double contentHeight = -1);
    // Makes the page at the index from the scene when it does not exist yet,
    // placed at index x the frame width; answers it (null when unknown).
    std::shared_ptr<ui::ViewController> loadPage(int index);
    // The page at the index and its neighbours, in index order; an index past
    // the last page counts as the last.
    void loadPagesAround(int index);
    bool isPageLoaded(int index) const { return pageAt(index) != nullptr; }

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

protected:
    // A lazy page was just made and placed.
    virtual void pageLoaded(int index, const std::shared_ptr<ui::ViewController>& page) {
        (void)index;
        (void)page;
    }

private:
    void connect();
    void place(int index, const std::shared_ptr<ui::ViewController>& page);
    std::vector<std::weak_ptr<ui::ViewController>> m_pages;
    bool m_lazy = false;
    std::string m_lazyScene;
    std::vector<std::string> m_lazyIdentifiers;
};
