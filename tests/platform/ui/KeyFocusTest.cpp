// The keyboard's conventions, the same on every page: Tab and Shift+Tab
// through a page's fields, buttons, switches and rows in reading order,
// Return and Space pressing what has the focus, a ring round it, the first
// empty field of a page that opens taking the keyboard, Return and Escape on
// an alert.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StaticTableSource.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

using namespace ui;

namespace {

std::shared_ptr<Button> titled(const Rect& frame, const std::string& title) {
    auto b = std::make_shared<Button>(frame);
    b->setTitle(title);
    return b;
}

// A sign-in page with a bit of everything, added to the tree out of reading
// order: a bar with two buttons, two fields, a switch, a filled button,
// rows of a table (the middle one not there to be chosen), a segmented
// control; and what Tab must pass by: the blank button behind the form, a
// disabled, a hidden and a covered button.
struct SamplePage {
    std::shared_ptr<ViewController> page = std::make_shared<ViewController>();
    std::shared_ptr<Button> back = titled(Rect(5, 20, 60, 44), "Back");
    std::shared_ptr<Button> help = titled(Rect(255, 20, 60, 44), "Help");
    std::shared_ptr<TextField> name = std::make_shared<TextField>(Rect(20, 100, 280, 30));
    std::shared_ptr<TextField> password = std::make_shared<TextField>(Rect(20, 140, 280, 30));
    std::shared_ptr<Switch> remember = std::make_shared<Switch>(Rect(249, 180, 51, 31));
    std::shared_ptr<Button> signIn = titled(Rect(20, 230, 280, 44), "Sign in");
    std::shared_ptr<Button> blank = std::make_shared<Button>(Rect(0, 64, 320, 504));
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 330, 320, 132));
    std::shared_ptr<StaticTableSource> rows = std::make_shared<StaticTableSource>();
    std::shared_ptr<Button> off = titled(Rect(20, 470, 130, 40), "Off");
    std::shared_ptr<Button> hiddenButton = titled(Rect(170, 470, 130, 40), "Hidden");
    std::shared_ptr<Button> covered = titled(Rect(20, 520, 130, 40), "Under");
    std::shared_ptr<SegmentedControl> units = std::make_shared<SegmentedControl>(std::vector<std::string>{"km", "mi"},
                                                                                 Rect(170, 520, 130, 30));
    int signIns = 0, helps = 0, blanks = 0, flips = 0, unitChanges = 0, returnsInPassword = 0;
    std::vector<int> chosenRows;

    SamplePage() {
        auto v = page->view();
        v->setBackgroundColor(Color::white());
        v->addSubview(blank);
        v->addSubview(units);
        v->addSubview(covered);
        auto cover = std::make_shared<View>(Rect(15, 515, 145, 50));
        cover->setBackgroundColor(Color::gray(0.9));
        v->addSubview(cover);
        v->addSubview(table);
        v->addSubview(signIn);
        v->addSubview(remember);
        v->addSubview(password);
        v->addSubview(name);
        v->addSubview(help);
        v->addSubview(back);
        v->addSubview(off);
        v->addSubview(hiddenButton);
        off->setEnabled(false);
        hiddenButton->setHidden(true);
        signIn->setBackgroundColor(Color::rgb255(41, 128, 185));
        signIn->setTitleColor(Color::white());
        name->setBordered(true);
        password->setBordered(true);
        password->setOnReturn(Action([this] { ++returnsInPassword; }));
        signIn->addAction(ControlEvent::TouchUpInside, Action([this] { ++signIns; }));
        help->addAction(ControlEvent::TouchUpInside, Action([this] { ++helps; }));
        blank->addAction(ControlEvent::TouchUpInside, Action([this] { ++blanks; }));
        remember->addAction(ControlEvent::ValueChanged, Action([this] { ++flips; }));
        units->setSelectedIndex(0);
        units->addAction(ControlEvent::ValueChanged, Action([this] { ++unitChanges; }));
        StaticTableSource::Section section;
        for (const char* title : {"Vehicles", "Version", "Messages"}) {
            auto cell = std::make_shared<TableViewCell>();
            cell->textLabel()->setText(title);
            section.rows.push_back({cell, 44});
        }
        section.rows[1].cell->setSelectionColor(std::nullopt);
        rows->sections.push_back(section);
        rows->onSelect = [this](IndexPath ip) { chosenRows.push_back(ip.row); };
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    std::shared_ptr<TableViewCell> row(int i) const { return table->cellForRow({0, i}); }
};

