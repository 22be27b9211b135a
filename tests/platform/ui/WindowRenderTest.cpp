// What the window draws when views change: a view whose content alone
// changed costs its own area of the picture, anything that may move or
// uncover other views the whole picture; and the tree is walked for layout
// only when a view asked for it.
#include <gtest/gtest.h>

#include "platform/ui/TestHost.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

using namespace ui;

namespace {

// A square of one colour, changed by the test.
class Swatch : public View {
public:
    using View::View;
    Color colour = Color::rgb(0.2, 0.4, 0.8);
    void draw(Canvas& c) override {
        c.setFillColor(colour);
        c.fillRect(bounds());
    }
};

class LayoutCount : public View {
public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

struct WindowDrawing : ::testing::Test {
    TestHost host;
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    std::shared_ptr<Swatch> a = std::make_shared<Swatch>(Rect(10, 20, 50, 40));
    std::shared_ptr<Swatch> b = std::make_shared<Swatch>(Rect(100, 200, 60, 60));
    void SetUp() override {
        host.setRoot(vc);
        vc->view()->setBackgroundColor(Color::white());
        vc->view()->addSubview(a);
        vc->view()->addSubview(b);
        host.render();
        ASSERT_FALSE(host.window().needsRender());
    }
    // The picture drawn so far against the whole window drawn afresh.
    long long differsFromAFullDrawing() {
        const Size s = host.window().size();
        const Image drawn = host.window().image().cropped(Rect(0, 0, s.width, s.height));
        host.window().render();
        return TestHost::differingPixels(drawn, host.window().image(), nullptr);
    }
};

}  // namespace

TEST_F(WindowDrawing, AViewWhoseContentChangedRedrawsOnlyItsOwnArea) {
    a->colour = Color::rgb(0.9, 0.1, 0.1);
    a->setNeedsDisplay();
    ASSERT_TRUE(host.window().renderIfNeeded());
    const double k = host.window().scale(), m = View::kDirtyMargin;
    EXPECT_EQ(host.window().renderedArea(), Rect((10 - m) * k, (20 - m) * k, (50 + 2 * m) * k, (40 + 2 * m) * k));
    EXPECT_EQ(differsFromAFullDrawing(), 0);

    // Two of them: the area holding both.
    a->colour = Color::rgb(0.1, 0.9, 0.1);
    b->colour = Color::rgb(0.9, 0.9, 0.1);
    a->setNeedsDisplay();
    b->setNeedsDisplay();
    ASSERT_TRUE(host.window().renderIfNeeded());
    EXPECT_EQ(host.window().renderedArea(), Rect((10 - m) * k, (20 - m) * k, (150 + 2 * m) * k, (240 + 2 * m) * k));
    EXPECT_EQ(differsFromAFullDrawing(), 0);
    EXPECT_FALSE(host.window().renderIfNeeded()) << "nothing changed since";
}

TEST_F(WindowDrawing, AMovedOrHiddenViewRedrawsTheWholeWindow) {
    const Rect all(0, 0, host.window().image().pixelWidth(), host.window().image().pixelHeight());
    a->setFrame(Rect(30, 40, 50, 40));  // uncovers where it was
    ASSERT_TRUE(host.window().renderIfNeeded());
    EXPECT_EQ(host.window().renderedArea(), all);
    EXPECT_EQ(differsFromAFullDrawing(), 0);
    b->setNeedsDisplay();
    b->setHidden(true);
    ASSERT_TRUE(host.window().renderIfNeeded());
    EXPECT_EQ(host.window().renderedArea(), all);
    EXPECT_EQ(differsFromAFullDrawing(), 0);
}

TEST_F(WindowDrawing, ContentOutsideTheWindowAsksForNothing) {
    auto off = std::make_shared<Swatch>(Rect(-200, -200, 50, 50));
    vc->view()->addSubview(off);
    host.render();
    off->setNeedsDisplay();
    EXPECT_FALSE(host.window().needsRender());
}

TEST_F(WindowDrawing, TheTreeIsWalkedForLayoutOnlyWhenAViewAskedForIt) {
    auto counted = std::make_shared<LayoutCount>(Rect(0, 0, 10, 10));
    vc->view()->addSubview(counted);
    host.window().layout();
    const int first = counted->layouts;
    EXPECT_EQ(first, 1);
    host.window().layout();
    host.window().renderIfNeeded();
    EXPECT_EQ(counted->layouts, first) << "nobody asked";
    counted->setNeedsLayout();
    host.window().layout();
    EXPECT_EQ(counted->layouts, first + 1);
    // A view that asks while the tree hangs elsewhere is laid out once it joins.
    auto later = std::make_shared<LayoutCount>(Rect(0, 0, 10, 10));
    auto holder = std::make_shared<View>(Rect(0, 0, 50, 50));
    holder->addSubview(later);
    later->setNeedsLayout();
    host.window().layout();
    EXPECT_EQ(later->layouts, 0);
    vc->view()->addSubview(holder);
    host.window().layout();
    EXPECT_EQ(later->layouts, 1);
}
