/*
 * Checks how touches, button actions and typed text travel through a tree of views. A TestHost
 * feeds taps, drags and keys into a window whose root view comes from a ViewController, and small
 * View subclasses record what arrives. Views are added under root before any input is sent,
 * because the host finds its targets through that tree. Several tests also change the tree or drop
 * owners midway, to pin down which object keeps which alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

using namespace ui;

namespace {

// Remembers the touches it gets.
class TouchLog : public View {
public:
    using View::View;
    // One entry is added per call, with the number of touches in it, so "began 2" means two
    // fingers in one call and not two calls.
    std::vector<std::string> log;
    void touchesBegan(const std::vector<Touch>& t, const TouchEvent&) override { log.push_back("began " + std::to_string(t.size())); }
    void touchesMoved(const std::vector<Touch>& t, const TouchEvent&) override { log.push_back("moved " + std::to_string(t.size())); }
    void touchesEnded(const std::vector<Touch>& t, const TouchEvent& e) override {
        // The last number counts the touches the event still lists; it is 0 once the final finger
        // lifts, so ended touches are not among them. Reading front() relies on a call bringing at
        // least one touch.
        log.push_back("ended " + std::to_string(t.size()) + " taps " + std::to_string(t.front().tapCount) + " down " +
                      std::to_string(e.allTouches.size()));
    }
};

// A view that never takes touches, as the meters on a board.
class Refusing : public View {
public:
    using View::View;
    // Null for every point takes this view out of hit testing while it stays visible, so the
    // search goes on to what lies behind it.
    std::shared_ptr<View> hitTest(Point) override { return nullptr; }
};

// The test framework builds a new fixture for each test, so no touches, views or focus carry over
// between tests.
struct ScreenFixture : ::testing::Test {
    TestHost host;
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    std::shared_ptr<View> root;
    void SetUp() override {
        host.setRoot(vc);
        root = vc->view();
    }
};

using HitTesting = ScreenFixture;
using Touches = ScreenFixture;
using Buttons = ScreenFixture;

}  // namespace

TEST_F(HitTesting, TopmostViewThatTakesTheTouchGetsIt) {
    // The two views overlap from 100 to 200 both ways: (150, 150) lies in both, (50, 50) only in
    // the lower one.
    auto below = std::make_shared<TouchLog>(Rect(0, 0, 200, 200));
    auto above = std::make_shared<TouchLog>(Rect(100, 100, 200, 200));
    root->addSubview(below);
    root->addSubview(above);
    EXPECT_EQ(root->hitTest({150, 150}), above);
    EXPECT_EQ(root->hitTest({50, 50}), below);

    // Hidden, not interacting, or almost transparent: the view below takes it.
    above->setHidden(true);
    EXPECT_EQ(root->hitTest({150, 150}), below);
    above->setHidden(false);
    above->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({150, 150}), below);
    above->setUserInteractionEnabled(true);
    above->setAlpha(0.0);
    EXPECT_EQ(root->hitTest({150, 150}), below);
    above->setAlpha(1.0);

    // Points in the subview's own coordinates, bounds origin included.
    auto inner = std::make_shared<TouchLog>(Rect(10, 10, 20, 20));
    above->addSubview(inner);
    // Above starts at (100, 100) and inner at (10, 10) within it, so inner covers 110 to 130 and
    // the point maps to (15, 15) in above.
    EXPECT_EQ(root->hitTest({115, 115}), inner);
    above->setBounds(Rect(10, 10, 200, 200));  // scrolled by (10, 10)
    // The bounds origin is added when converting: 105 - 100 + 10 = 15, which is within inner's 10
    // to 30. Before the scroll the same point would have missed it.
    EXPECT_EQ(root->hitTest({105, 105}), inner);
    // A subview outside its superview's bounds is not reached there.
    auto outside = std::make_shared<TouchLog>(Rect(-50, -50, 20, 20));
    below->addSubview(outside);
    // The point lies within the frame of outside, which runs from -50 to -30, but a superview that
    // does not contain the point ends the search before its subviews count.
    EXPECT_EQ(root->hitTest({-40, -40}), nullptr);
}

TEST_F(HitTesting, ViewThatRefusesPassesTheTouchToTheViewBelow) {
    auto board = std::make_shared<TouchLog>(Rect(0, 0, 320, 400));
    auto meter = std::make_shared<Refusing>(Rect(20, 20, 100, 100));
    board->addSubview(meter);
    root->addSubview(board);
    // (50, 50) is over the meter, which covers 20 to 120, yet the board has to log the whole tap.
    host.tap({50, 50});
    EXPECT_EQ(board->log, (std::vector<std::string>{"began 1", "ended 1 taps 1 down 0"}));
}

TEST_F(HitTesting, TreeRefusesAViewInsideItself) {
    auto a = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto b = std::make_shared<View>(Rect(0, 0, 10, 10));
    a->addSubview(b);
    // Accepting this would make a view its own ancestor, and a walk up the superviews would never
    // end. The refused call must also leave the existing link as it was.
    EXPECT_FALSE(b->addSubview(a));
    EXPECT_FALSE(a->addSubview(a));
    EXPECT_EQ(b->superview(), a);
    EXPECT_EQ(a->superview(), nullptr);
}

TEST_F(Touches, LaterPhasesGoToTheViewTheTouchBeganIn) {
    auto first = std::make_shared<TouchLog>(Rect(0, 0, 100, 100));
    auto second = std::make_shared<TouchLog>(Rect(100, 0, 100, 100));
    root->addSubview(first);
    root->addSubview(second);
    // The drag ends over the second view, but all three moves and the end belong to the first,
    // where the finger went down.
    host.drag({50, 50}, {150, 50}, 3);
    EXPECT_EQ(first->log, (std::vector<std::string>{"began 1", "moved 1", "moved 1", "moved 1", "ended 1 taps 1 down 0"}));
    EXPECT_TRUE(second->log.empty());
    host.tap({150, 50}, 2);
    // Only the last entry is compared, since a double tap logs the first tap as well.
    EXPECT_EQ(second->log.back(), "ended 1 taps 2 down 0");
}

TEST_F(Touches, TwoFingersOnOneViewArriveTogether) {
    auto pad = std::make_shared<TouchLog>(Rect(0, 0, 320, 400));
    root->addSubview(pad);
    host.pinch({160, 200}, 100, 200, 2);
    // One began, two moves and one end. This is an ASSERT because the lines below index into the
    // log.
    ASSERT_EQ(pad->log.size(), 4u);
    EXPECT_EQ(pad->log[0], "began 2");
    EXPECT_EQ(pad->log[1], "moved 2");
    EXPECT_EQ(pad->log[3], "ended 2 taps 1 down 0");
}

TEST_F(Touches, RemovedViewHasItsTouchCancelledAndGetsNoMore) {
    auto v = std::make_shared<TouchLog>(Rect(0, 0, 100, 100));
    root->addSubview(v);
    host.touch(TouchPhase::Began, {{10, 10}});
    v->removeFromSuperview();
    // The removal alone must clear the window's touch; it does not wait for the finger to lift.
    EXPECT_EQ(host.window().touchesDown(), 0u);
    host.touch(TouchPhase::Ended, {{10, 10}});
    // TouchLog records only began, moved and ended, so a cancellation adds no entry, and the later
    // end must not reach the view either.
    EXPECT_EQ(v->log, (std::vector<std::string>{"began 1"}));
}

TEST_F(Buttons, FiresWhenReleasedInsideOnly) {
    auto button = std::make_shared<Button>(Rect(10, 10, 100, 40));
    root->addSubview(button);
    int inside = 0, outside = 0, down = 0;
    button->addAction(ControlEvent::TouchUpInside, Action([&] { ++inside; }));
    button->addAction(ControlEvent::TouchUpOutside, Action([&] { ++outside; }));
    button->addAction(ControlEvent::TouchDown, Action([&] { ++down; }));

    host.tap({50, 30});
    EXPECT_EQ(inside, 1);

    // Pressed inside, dragged out and released outside: no touch-up-inside.
    host.touch(TouchPhase::Began, {{50, 30}});
    // The highlight follows the finger: on while it is over the button, off once it is dragged
    // away, even though the touch still belongs to the button.
    EXPECT_TRUE(button->highlighted());
    host.touch(TouchPhase::Moved, {{200, 200}});
    EXPECT_FALSE(button->highlighted());
    host.touch(TouchPhase::Ended, {{200, 200}});
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 1);

    // Dragged out and back in again: fires.
    host.touch(TouchPhase::Began, {{50, 30}});
    host.touch(TouchPhase::Moved, {{200, 200}});
    host.touch(TouchPhase::Moved, {{60, 30}});
    host.touch(TouchPhase::Ended, {{60, 30}});
    EXPECT_EQ(inside, 2);
    // One tap and two presses make three. Dragging back in does not count as a new press.
    EXPECT_EQ(down, 3);

    // A disabled button takes no touch.
    button->setEnabled(false);
    host.tap({50, 30});
    EXPECT_EQ(inside, 2);
}

TEST_F(Buttons, ActionWhoseOwnerIsGoneIsSkipped) {
    auto button = std::make_shared<Button>(Rect(10, 10, 100, 40));
    root->addSubview(button);
    int fired = 0, kept = 0;
    auto owner = std::make_shared<int>(0);
    // The owner ties the action to an object's life. The action must not keep it alive itself, or
    // the reset below would change nothing: both actions fire on the first tap, only the second
    // one on the next.
    button->addAction(ControlEvent::TouchUpInside, Action(owner, [&] { ++fired; }));
    button->addAction(ControlEvent::TouchUpInside, Action([&] { ++kept; }));
    host.tap({50, 30});
    owner.reset();
    host.tap({50, 30});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(kept, 2);
}

TEST_F(Buttons, ActionThatRemovesItsButtonIsSafe) {
    auto button = std::make_shared<Button>(Rect(10, 10, 100, 40));
    root->addSubview(button);
    std::weak_ptr<Button> weak = button;
    // The action captures a weak pointer because a shared one would make the button own itself
    // through its action and never be freed.
    button->addAction(ControlEvent::TouchUpInside, Action([weak] {
                          if (auto b = weak.lock()) b->removeFromSuperview();
                      }));
    // From here the view tree holds the button, so the action drops that reference while the
    // button is still handling the touch. It has to outlive its own handler and yet be gone after
    // the tap.
    button.reset();
    host.tap({50, 30});
    EXPECT_TRUE(weak.expired());
}

// A bar that makes its button in its own constructor, before a shared_ptr
// owns the bar, as the screens' title bars do.
class BuiltInItsConstructor : public View {
public:
    explicit BuiltInItsConstructor(const Rect& frame) : View(frame) {
        button = std::make_shared<Button>(Rect(0, 10, 50, 40));
        // No shared_ptr to the bar can be obtained until its constructor has returned, so the link
        // made here has to work without one and lead to the bar later.
        addSubview(button);
    }
    std::shared_ptr<Button> button;
};

TEST_F(Buttons, AButtonAddedInItsSuperviewsConstructorAnswersATap) {
    auto bar = std::make_shared<BuiltInItsConstructor>(Rect(0, 0, 320, 64));
    root->addSubview(bar);
    int taps = 0, outside = 0;
    bar->button->addAction(ControlEvent::TouchUpInside, Action([&] { ++taps; }));
    bar->button->addAction(ControlEvent::TouchUpOutside, Action([&] { ++outside; }));
    EXPECT_EQ(bar->button->superview(), bar);
    EXPECT_EQ(bar->button->window(), &host.window());
    EXPECT_EQ(bar->button->convertToWindow({0, 0}), (Point{0, 10}));
    // The middle of the button, which covers x 0 to 50 and y 10 to 50. A broken link to the
    // superview would spoil the conversion to window coordinates and with it the test for a
    // release inside.
    host.tap({25, 30});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(outside, 0);
    // Its presses mark the window for a new picture.
    host.render();
    // The picture was rendered just before, so a window that needs rendering now can only owe it
    // to this press.
    host.touch(TouchPhase::Began, {{25, 30}});
    EXPECT_TRUE(host.window().needsRender());
    host.touch(TouchPhase::Ended, {{25, 30}});
    EXPECT_EQ(taps, 2);
}

TEST(ViewTree, ASubviewKeptElsewhereLosesItsSuperviewWhenTheSuperviewEnds) {
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<View>(Rect(10, 10, 10, 10));
    parent->addSubview(child);
    EXPECT_EQ(child->superview(), parent);
    EXPECT_TRUE(child->isDescendantOf(*parent));
    // The parent had one owner and ends here, while the test's own pointer keeps the child. The
    // child must then report no superview instead of a dangling one.
    parent.reset();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->window(), nullptr);
    // With no superview left, only the child's own frame origin is added.
    EXPECT_EQ(child->convertToWindow({0, 0}), (Point{10, 10}));
    child->removeFromSuperview();  // nothing to leave
    EXPECT_EQ(child->superview(), nullptr);
}

TEST_F(Touches, TypedTextReachesTheFirstResponder) {
    class Field : public View {
    public:
        using View::View;
        std::string text;
        // The view has to opt in here before it can take the focus.
        bool canBecomeFirstResponder() const override { return true; }
        void insertText(const std::string& t) override { text += t; }
        void deleteBackward() override {
            // Calling pop_back on an empty string is undefined, so deleting with nothing typed
            // does nothing.
            if (!text.empty()) text.pop_back();
        }
    };
    auto field = std::make_shared<Field>(Rect(0, 0, 100, 30));
    root->addSubview(field);
    // Nothing has the focus yet, so this text is dropped and not kept for a later responder.
    host.type("lost");
    EXPECT_TRUE(field->text.empty());
    ASSERT_TRUE(field->becomeFirstResponder());
    // The backspace arrives as deleteBackward between the letters: "abcd" becomes "abc", then x is
    // added.
    host.type("abcd\bx");
    EXPECT_EQ(field->text, "abcx");
    field->removeFromSuperview();
    // Leaving the tree also gives up the focus, so later keys do not go to a removed view.
    EXPECT_EQ(host.window().firstResponder(), nullptr);
}