struct KeyFocus : ::testing::Test {
    TestHost host;
    SamplePage form;
    void SetUp() override { host.setRoot(form.page); }
    std::shared_ptr<View> focus() { return host.window().keyFocus(); }
    // The colour drawn at a point of the window.
    Color at(Point p) {
        const Image& img = host.render();
        return img.pixel(static_cast<int>(p.x * img.scale()), static_cast<int>(p.y * img.scale()));
    }
    static bool isRing(const Color& c) { return c.b > 0.8 && c.r < 0.15 && c.g > 0.3 && c.g < 0.55; }
};

}  // namespace

// Tab goes down the page as it reads, row by row and left to right within
// a row, passing by what a finger cannot reach or what shows nothing;
// Shift+Tab goes back; both go round.
TEST_F(KeyFocus, TabAndShiftTabGoThroughThePageInReadingOrder) {
    const std::vector<std::shared_ptr<View>> expected = {
        form.back, form.help, form.name, form.password, form.remember, form.signIn, form.row(0), form.row(2), form.units};
    ASSERT_TRUE(form.row(0) && form.row(2));
    EXPECT_EQ(host.window().focusOrder(), expected);
    // The page opened with an empty first field, which took the keyboard.
    ASSERT_EQ(focus(), form.name);
    std::vector<std::shared_ptr<View>> forward{focus()};
    for (size_t i = 0; i < expected.size(); ++i) {
        host.key(Key::Tab);
        forward.push_back(focus());
    }
    const std::vector<std::shared_ptr<View>> round = {form.password, form.remember, form.signIn, form.row(0),
                                                      form.row(2), form.units, form.back, form.help, form.name};
    EXPECT_EQ(std::vector<std::shared_ptr<View>>(forward.begin() + 1, forward.end()), round);
    EXPECT_TRUE(form.name->isFirstResponder()) << "a field that takes the focus is edited";
    host.key(Key::Tab, true);
    EXPECT_EQ(focus(), form.help);
    EXPECT_FALSE(form.name->isFirstResponder()) << "the field kept the keyboard behind the focus";
    host.key(Key::Tab, true);
    host.key(Key::Tab, true);
    EXPECT_EQ(focus(), form.units) << "Shift+Tab on the first did not go round to the last";
    EXPECT_EQ(form.blanks + form.helps + form.signIns, 0) << "moving the focus pressed something";
}

// Return and Space press the focused control as a tap would: a button's
// action, a switch flipped, a row chosen, the next segment; in a field Return
// is the field's own and a space is text.
TEST_F(KeyFocus, ReturnAndSpacePressTheFocusedControlAndAFieldKeepsItsOwnReturn) {
    host.key(Key::Tab);
    ASSERT_EQ(focus(), form.password);
    host.type("pw 1\n");
    EXPECT_EQ(form.password->textOrEmpty(), "pw 1") << "a space in a field is text";
    EXPECT_EQ(form.returnsInPassword, 1) << "Return in a field is the field's own";
    EXPECT_EQ(form.signIns, 0);

    host.key(Key::Tab);
    ASSERT_EQ(focus(), form.remember);
    host.type(" ");
    EXPECT_TRUE(form.remember->isOn());
    EXPECT_EQ(form.flips, 1);
    host.key(Key::Return);
    EXPECT_FALSE(form.remember->isOn());
    EXPECT_EQ(form.flips, 2);

    host.key(Key::Tab);
    ASSERT_EQ(focus(), form.signIn);
    host.key(Key::Return);
    host.key(Key::Space);
    EXPECT_EQ(form.signIns, 2);

    host.key(Key::Tab);
    host.key(Key::Return);
    host.key(Key::Tab);
    host.type(" ");
    EXPECT_EQ(form.chosenRows, (std::vector<int>{0, 2}));
    EXPECT_EQ(form.table->selectedRow(), (IndexPath{0, 2}));

    host.key(Key::Tab);
    ASSERT_EQ(focus(), form.units);
    host.key(Key::Space);
    EXPECT_EQ(form.units->selectedIndex(), 1);
    host.key(Key::Space);
    EXPECT_EQ(form.units->selectedIndex(), 0) << "the last segment goes round to the first";
    EXPECT_EQ(form.unitChanges, 2);
    EXPECT_EQ(form.blanks, 0);
}

// The control that has the focus from the keyboard shows a ring round it; a
// tap takes the focus and its ring away, and a tap on a control gives it none.
TEST_F(KeyFocus, TheFocusedControlShowsARingThatATapTakesAway) {
    const Point ringLeft{form.signIn->frame().x() - 2, form.signIn->frame().midY()};
    const Point ringTop{form.signIn->frame().midX(), form.signIn->frame().y() - 2};
    EXPECT_FALSE(isRing(at(ringLeft)));
    host.key(Key::Tab);
    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_EQ(focus(), form.signIn);
    EXPECT_TRUE(isRing(at(ringLeft))) << "no ring left of the focused button";
    EXPECT_TRUE(isRing(at(ringTop))) << "no ring above the focused button";
    // A field that has the focus shows its caret, not a ring.
    host.key(Key::Tab, true);
    host.key(Key::Tab, true);
    ASSERT_EQ(focus(), form.password);
    EXPECT_FALSE(isRing(at({form.password->frame().x() - 2, form.password->frame().midY()})));
    EXPECT_FALSE(isRing(at(ringLeft)));

    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_TRUE(isRing(at(ringLeft)));
    host.tap({160, 300});  // the blank space below the button
    EXPECT_EQ(form.blanks, 1);
    EXPECT_FALSE(focus());
    EXPECT_FALSE(isRing(at(ringLeft))) << "the ring stayed after a tap";
    host.tap(form.signIn->center());
    EXPECT_EQ(form.signIns, 1);
    EXPECT_FALSE(isRing(at(ringLeft))) << "a tap drew a ring";
    // After a tap, Return presses nothing.
    host.key(Key::Return);
    EXPECT_EQ(form.signIns, 1);
}

namespace {

// A page of the fields and controls given, top to bottom, under a bar button.
std::shared_ptr<ViewController> pageOf(const std::vector<std::shared_ptr<View>>& views) {
    auto page = std::make_shared<ViewController>();
    auto v = page->view();
    v->setBackgroundColor(Color::white());
    v->addSubview(titled(Rect(5, 20, 60, 44), "Back"));
    double y = 100;
    for (const auto& view : views) {
        view->setFrame(Rect(20, y, 280, view->frame().height() > 0 ? view->frame().height() : 30));
        v->addSubview(view);
        y += view->frame().height() + 10;
    }
    return page;
}

std::shared_ptr<TextField> field(const std::string& text = {}) {
    auto f = std::make_shared<TextField>(Rect(0, 0, 280, 30));
    if (!text.empty()) f->setText(text);
    return f;
}

}  // namespace

// A page that opens (pushed, sliding in) gives its first field the keyboard
// once it stands still, when that field is empty and comes before every
// other value on the page; buttons and rows do not count.
TEST(KeyFocusPages, APageWhoseFirstValueIsAnEmptyFieldGivesItTheKeyboardOnceItStands) {
    auto readOnly = std::make_shared<TextView>(Rect(0, 0, 280, 60));
    readOnly->setText("Terms");
    readOnly->setEditable(false);
    auto emptyAfterReadOnly = field();
    auto box = std::make_shared<TextView>(Rect(0, 0, 280, 90));
    auto emptyAfterSwitch = field();
    auto row = std::make_shared<TableView>(Rect(0, 0, 280, 44));
    auto rows = std::make_shared<StaticTableSource>();
    rows->sections.push_back({"", {{std::make_shared<TableViewCell>(), 44}}});
    row->setDataSource(rows);
    row->setDelegate(rows);
    auto emptyAfterRow = field();
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<View>> views;
        std::shared_ptr<View> takes;
    } cases[] = {
        {"an empty field under a bar button", {field(), field()}, nullptr},
        {"a filled field first", {field("tapper"), field()}, nullptr},
        {"a switch before the field", {std::make_shared<Switch>(Rect(0, 0, 51, 31)), emptyAfterSwitch}, nullptr},
        {"an empty text box", {box, field()}, box},
        {"a read-only text before the field", {readOnly, emptyAfterReadOnly}, emptyAfterReadOnly},
        {"a row to choose before the field", {row, emptyAfterRow}, emptyAfterRow},
    };
    cases[0].takes = cases[0].views[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        auto start = std::make_shared<ViewController>();
        auto nav = std::make_shared<NavigationController>(start);
        host.setRoot(nav);
        auto page = pageOf(c.views);
        nav->pushViewController(page, true);
        host.advance(0.01);
        EXPECT_FALSE(host.window().firstResponder()) << "a field took the keyboard while its page slid in";
        host.advance(1);
        EXPECT_EQ(host.window().firstResponder(), c.takes);
        // Back on the page after another one: asked again.
        if (!c.takes) continue;
        host.window().setFirstResponder(nullptr);
        nav->pushViewController(std::make_shared<ViewController>(), false);
        nav->popViewController(false);
        host.pump();
        EXPECT_EQ(host.window().firstResponder(), c.takes) << "the page shown again did not give its field the keyboard";
    }
}

// The page's own choice of field stands; and a finger that goes down after
// the page appeared, while an animation elsewhere holds the choice back,
// keeps the keyboard where it was.
TEST(KeyFocusPages, ThePageOrAFingerComeFirst) {
    TestHost host;
    auto start = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(start);
    host.setRoot(nav);
    auto first = field(), second = field();
    nav->pushViewController(pageOf({first, second}), true);
    host.advance(0.05);
    second->becomeFirstResponder();
    host.advance(1);
    EXPECT_EQ(host.window().firstResponder(), second);

    auto third = field(), fourth = field();
    auto owner = std::make_shared<int>(0);
    host.loop().fade(2, [](double) {}, [](bool) {}, owner);
    nav->pushViewController(pageOf({third, fourth}), true);
    host.advance(1);
    EXPECT_FALSE(host.window().firstResponder()) << "a field took the keyboard while something still moved";
    host.tap({160, 500});
    host.advance(2);
    EXPECT_FALSE(host.window().firstResponder()) << "the first field took the keyboard after a finger went down";
}

namespace {

struct Answered {
    std::vector<int> buttons;
    std::shared_ptr<AlertView> show(std::shared_ptr<AlertView> alert) {
        alert->setHandler([this](int i) { buttons.push_back(i); });
        alert->show();
        return alert;
    }
};

}  // namespace

// On an alert Return presses the default button (the last) and Escape the
// cancel one (the first, the only one of a notice); on a sheet Escape
// presses its last row and Return nothing. Tab goes through the alert's
// buttons alone, and Return presses the one it reached.
TEST_F(KeyFocus, AnAlertTakesReturnAndEscapeAndTabGoesThroughItsButtonsAlone) {
    Answered answered;
    const std::vector<std::string> confirm{"Cancel", "OK"};
    answered.show(std::make_shared<AlertView>("Delete?", "", confirm));
    host.pump();
    host.key(Key::Return);
    answered.show(std::make_shared<AlertView>("Delete?", "", confirm));
    host.pump();
    host.key(Key::Escape);
    answered.show(std::make_shared<AlertView>("No account", "", std::vector<std::string>{"OK"}));
    host.pump();
    host.key(Key::Escape);
    answered.show(std::make_shared<AlertView>("Saved", "", std::vector<std::string>{"OK"}));
    host.pump();
    host.key(Key::Return);
    EXPECT_EQ(answered.buttons, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_FALSE(host.app().topAlert());
    EXPECT_EQ(form.signIns + form.blanks, 0);

    auto sheet = answered.show(std::make_shared<ActionSheet>("", std::vector<std::string>{"Camera", "Photos", "Cancel"}));
    host.pump();
    host.key(Key::Return);
    EXPECT_EQ(host.app().topAlert(), sheet) << "Return answered a sheet, which has no default";
    host.key(Key::Escape);
    EXPECT_EQ(answered.buttons.back(), 2);

    auto alert = answered.show(std::make_shared<AlertView>("Delete?", "", confirm));
    host.pump();
    EXPECT_EQ(host.window().focusOrder(),
              (std::vector<std::shared_ptr<View>>(alert->buttonViews().begin(), alert->buttonViews().end())));
    host.key(Key::Tab);
    EXPECT_EQ(focus(), alert->buttonViews()[0]);
    host.key(Key::Return);
    EXPECT_EQ(answered.buttons.back(), 0) << "Return did not press the button Tab reached";
    EXPECT_EQ(form.signIns, 0);
}

// An alert over the field being edited: Return answers the alert, not the
// field; over a focused button, Return does not press the button again.
TEST_F(KeyFocus, AnAlertOverTheFocusTakesReturn) {
    Answered answered;
    ASSERT_EQ(focus(), form.name);
    answered.show(std::make_shared<AlertView>("No account", "", std::vector<std::string>{"OK"}));
    host.pump();
    EXPECT_FALSE(focus());
    host.key(Key::Return);
    EXPECT_EQ(answered.buttons, std::vector<int>{0});
    EXPECT_EQ(form.name->textOrEmpty(), "");

    host.key(Key::Tab);
    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_EQ(focus(), form.signIn);
    answered.show(std::make_shared<AlertView>("No account", "", std::vector<std::string>{"OK"}));
    host.pump();
    host.key(Key::Return);
    EXPECT_EQ(answered.buttons, (std::vector<int>{0, 0}));
    EXPECT_EQ(form.signIns, 0);
    host.key(Key::Return);
    EXPECT_EQ(form.signIns, 1) << "the focus did not come back to the button after the alert";
}

// Escape closes a menu and chooses nothing.
TEST_F(KeyFocus, EscapeClosesAMenu) {
    int chosen = 0;
    auto menu = std::make_shared<PopupMenu>(std::vector<PopupMenu::Item>{{"Add", Action([&] { ++chosen; })}});
    menu->showFrom(*form.page->view(), form.help->frame());
    host.pump();
    ASSERT_EQ(host.app().topMenu(), menu);
    host.key(Key::Escape);
    EXPECT_FALSE(host.app().topMenu());
    EXPECT_EQ(chosen, 0);
}
