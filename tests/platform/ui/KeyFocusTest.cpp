// The keyboard's conventions, the same on every page: Tab and Shift+Tab
// through a page's fields, buttons, switches and rows in reading order
// (rows and fields out of sight too, scrolled into sight), Return and Space
// pressing what has the focus, a ring round it, the first empty field of a
// page that opens taking the keyboard, Return and Escape on an alert; tabs,
// pagers, menus, sheets, date pickers and side menus by their keys; Return
// sending a form; keys kept while a page slides.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PullToRefreshTable.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/StaticTableSource.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabController.h"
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
    host.key(Key::Tab, ModShift);
    EXPECT_EQ(focus(), form.help);
    EXPECT_FALSE(form.name->isFirstResponder()) << "the field kept the keyboard behind the focus";
    host.key(Key::Tab, ModShift);
    host.key(Key::Tab, ModShift);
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
    host.key(Key::Tab, ModShift);
    host.key(Key::Tab, ModShift);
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

// An alert opens with the ring on its default button (a confirmation's
// last, a notice's only one), whatever had the focus; a sheet has no
// default and opens without one. Once the alert is answered, a button
// that had the ring has it again.
TEST_F(KeyFocus, AnAlertOpensWithTheRingOnItsDefaultButton) {
    Answered answered;
    // A ring drawn along the view's top edge, at its middle (what clips the
    // alert's buttons may draw it just inside the edge).
    auto ringed = [&](const std::shared_ptr<View>& v) {
        const Rect f = v->convertRect(v->bounds(), nullptr);
        for (double dy = -4; dy <= 4; dy += 0.5)
            if (isRing(at({f.midX(), f.y() + dy}))) return true;
        return false;
    };
    host.key(Key::Tab);
    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_EQ(focus(), form.signIn);
    for (const auto& buttons : {std::vector<std::string>{"Cancel", "OK"}, std::vector<std::string>{"OK"}}) {
        SCOPED_TRACE(buttons.size());
        auto alert = answered.show(std::make_shared<AlertView>("Delete?", "", buttons));
        host.pump();
        EXPECT_EQ(focus(), alert->buttonViews().back());
        EXPECT_TRUE(ringed(alert->buttonViews().back())) << "no ring round the default button";
        if (buttons.size() == 2) {
            EXPECT_FALSE(ringed(alert->buttonViews().front()));
        }
        host.key(Key::Return);
        EXPECT_EQ(answered.buttons.back(), static_cast<int>(buttons.size()) - 1);
        EXPECT_EQ(focus(), form.signIn) << "the ring did not come back to the button it was on";
    }
    // Over a field being edited the alert rings its default too.
    host.tap(form.name->convertToWindow({5, 5}));
    host.pump();
    ASSERT_EQ(host.window().firstResponder(), form.name);
    auto notice = answered.show(std::make_shared<AlertView>("No account", "", std::vector<std::string>{"OK"}));
    host.pump();
    EXPECT_TRUE(ringed(notice->buttonViews().back()));
    host.key(Key::Return);
    EXPECT_FALSE(host.app().topAlert());

    auto sheet = answered.show(std::make_shared<ActionSheet>("", std::vector<std::string>{"Camera", "Cancel"}));
    host.pump();
    for (const auto& b : sheet->buttonViews()) EXPECT_FALSE(ringed(b)) << "a sheet has no default to ring";
    host.key(Key::Escape);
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

namespace {

bool isRingBlue(const Color& c) { return c.b > 0.8 && c.r < 0.15 && c.g > 0.3 && c.g < 0.55; }

// The ring's blue drawn within three points above or below a window point.
bool RingNear(TestHost& host, Point p) {
    const Image& img = host.render();
    const double k = img.scale();
    for (double dy = -3; dy <= 3; dy += 0.5) {
        const int x = static_cast<int>(p.x * k), y = static_cast<int>((p.y + dy) * k);
        if (x < 0 || y < 0 || x >= img.pixelWidth() || y >= img.pixelHeight()) continue;
        if (isRingBlue(img.pixel(x, y))) return true;
    }
    return false;
}

// The ring along the top and the bottom of a window rectangle (the part of a
// view that has the focus), two points outside it.
bool RingRound(TestHost& host, const Rect& r) {
    return RingNear(host, {r.midX(), r.minY() - 2}) && RingNear(host, {r.midX(), r.maxY() + 2});
}

Rect inWindow(const View& v, const Rect& r) { return v.convertRect(r, nullptr); }

// Pages of tabs, each with a button and a filled field (which takes no
// keyboard of its own as its page appears).
struct Tabbed {
    std::shared_ptr<TabController> tabs = std::make_shared<TabController>();
    std::vector<std::shared_ptr<Button>> buttons;
    std::vector<std::shared_ptr<TextField>> fields;
    std::vector<int> chosen;  // the tabs the user chose, as didSelect heard them
    int refused = -1;         // a tab shouldSelect refuses
    explicit Tabbed(int n = 4) {
        std::vector<std::shared_ptr<ViewController>> pages;
        std::vector<TabController::Tab> items;
        for (int i = 0; i < n; ++i) {
            auto page = std::make_shared<ViewController>();
            page->view()->setBackgroundColor(Color::white());
            auto b = titled(Rect(20, 40, 120, 40), "Go " + std::to_string(i));
            auto f = std::make_shared<TextField>(Rect(20, 100, 280, 30));
            f->setText(std::string("filled"));
            page->view()->addSubview(b);
            page->view()->addSubview(f);
            buttons.push_back(b);
            fields.push_back(f);
            pages.push_back(page);
            items.push_back({"Tab " + std::to_string(i), {}, {}});
        }
        tabs->setPages(pages, items);
        tabs->shouldSelect = [this](int i) { return i != refused; };
        tabs->didSelect = [this](int i) { chosen.push_back(i); };
    }
    std::shared_ptr<TabBar> bar() const { return std::static_pointer_cast<TabBar>(tabs->tabBar()); }
};

}  // namespace

// The tab bar is one stop of Tab, after the page; its ring starts on the
// selected tab, Left and Right (Home, End) move it round the bar, Return
// and Space select the tab it is on, and a tab the controller refuses stays
// unselected.
TEST(KeyFocusTabs, TheTabBarIsAStopWhoseArrowsMoveItsRingAndWhoseReturnOrSpaceSelects) {
    TestHost host;
    Tabbed t;
    host.setRoot(t.tabs);
    auto bar = t.bar();
    EXPECT_EQ(host.window().focusOrder(), (std::vector<std::shared_ptr<View>>{t.buttons[0], t.fields[0], bar}));
    host.key(Key::Tab);
    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), bar);
    EXPECT_EQ(bar->keyTab(), 0);
    EXPECT_TRUE(RingRound(host, inWindow(*bar, bar->keyFocusRect()))) << "no ring round the first tab";
    struct Step {
        Key key;
        int refused;
        int selected;
        int ring;
    };
    const Step steps[] = {
        {Key::Right, -1, 0, 1}, {Key::Return, -1, 1, 1}, {Key::Right, -1, 1, 2}, {Key::Right, -1, 1, 3},
        {Key::Space, -1, 3, 3}, {Key::Right, -1, 3, 0}, {Key::Left, -1, 3, 3},   {Key::Home, -1, 3, 0},
        {Key::End, -1, 3, 3},   {Key::Left, 2, 3, 2},   {Key::Return, 2, 3, 2},  {Key::Space, 2, 3, 2},
        {Key::Left, 2, 3, 1},   {Key::Return, 2, 1, 1},
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        t.refused = step.refused;
        host.key(step.key);
        EXPECT_EQ(t.tabs->selectedIndex(), step.selected);
        EXPECT_EQ(bar->keyTab(), step.ring);
        EXPECT_EQ(host.window().keyFocus(), bar) << "the focus left the bar";
        EXPECT_TRUE(RingRound(host, inWindow(*bar, bar->tabRect(step.ring).insetBy(3, 3))))
            << "no ring round tab " << step.ring;
    }
    EXPECT_EQ(t.chosen, (std::vector<int>{1, 3, 1}));
    for (const auto& f : t.fields) EXPECT_EQ(f->textOrEmpty(), "filled");
}

// Ctrl+Tab and Ctrl+PageDown go to the next tab, Ctrl+Shift+Tab and
// Ctrl+PageUp to the previous one, round at the ends, from anywhere on the
// page: here from a field being edited, which takes no tab character.
// Under an alert, or with the bar covered by a side menu, they do nothing;
// Escape closes the side menu, and they work again.
TEST(KeyFocusTabs, CtrlTabAndItsKinGoToTheNextAndThePreviousTabFromAnywhereOnThePage) {
    TestHost host;
    Tabbed t;
    auto menuPage = std::make_shared<ViewController>();
    auto settings = titled(Rect(20, 100, 200, 44), "Settings");
    menuPage->view()->addSubview(settings);
    auto side = std::make_shared<SideMenuContainer>(t.tabs, menuPage);
    host.setRoot(side);
    host.tap(t.fields[0]->center());
    ASSERT_TRUE(t.fields[0]->isFirstResponder());
    struct Step {
        Key key;
        unsigned mods;
        int selected;
    };
    const Step steps[] = {
        {Key::Tab, ModCtrl, 1},      {Key::Tab, ModCtrl, 2},      {Key::Tab, ModCtrl | ModShift, 1},
        {Key::PageDown, ModCtrl, 2}, {Key::PageDown, ModCtrl, 3}, {Key::PageDown, ModCtrl, 0},
        {Key::PageUp, ModCtrl, 3},   {Key::Tab, ModCtrl | ModShift, 2},
    };
    for (const Step& step : steps) {
        host.key(step.key, step.mods);
        EXPECT_EQ(t.tabs->selectedIndex(), step.selected);
    }
    EXPECT_EQ(t.chosen, (std::vector<int>{1, 2, 1, 2, 3, 0, 3, 2}));
    EXPECT_EQ(t.fields[0]->textOrEmpty(), "filled") << "Ctrl+Tab was typed into the field";

    auto alert = std::make_shared<AlertView>("Saved", "", std::vector<std::string>{"OK"});
    alert->show();
    host.pump();
    host.key(Key::Tab, ModCtrl);
    EXPECT_EQ(t.tabs->selectedIndex(), 2) << "Ctrl+Tab changed the tab under an alert";
    host.key(Key::Return);
    ASSERT_FALSE(host.app().topAlert());

    side->showMenu(true);
    host.advance(1);
    ASSERT_TRUE(side->menuShown());
    EXPECT_EQ(host.window().focusOrder(), std::vector<std::shared_ptr<View>>{settings})
        << "the page behind the side menu is in the order";
    host.key(Key::Tab, ModCtrl);
    EXPECT_EQ(t.tabs->selectedIndex(), 2) << "Ctrl+Tab changed the tab under the side menu";
    host.key(Key::Escape);
    host.advance(1);
    EXPECT_FALSE(side->menuShown()) << "Escape did not close the side menu";
    host.key(Key::Tab, ModCtrl);
    EXPECT_EQ(t.tabs->selectedIndex(), 3);
}

namespace {
struct PagerHeard : ScrollViewDelegate {
    int ends = 0;
    void scrollViewDidEndDecelerating(ScrollView&) override { ++ends; }
};
}  // namespace

// A pager (a paged scroll view of three pages), page dots and segments, once
// Tab reaches them, show a ring and turn by Left and Right, one page a key,
// stopping at the ends, and tell their owners as a swipe or a tap does.
TEST(KeyFocusPagers, LeftAndRightTurnThePagerThePageDotsOrTheSegmentsThatHaveTheFocus) {
    for (const char* what : {"a pager", "page dots", "segments"}) {
        SCOPED_TRACE(what);
        TestHost host;
        auto page = std::make_shared<ViewController>();
        page->view()->setBackgroundColor(Color::white());
        std::shared_ptr<View> control;
        std::function<int()> value;
        int told = 0;
        auto heard = std::make_shared<PagerHeard>();
        const std::string kind = what;
        if (kind == "a pager") {
            auto pager = std::make_shared<ScrollView>(Rect(0, 100, 320, 300));
            pager->setPagingEnabled(true);
            pager->setContentSize({960, 300});
            for (int i = 0; i < 3; ++i) {
                auto board = std::make_shared<View>(Rect(320.0 * i, 0, 320, 300));
                board->setBackgroundColor(Color::gray(0.9 - 0.1 * i));
                pager->addSubview(board);
            }
            pager->setDelegate(heard);
            value = [pager] { return static_cast<int>(pager->contentOffset().x / 320); };
            control = pager;
        } else if (kind == "page dots") {
            auto dots = std::make_shared<PageControl>(Rect(0, 420, 320, 20));
            dots->setNumberOfPages(3);
            dots->addAction(ControlEvent::ValueChanged, Action([&] { ++told; }));
            value = [dots] { return dots->currentPage(); };
            control = dots;
        } else {
            auto segments =
                std::make_shared<SegmentedControl>(std::vector<std::string>{"Day", "Week", "Month"}, Rect(20, 460, 280, 30));
            segments->setSelectedIndex(0);
            segments->addAction(ControlEvent::ValueChanged, Action([&] { ++told; }));
            value = [segments] { return segments->selectedIndex(); };
            control = segments;
        }
        page->view()->addSubview(control);
        host.setRoot(page);
        host.key(Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), control);
        EXPECT_TRUE(RingRound(host, inWindow(*control, control->bounds()))) << "no ring round it";
        const std::pair<Key, int> steps[] = {{Key::Right, 1}, {Key::Right, 2}, {Key::Right, 2},
                                             {Key::Left, 1},  {Key::Up, 1},    {Key::Left, 0}};
        for (const auto& [key, expected] : steps) {
            host.key(key);
            EXPECT_EQ(value(), expected);
        }
        EXPECT_EQ(told + heard->ends, 4) << "each turn tells the owner once, and a key at the end nothing";
        EXPECT_EQ(host.window().keyFocus(), control);
    }
}

// A menu opened by a key has its first item focused, with a ring; Down,
// Tab, Up and Shift+Tab move through the items, round at the ends, Home and
// End to the first and the last; Return or Space choose the item, Escape
// closes the menu choosing nothing. Opened by a tap, no item has the
// focus until an arrow gives it one.
TEST_F(KeyFocus, AMenuOpenedByAKeyHasItsFirstItemFocusedAndItsKeysMoveChooseAndClose) {
    std::vector<int> chosen;
    std::shared_ptr<PopupMenu> menu;
    form.help->addAction(ControlEvent::TouchUpInside, Action([&] {
                             std::vector<PopupMenu::Item> items;
                             for (int i = 0; i < 3; ++i)
                                 items.push_back({"Item " + std::to_string(i), Action([&, i] { chosen.push_back(i); })});
                             menu = std::make_shared<PopupMenu>(items);
                             menu->showFrom(*form.page->view(), form.help->frame());
                         }));
    ASSERT_EQ(focus(), form.name);
    host.key(Key::Tab, ModShift);
    ASSERT_EQ(focus(), form.help);
    host.key(Key::Return);
    ASSERT_TRUE(menu && host.app().topMenu() == menu);
    EXPECT_EQ(menu->keyItem(), 0) << "the menu opened by a key has no item focused";
    EXPECT_TRUE(RingRound(host, menu->keyFocusRect())) << "no ring round the first item";
    const std::pair<std::pair<Key, unsigned>, int> steps[] = {
        {{Key::Down, ModNone}, 1}, {{Key::Tab, ModNone}, 2}, {{Key::Tab, ModNone}, 0}, {{Key::Tab, ModShift}, 2},
        {{Key::Up, ModNone}, 1},   {{Key::Home, ModNone}, 0}, {{Key::End, ModNone}, 2}, {{Key::Up, ModNone}, 1},
    };
    for (const auto& [key, item] : steps) {
        host.key(key.first, key.second);
        EXPECT_EQ(menu->keyItem(), item);
        EXPECT_TRUE(RingRound(host, menu->keyFocusRect())) << "no ring round item " << item;
    }
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(form.name->textOrEmpty(), "") << "a key over the menu reached the page";
    host.key(Key::Return);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_FALSE(host.app().topMenu());

    host.key(Key::Return);  // the focus is back on the menu's button
    ASSERT_TRUE(host.app().topMenu());
    host.type(" ");
    EXPECT_EQ(chosen, (std::vector<int>{1, 0})) << "Space did not choose the first item";
    host.key(Key::Return);
    ASSERT_TRUE(host.app().topMenu());
    host.key(Key::Escape);
    EXPECT_FALSE(host.app().topMenu());
    EXPECT_EQ(chosen.size(), 2u);

    host.tap(form.help->center());
    ASSERT_TRUE(host.app().topMenu());
    EXPECT_EQ(menu->keyItem(), -1) << "a menu opened by a tap has an item focused";
    host.key(Key::Return);
    EXPECT_TRUE(host.app().topMenu()) << "Return with no item focused chose one";
    host.key(Key::Down);
    host.key(Key::Return);
    EXPECT_EQ(chosen, (std::vector<int>{1, 0, 0}));
}

// An action sheet opened by a key has its first row focused; Down and Up
// move through its rows and Return presses the focused one. Opened by a
// tap, none is focused and Escape presses its cancel row.
TEST_F(KeyFocus, AnActionSheetOpenedByAKeyHasItsFirstRowFocused) {
    Answered answered;
    std::shared_ptr<AlertView> sheet;
    form.help->addAction(ControlEvent::TouchUpInside, Action([&] {
                             sheet = answered.show(std::make_shared<ActionSheet>(
                                 "", std::vector<std::string>{"Camera", "Photos", "Cancel"}));
                         }));
    host.key(Key::Tab, ModShift);
    ASSERT_EQ(focus(), form.help);
    host.key(Key::Return);
    ASSERT_TRUE(sheet && host.app().topAlert() == sheet);
    EXPECT_EQ(focus(), sheet->buttonViews()[0]) << "the sheet opened by a key has no row focused";
    EXPECT_TRUE(RingRound(host, inWindow(*sheet->buttonViews()[0], sheet->buttonViews()[0]->bounds())));
    host.key(Key::Down);
    EXPECT_EQ(focus(), sheet->buttonViews()[1]);
    host.key(Key::Down);
    host.key(Key::Up);
    host.key(Key::Return);
    EXPECT_EQ(answered.buttons, std::vector<int>{1});

    host.tap(form.help->center());
    ASSERT_TRUE(host.app().topAlert());
    EXPECT_FALSE(focus()) << "a sheet opened by a tap has a row focused";
    host.key(Key::Escape);
    EXPECT_EQ(answered.buttons, (std::vector<int>{1, 2}));
}

namespace {

// A page with a button above a long table and one below it: 40 rows of 44
// points in a table 352 points high, the rows to choose but for row 11
// (nothing in it), and rows 5 and 17 (not to choose, each with a switch).
struct LongList {
    std::shared_ptr<ViewController> page = std::make_shared<ViewController>();
    std::shared_ptr<Button> top = titled(Rect(20, 20, 120, 40), "Top");
    std::shared_ptr<Button> below = titled(Rect(20, 440, 120, 40), "Below");
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 70, 320, 352));
    std::shared_ptr<StaticTableSource> rows = std::make_shared<StaticTableSource>();
    std::vector<int> chosen;
    std::map<int, std::shared_ptr<Switch>> switches;
    LongList() {
        auto v = page->view();
        v->setBackgroundColor(Color::white());
        v->addSubview(below);
        v->addSubview(table);
        v->addSubview(top);
        StaticTableSource::Section section;
        for (int i = 0; i < 40; ++i) {
            auto cell = std::make_shared<TableViewCell>();
            cell->textLabel()->setText("Row " + std::to_string(i));
            if (i == 5 || i == 11 || i == 17) cell->setSelectionColor(std::nullopt);
            if (i == 5 || i == 17) {
                switches[i] = std::make_shared<Switch>(Rect(250, 6, 51, 31));
                cell->contentView()->addSubview(switches[i]);
            }
            section.rows.push_back({cell, 44});
        }
        rows->sections.push_back(section);
        rows->onSelect = [this](IndexPath ip) { chosen.push_back(ip.row); };
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    std::shared_ptr<View> stop(int row) const {
        if (switches.count(row)) return switches.at(row);
        return rows->sections[0].rows[static_cast<size_t>(row)].cell;
    }
    // The stops Tab goes through, top to bottom.
    std::vector<std::shared_ptr<View>> order() const {
        std::vector<std::shared_ptr<View>> out{top};
        for (int i = 0; i < 40; ++i)
            if (i != 11) out.push_back(stop(i));
        out.push_back(below);
        return out;
    }
};

// The view lies wholly within what its table shows.
::testing::AssertionResult InSight(const View& v, const TableView& table) {
    const Rect r = v.convertRect(v.bounds(), nullptr), shown = table.convertRect(table.bounds(), nullptr);
    if (r.minY() >= shown.minY() - 0.5 && r.maxY() <= shown.maxY() + 0.5) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at y " << r.minY() << " to " << r.maxY() << ", the table shows " << shown.minY()
                                         << " to " << shown.maxY();
}

}  // namespace

// Every row of a long table is a stop of Tab, though only the rows in sight
// are laid out: Tab goes down them all (a row that holds nothing passed
// by, a switch in a row that is not chosen taken), each scrolled into sight
// with its ring, then on to the button below the table; Shift+Tab comes
// back up, round from the top to the end of the table; Return chooses a
// row out of the first sight. After the table was scrolled by the wheel,
// Tab from the top reaches the first rows again.
TEST(KeyFocusRows, TabGoesThroughEveryRowOfALongTableScrollingEachIntoSightWithItsRing) {
    TestHost host;
    LongList list;
    host.setRoot(list.page);
    const auto order = list.order();
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE("stop " + std::to_string(i));
        host.key(Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), order[i]);
        if (order[i] == list.top || order[i] == list.below) continue;
        EXPECT_TRUE(InSight(*order[i], *list.table));
        const Rect r = inWindow(*order[i], order[i]->bounds());
        EXPECT_TRUE(RingNear(host, {r.midX(), r.maxY() + 2})) << "no ring below the row";
    }
    host.key(Key::Tab);
    EXPECT_EQ(host.window().keyFocus(), list.top) << "Tab after the last did not go round to the first";
    host.key(Key::Tab, ModShift);
    EXPECT_EQ(host.window().keyFocus(), list.below);
    host.key(Key::Tab, ModShift);
    EXPECT_EQ(host.window().keyFocus(), list.stop(39));
    EXPECT_TRUE(InSight(*list.stop(39), *list.table));
    host.key(Key::Tab, ModShift);
    host.key(Key::Return);
    EXPECT_EQ(list.chosen, std::vector<int>{38});
    for (int i = 0; i < 21; ++i) host.key(Key::Tab, ModShift);
    EXPECT_EQ(host.window().keyFocus(), list.stop(17)) << "Shift+Tab did not come back up the rows";
    host.key(Key::Space);
    EXPECT_TRUE(list.switches[17]->isOn());

    // Scrolled by the wheel to the middle, the focus taken by a tap: Tab
    // from the top reaches the first row, scrolled back into sight.
    host.wheel(list.table->center(), 2);
    ASSERT_GT(list.table->contentOffset().y, 200);
    host.tap({250, 500});
    ASSERT_FALSE(host.window().keyFocus());
    host.key(Key::Tab);
    EXPECT_EQ(host.window().keyFocus(), list.top);
    host.key(Key::Tab);
    EXPECT_EQ(host.window().keyFocus(), list.stop(0));
    EXPECT_EQ(list.table->contentOffset().y, 0);
}

// A form of fifteen fields in a scroll view twice as tall as the window:
// Tab and Return (no field has a return of its own) take each field in
// turn, scrolled into sight, and what is typed goes into it.
TEST(KeyFocusRows, FieldsBelowTheFoldTakeTheKeyboardInTurnScrolledIntoSight) {
    TestHost host;
    auto page = std::make_shared<ViewController>();
    auto scroll = std::make_shared<ScrollView>(Rect(0, 64, 320, 504));
    scroll->setContentSize({320, 1200});
    page->view()->addSubview(scroll);
    std::vector<std::shared_ptr<TextField>> fields;
    for (int i = 0; i < 15; ++i) {
        fields.push_back(std::make_shared<TextField>(Rect(20, 20 + 75.0 * i, 280, 30)));
        scroll->addSubview(fields.back());
    }
    host.setRoot(page);
    ASSERT_TRUE(fields[0]->isFirstResponder());
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("field " + std::to_string(i));
        ASSERT_TRUE(fields[static_cast<size_t>(i)]->isFirstResponder());
        const Rect r = inWindow(*fields[static_cast<size_t>(i)], fields[static_cast<size_t>(i)]->bounds());
        EXPECT_GE(r.minY(), 64);
        EXPECT_LE(r.maxY(), 568);
        host.type("f" + std::to_string(i));
        if (i % 2) host.key(Key::Tab);
        else host.key(Key::Return);
    }
    for (int i = 0; i < 15; ++i) EXPECT_EQ(fields[static_cast<size_t>(i)]->textOrEmpty(), "f" + std::to_string(i));
}

// A list's load-more footer is a stop after its last row: Tab shows it
// below the rows, with its ring, and Return asks for more rows once (a
// second Return while they load asks nothing); the focus gone from it, the
// rows settle back at their end.
TEST(KeyFocusRows, ALoadMoreFooterIsAStopShownBelowTheRowsWhoseReturnAsksForMore) {
    TestHost host;
    auto page = std::make_shared<ViewController>();
    auto list = std::make_shared<PullToRefreshTable>(Rect(0, 64, 320, 440));
    auto rows = std::make_shared<StaticTableSource>();
    StaticTableSource::Section section;
    for (int i = 0; i < 20; ++i) {
        auto cell = std::make_shared<TableViewCell>();
        cell->textLabel()->setText("Report " + std::to_string(i));
        section.rows.push_back({cell, 44});
    }
    rows->sections.push_back(section);
    list->setDataSource(rows);
    list->setDelegate(rows);
    int asked = 0;
    list->setOnLoadMore(Action([&] { ++asked; }));
    list->setHasMore(true);
    page->view()->addSubview(list);
    auto below = titled(Rect(20, 515, 120, 40), "New");
    page->view()->addSubview(below);
    host.setRoot(page);
    host.key(Key::Tab, ModShift);
    ASSERT_EQ(host.window().keyFocus(), below);
    host.key(Key::Tab, ModShift);
    ASSERT_EQ(host.window().keyFocus(), list->footer()) << "Shift+Tab from the button below did not reach the footer";
    const Rect f = inWindow(*list->footer(), list->footer()->bounds());
    EXPECT_LE(f.maxY(), 64 + 440 + 0.5) << "the footer is not shown";
    EXPECT_TRUE(RingNear(host, {f.midX(), f.minY() - 2})) << "no ring over the footer";
    host.key(Key::Return);
    host.key(Key::Return);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list->footerState(), PullToRefreshTable::State::Loading);
    // On to the button below: the rows settle at their end again.
    host.key(Key::Tab);
    EXPECT_EQ(host.window().keyFocus(), below);
    EXPECT_EQ(list->contentOffset().y, list->maxOffset().y) << "the rows stayed past their end";
    host.key(Key::Tab);
    EXPECT_EQ(host.window().keyFocus(), rows->sections[0].rows[0].cell) << "Tab after the last did not go round";
    EXPECT_EQ(list->contentOffset().y, 0);
}

namespace {
// A local date and back.
long long localDate(int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}
std::string ymd(long long t) {
    std::tm tm{};
    const std::time_t tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}
}  // namespace

// A date picker is a stop of Tab with a ring on one column: Left and Right
// move the ring, Up and Down turn that column one row; the mouse wheel
// turns the column under the pointer a row a notch.
TEST(KeyFocusDatePicker, UpDownAndTheWheelTurnItsColumnsLeftAndRightMoveBetweenThem) {
    TestHost host;
    auto page = std::make_shared<ViewController>();
    page->view()->setBackgroundColor(Color::white());
    auto picker = std::make_shared<DatePicker>(Rect(0, 100, 320, 216));
    picker->setDate(localDate(2024, 3, 15));
    int changes = 0;
    picker->addAction(ControlEvent::ValueChanged, Action([&] { ++changes; }));
    page->view()->addSubview(picker);
    host.setRoot(page);
    host.key(Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), picker);
    EXPECT_TRUE(RingRound(host, inWindow(*picker, picker->keyFocusRect()))) << "no ring round the year";
    const std::pair<Key, const char*> steps[] = {
        {Key::Down, "2025-03-15"}, {Key::Right, "2025-03-15"}, {Key::Up, "2025-02-15"}, {Key::Right, "2025-02-15"},
        {Key::Down, "2025-02-16"}, {Key::Right, "2025-02-16"}, {Key::Left, "2025-02-16"}, {Key::Left, "2025-02-16"},
        {Key::Left, "2025-02-16"}, {Key::Up, "2024-02-16"},
    };
    const int wheelAfter[] = {0, 1, 1, 2, 2, 2, 1, 0, 0, 0};
    for (size_t i = 0; i < std::size(steps); ++i) {
        host.key(steps[i].first);
        EXPECT_EQ(ymd(picker->date()), steps[i].second) << "after step " << i;
        EXPECT_EQ(picker->keyWheel(), wheelAfter[i]) << "after step " << i;
    }
    EXPECT_TRUE(RingRound(host, inWindow(*picker, picker->keyFocusRect()))) << "no ring round the year again";
    const double column = 320.0 / 3;
    host.wheel({column * 1.5, 208}, 1);
    EXPECT_EQ(ymd(picker->date()), "2024-03-16") << "a notch down did not turn the month on";
    host.wheel({column * 2.5, 208}, -2);
    EXPECT_EQ(ymd(picker->date()), "2024-03-14") << "two notches up did not turn the day back";
    EXPECT_EQ(changes, 6);
}

// Reading order goes by lines: views whose middles lie within each other's
// height read as one line, left to right, though one stands a little
// higher (the side menu's "Change" before the link icon right of it); a
// tall box does not pull the views beside it into its line.
TEST(KeyFocusOrder, ViewsWhoseMiddlesLieWithinEachOthersHeightReadAsOneLineLeftToRight) {
    struct Case {
        const char* what;
        std::vector<Rect> frames;  // buttons, added in this order
        std::vector<int> order;    // the reading order, as indexes into frames
    };
    const Case cases[] = {
        {"an icon higher than the button left of it", {Rect(204, 110, 44, 44), Rect(130, 130, 64, 28)}, {1, 0}},
        {"a row below, though further left", {Rect(200, 100, 100, 30), Rect(20, 140, 100, 30)}, {0, 1}},
        {"two buttons stacked beside a tall one", {Rect(200, 150, 100, 40), Rect(200, 100, 100, 40), Rect(20, 100, 150, 90)},
         {2, 1, 0}},
        {"a small button within a tall one's height reads after it",
         {Rect(200, 110, 60, 20), Rect(20, 100, 150, 200)},
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        auto page = std::make_shared<ViewController>();
        std::vector<std::shared_ptr<View>> buttons;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            buttons.push_back(titled(c.frames[i], "B" + std::to_string(i)));
            page->view()->addSubview(buttons.back());
        }
        host.setRoot(page);
        std::vector<std::shared_ptr<View>> expected;
        for (int i : c.order) expected.push_back(buttons[static_cast<size_t>(i)]);
        EXPECT_EQ(host.window().focusOrder(), expected);
    }
}

namespace {

// A sign-in form: the fields given, top to bottom, and a main button below
// them; each case says what Return does where.
struct Form {
    std::shared_ptr<ViewController> page = std::make_shared<ViewController>();
    std::vector<std::shared_ptr<View>> fields;
    std::shared_ptr<Button> main = titled(Rect(20, 400, 280, 44), "Sign in");
    std::shared_ptr<Button> other = titled(Rect(20, 460, 280, 44), "Register");
    int mains = 0, others = 0;
    explicit Form(std::vector<std::shared_ptr<View>> views) : fields(std::move(views)) {
        auto v = page->view();
        v->setBackgroundColor(Color::white());
        double y = 100;
        for (const auto& f : fields) {
            f->setFrame(Rect(20, y, 280, f->frame().height() > 0 ? f->frame().height() : 30));
            v->addSubview(f);
            y += f->frame().height() + 10;
        }
        v->addSubview(main);
        v->addSubview(other);
        main->setReturnDefault(true);
        main->addAction(ControlEvent::TouchUpInside, Action([this] { ++mains; }));
        other->addAction(ControlEvent::TouchUpInside, Action([this] { ++others; }));
    }
};

}  // namespace

// Return in a field is the field's own first (the form's next field, or the
// end of its edit, or whatever the form does with it keeping the field);
// when the field has none, or its own ended the edit, the next field takes
// the keyboard, and after the last field the page's main button is
// pressed. In a text box Return is a new line. Without a main button, or
// with one that is disabled, or when the field's own return asked
// something, nothing is pressed.
TEST(KeyFocusForms, ReturnInTheLastFieldPressesTheMainButtonAndInTheOthersGoesOn) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<View>> fields;
        std::function<void(Form&)> wire;
        size_t typeIn;          // the field Return is typed in
        int editingAfter;       // the field editing after it (-1: none)
        int mains;              // presses of the main button
        std::string textAfter;  // what the field holds after "x\n"
    };
    auto f = [] { return std::make_shared<TextField>(Rect(0, 0, 280, 30)); };
    auto box = [] { return std::make_shared<TextView>(Rect(0, 0, 280, 90)); };
    auto endsEdit = [](Form& form, size_t i) {
        auto field = std::static_pointer_cast<TextField>(form.fields[i]);
        std::weak_ptr<TextField> weak = field;
        field->setOnReturn(Action([weak] {
            if (auto s = weak.lock()) s->resignFirstResponder();
        }));
    };
    const Case cases[] = {
        {"the first of two fields goes on to the second", {f(), f()}, nullptr, 0, 1, 0, "x"},
        {"the last presses the main button", {f(), f()}, nullptr, 1, 1, 1, "x"},
        {"the form's own chain ends the edit in the last", {f(), f()}, [&](Form& form) { endsEdit(form, 1); }, 1, -1, 1,
         "x"},
        {"a field whose own return ends the edit, with a field after it", {f(), f()},
         [&](Form& form) { endsEdit(form, 0); }, 0, 1, 0, "x"},
        {"the form's own next field", {f(), f(), f()},
         [](Form& form) {
             std::weak_ptr<View> third = form.fields[2];
             std::static_pointer_cast<TextField>(form.fields[0])->setOnReturn(Action([third] {
                 if (auto t = third.lock()) t->becomeFirstResponder();
             }));
         },
         0, 2, 0, "x"},
        {"a field whose own return keeps it editing: the form took Return", {f(), f()},
         [](Form& form) { std::static_pointer_cast<TextField>(form.fields[0])->setOnReturn(Action([] {})); }, 0, 0, 0,
         "x"},
        {"a text box keeps Return as a new line", {f(), box()}, nullptr, 1, 1, 0, "x\n"},
        {"the field before a text box goes on into it", {f(), box()}, nullptr, 0, 1, 0, "x"},
        {"no main button", {f(), f()}, [](Form& form) { form.main->setReturnDefault(false); }, 1, 1, 0, "x"},
        {"a disabled main button", {f(), f()}, [](Form& form) { form.main->setEnabled(false); }, 1, 1, 0, "x"},
        {"the field's own return asks something", {f(), f()},
         [](Form& form) {
             std::static_pointer_cast<TextField>(form.fields[1])->setOnReturn(Action([] {
                 std::make_shared<AlertView>("Too short", "", std::vector<std::string>{"OK"})->show();
             }));
         },
         1, 1, 0, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        Form form(c.fields);
        if (c.wire) c.wire(form);
        host.setRoot(form.page);
        form.fields[c.typeIn]->becomeFirstResponder();
        host.type("x\n");
        const auto editing = host.window().firstResponder();
        EXPECT_EQ(editing, c.editingAfter < 0 ? nullptr : form.fields[static_cast<size_t>(c.editingAfter)]);
        EXPECT_EQ(form.mains, c.mains);
        EXPECT_EQ(form.others, 0);
        auto* field = dynamic_cast<TextField*>(form.fields[c.typeIn].get());
        auto* text = dynamic_cast<TextView*>(form.fields[c.typeIn].get());
        EXPECT_EQ(field ? field->textOrEmpty() : text->text(), c.textAfter);
    }
}

// Keys and text typed while a page slides in (0.3 s) are kept and worked
// in order once it stands: the first letters go to its first field, a Tab
// to the next one. A Return that opens a page keeps what is typed after it
// for that page.
TEST(KeyFocusPages, KeysTypedWhileAPageSlidesInAreKeptAndWorkedOnceItStands) {
    TestHost host;
    auto start = std::make_shared<ViewController>();
    auto open = titled(Rect(20, 100, 280, 44), "Open");
    start->view()->addSubview(open);
    auto nav = std::make_shared<NavigationController>(start);
    host.setRoot(nav);
    std::vector<std::shared_ptr<TextField>> fields;
    open->addAction(ControlEvent::TouchUpInside, Action([&] {
                        fields = {std::make_shared<TextField>(Rect(0, 0, 280, 30)),
                                  std::make_shared<TextField>(Rect(0, 0, 280, 30))};
                        nav->pushViewController(pageOf({fields[0], fields[1]}), true);
                    }));
    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), open);
    host.type("\nLi");
    ASSERT_EQ(fields.size(), 2u) << "Return did not open the page";
    host.advance(0.1);
    host.type(" Wei\tpw");
    host.key(Key::Left);
    host.type("x");
    EXPECT_EQ(fields[0]->textOrEmpty(), "") << "a key reached the page while it slid";
    EXPECT_FALSE(host.window().firstResponder());
    host.advance(1);
    EXPECT_EQ(fields[0]->textOrEmpty(), "Li Wei") << "the letters typed while the page slid were lost";
    EXPECT_EQ(fields[1]->textOrEmpty(), "pxw");
    EXPECT_TRUE(fields[1]->isFirstResponder());
    // Typed after the page stands, at once.
    host.type("!");
    EXPECT_EQ(fields[1]->textOrEmpty(), "px!w");
}

namespace {
// A list whose rows are ticked by a choice, which reloads the list (its
// cells made anew), as the item pickers do; a row may open a page.
struct TickList : TableViewDataSource, TableViewDelegate {
    std::vector<bool> ticked = std::vector<bool>(5, false);
    std::function<void(int)> opened;
    int numberOfRows(TableView&, int) override { return static_cast<int>(ticked.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>();
        cell->setSelectionColor(std::nullopt);
        cell->textLabel()->setText("Item " + std::to_string(ip.row));
        cell->setAccessory(ticked[static_cast<size_t>(ip.row)] ? CellAccessory::Checkmark : CellAccessory::None);
        return cell;
    }
    void didSelectRow(TableView& table, IndexPath ip) override {
        if (opened && ip.row == 4) return opened(ip.row);
        ticked[static_cast<size_t>(ip.row)] = !ticked[static_cast<size_t>(ip.row)];
        table.reloadData();
    }
    bool rowIsChoice(TableView&, IndexPath) override { return true; }
};
}  // namespace

// The focus on a row stays on that row when a choice reloads the list, and
// comes back to the row that opened a page when Back returns to it, before
// the page's empty field may take the keyboard; a click forgets it.
TEST(KeyFocusRows, TheFocusComesBackToTheRowItLeftFrom) {
    TestHost host;
    auto start = std::make_shared<ViewController>();
    auto name = std::make_shared<TextField>(Rect(20, 80, 280, 30));
    auto table = std::make_shared<TableView>(Rect(0, 120, 320, 300));
    auto list = std::make_shared<TickList>();
    table->setDataSource(list);
    table->setDelegate(list);
    start->view()->addSubview(name);
    start->view()->addSubview(table);
    auto nav = std::make_shared<NavigationController>(start);
    host.setRoot(nav);
    list->opened = [&](int) { nav->pushViewController(std::make_shared<ViewController>(), true); };
    ASSERT_TRUE(name->isFirstResponder());
    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), table->cellForRow({0, 1}));
    host.key(Key::Return);
    EXPECT_TRUE(list->ticked[1]);
    EXPECT_EQ(host.window().keyFocus(), table->cellForRow({0, 1})) << "the reloaded list lost the focus";
    host.key(Key::Tab);
    host.type(" ");
    EXPECT_TRUE(list->ticked[2]) << "Tab did not go on from the row ticked";

    host.key(Key::Tab);
    host.key(Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), table->cellForRow({0, 4}));
    host.key(Key::Return);
    host.advance(1);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    nav->popViewController(true);
    host.advance(1);
    EXPECT_EQ(host.window().keyFocus(), table->cellForRow({0, 4})) << "Back did not bring the focus to the row";
    EXPECT_FALSE(name->isFirstResponder()) << "the empty field took the keyboard from the row";

    host.key(Key::Return);
    host.advance(1);
    host.tap({160, 300});
    nav->popViewController(true);
    host.advance(1);
    EXPECT_FALSE(host.window().keyFocus() && host.window().keyFocus() != name) << "a click did not forget the focus";
}

// A row whose Return shows a sheet over the page (a day picker with its
// buttons, kept on the page and hidden when done) has the focus back once
// the sheet goes, by OK or by Cancel, so that Tab goes on from that row;
// meanwhile the keys go on in the sheet from its first button.
TEST(KeyFocusRows, TheFocusComesBackToTheRowWhoseSheetClosed) {
    TestHost host;
    auto page = std::make_shared<ViewController>();
    auto table = std::make_shared<TableView>(Rect(0, 60, 320, 300));
    auto list = std::make_shared<TickList>();
    table->setDataSource(list);
    table->setDelegate(list);
    page->view()->addSubview(table);
    auto sheet = std::make_shared<View>(Rect(0, 0, 320, 568));
    sheet->setBackgroundColor(Color::gray(0.5));
    auto ok = titled(Rect(170, 400, 130, 44), "OK");
    auto cancel = titled(Rect(20, 400, 130, 44), "Cancel");
    sheet->addSubview(ok);
    sheet->addSubview(cancel);
    sheet->setHidden(true);
    page->view()->addSubview(sheet);
    ok->addAction(ControlEvent::TouchUpInside, Action([&] { sheet->setHidden(true); }));
    cancel->addAction(ControlEvent::TouchUpInside, Action([&] { sheet->setHidden(true); }));
    list->opened = [&](int) { sheet->setHidden(false); };
    host.setRoot(page);
    for (const bool byOk : {true, false}) {
        SCOPED_TRACE(byOk ? "OK" : "Cancel");
        for (int i = 0; i < 8 && host.window().keyFocus() != table->cellForRow({0, 4}); ++i) host.key(Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), table->cellForRow({0, 4}));
        host.key(Key::Return);
        host.advance(0.5);
        ASSERT_FALSE(sheet->hidden());
        ASSERT_EQ(host.window().keyFocus(), cancel) << "the sheet's first button is not focused";
        if (byOk) host.key(Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), byOk ? ok : cancel);
        host.key(Key::Return);
        host.advance(0.5);
        ASSERT_TRUE(sheet->hidden());
        EXPECT_EQ(host.window().keyFocus(), table->cellForRow({0, 4})) << "the focus did not come back to the row";
        host.key(Key::Tab, ModShift);
        EXPECT_EQ(host.window().keyFocus(), table->cellForRow({0, 3})) << "Shift+Tab did not go on from the row";
    }
}

// A field that a key gives the keyboard to (Tab, Shift+Tab, Return, or the
// form's own return worked by Return) has its text selected, so that what
// is typed replaces it; a click puts a caret instead.
TEST(KeyFocusForms, AFieldAKeyMovesToHasItsTextSelectedAndTypingReplacesIt) {
    TestHost host;
    auto a = field("10"), b = field("20"), c = field("30");
    std::weak_ptr<View> weakC = c;
    a->setOnReturn(Action([weakC] {
        if (auto t = weakC.lock()) t->becomeFirstResponder();
    }));
    host.setRoot(pageOf({a, b, c}));
    host.tap(a->center());
    ASSERT_TRUE(a->isFirstResponder());
    EXPECT_FALSE(a->editor().hasSelection()) << "a click selected the text";
    host.key(Key::Tab);
    ASSERT_TRUE(b->isFirstResponder());
    EXPECT_EQ(b->editor().selected(b->textOrEmpty()), "20");
    host.type("5");
    EXPECT_EQ(b->textOrEmpty(), "5");
    host.key(Key::Tab, ModShift);
    host.type("7\n");
    EXPECT_EQ(a->textOrEmpty(), "7");
    ASSERT_TRUE(c->isFirstResponder()) << "the form's own return did not move on";
    host.type("60");
    EXPECT_EQ(c->textOrEmpty(), "60");
}

namespace {
// A text box that shows its "Done" button only while it is edited.
struct RemarkBox : TextView {
    std::shared_ptr<Button> done;
    using TextView::TextView;
    void didBecomeFirstResponder() override {
        TextView::didBecomeFirstResponder();
        done->setHidden(false);
    }
    void didResignFirstResponder() override {
        TextView::didResignFirstResponder();
        done->setHidden(true);
    }
};
}  // namespace

// A text box with a "Done" button that shows only while the box is edited:
// Shift+Tab out of the box ends the edit, the button goes, and the focus
// goes on past it to the row before, not into nothing.
TEST(KeyFocusForms, ShiftTabOutOfATextBoxGoesPastAButtonShownOnlyWhileItIsEdited) {
    TestHost host;
    auto box = std::make_shared<RemarkBox>(Rect(0, 0, 280, 90));
    box->setText("Oil change");
    box->done = titled(Rect(250, 105, 60, 26), "Done");
    box->done->setHidden(true);
    auto day = titled(Rect(0, 0, 280, 30), "Day");
    auto page = pageOf({day, box});
    page->view()->addSubview(box->done);
    host.setRoot(page);
    box->becomeFirstResponder();
    ASSERT_FALSE(box->done->hidden());
    host.key(Key::Tab, ModShift);
    EXPECT_FALSE(box->isFirstResponder());
    EXPECT_EQ(host.window().keyFocus(), day) << "Shift+Tab went to the button that left with the edit";
}

// A page of long text and no control the keys go to: Down and Up scroll it
// as a notch of the wheel, Page Down and Page Up a page less a row, End and
// Home to its ends; a key at an end does nothing. A list the side menu
// covers takes none of them.
TEST(KeyFocusRows, TheArrowAndPageKeysScrollALongPageNothingElseTakes) {
    TestHost host;
    auto page = std::make_shared<ViewController>();
    auto scroll = std::make_shared<ScrollView>(Rect(0, 64, 320, 504));
    scroll->setContentSize({320, 3000});
    auto text = std::make_shared<Label>(Rect(10, 0, 300, 3000), "A long help text");
    scroll->addSubview(text);
    page->view()->addSubview(scroll);
    auto side = std::make_shared<SideMenuContainer>(page, std::make_shared<ViewController>());
    host.setRoot(side);
    const double end = 3000 - 504, pageStep = 504 - 44;
    const std::pair<Key, double> steps[] = {
        {Key::Down, 132},          {Key::Down, 264},   {Key::Up, 132},  {Key::PageDown, 132 + pageStep},
        {Key::PageUp, 132},        {Key::End, end},    {Key::Down, end}, {Key::PageUp, end - pageStep},
        {Key::Home, 0},            {Key::Up, 0},
    };
    for (const auto& [key, y] : steps) {
        host.key(key);
        EXPECT_EQ(scroll->contentOffset().y, y);
    }
    side->showMenu(false);
    host.pump();
    host.key(Key::End);
    EXPECT_EQ(scroll->contentOffset().y, 0) << "a key scrolled the page under the side menu";
}

// An alert a key raised hands the focus back once it closes, however it is
// answered: to the form's last field whose Return asked "Still missing"
// (the form ended the field's edit first, as the app's forms do), which
// edits again so that what is typed goes into it and Tab goes on from it;
// or to the button whose Return raised it, though Tab went into the alert.
// A click on the alert's button is the mouse taking over: nothing comes back.
TEST(KeyFocusForms, AnAlertAKeyRaisedHandsTheFocusBackOnceItCloses) {
    struct Case {
        const char* what;
        bool fromButton;  // Return on the focused "Register", else in the last field
        std::vector<Key> answer;
        bool byClick;
    };
    const Case cases[] = {
        {"the last field, OK by Return", false, {Key::Return}, false},
        {"the last field, OK by Escape", false, {Key::Escape}, false},
        {"the last field, Tab to OK and Space", false, {Key::Tab, Key::Space}, false},
        {"the button, Tab to OK and Return", true, {Key::Tab, Key::Return}, false},
        {"the last field, OK clicked", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        auto f = [] { return std::make_shared<TextField>(Rect(0, 0, 280, 30)); };
        Form form({f(), f()});
        auto name = std::static_pointer_cast<TextField>(form.fields[0]);
        auto confirm = std::static_pointer_cast<TextField>(form.fields[1]);
        auto missing = [&] {
            for (const auto& field : form.fields) field->resignFirstResponder();
            std::make_shared<AlertView>("Still missing: name", "", std::vector<std::string>{"OK"})->show();
        };
        form.main->addAction(ControlEvent::TouchUpInside, Action(missing));
        form.other->addAction(ControlEvent::TouchUpInside, Action(missing));
        host.setRoot(form.page);
        std::shared_ptr<View> raiser = confirm;
        if (c.fromButton) {
            for (int i = 0; i < 6 && host.window().keyFocus() != form.other; ++i) host.key(Key::Tab);
            ASSERT_EQ(host.window().keyFocus(), form.other);
            host.key(Key::Return);
            raiser = form.other;
        } else {
            confirm->becomeFirstResponder();
            host.type("pw\n");
        }
        auto alert = host.app().topAlert();
        ASSERT_TRUE(alert) << "no alert";
        ASSERT_FALSE(host.window().firstResponder()) << "the form kept its field edited";
        if (c.byClick) {
            host.tap(alert->buttonViews()[0]->convertToWindow(alert->buttonViews()[0]->bounds().center()));
        }
        for (Key k : c.answer) host.key(k);
        ASSERT_FALSE(host.app().topAlert()) << "the alert stayed";
        host.advance(0.5);
        if (c.byClick) {
            EXPECT_FALSE(host.window().keyFocus()) << "the focus came back after a click";
            continue;
        }
        EXPECT_EQ(host.window().keyFocus(), raiser) << "the focus did not come back to what raised the alert";
        if (!c.fromButton) {
            EXPECT_TRUE(confirm->isFirstResponder()) << "the field is not edited again";
            host.type("3");
            EXPECT_EQ(confirm->textOrEmpty(), "pw3") << "a typed key went nowhere";
        }
        host.key(Key::Tab);
        EXPECT_EQ(host.window().keyFocus(), c.fromButton ? name : std::static_pointer_cast<View>(form.main))
            << "Tab did not go on from it";
    }
}

// A date picker's columns are stops of Tab one after the other, each with
// its ring: Tab from the one before reaches the year, then the month and
// the day, then the button after it; Shift+Tab comes back in on the day.
TEST(KeyFocusDatePicker, TabAndShiftTabGoThroughItsColumnsOneByOne) {
    TestHost host;
    auto page = std::make_shared<ViewController>();
    page->view()->setBackgroundColor(Color::white());
    auto before = titled(Rect(20, 40, 130, 44), "Before");
    auto picker = std::make_shared<DatePicker>(Rect(0, 100, 320, 216));
    picker->setDate(localDate(2024, 3, 15));
    auto after = titled(Rect(20, 330, 130, 44), "After");
    page->view()->addSubview(before);
    page->view()->addSubview(picker);
    page->view()->addSubview(after);
    host.setRoot(page);
    struct Step {
        Key key;
        unsigned mods;
        std::shared_ptr<View> focus;
        int wheel;  // the picker's column with the ring
    };
    const Step steps[] = {
        {Key::Tab, ModNone, before, -1},  {Key::Tab, ModNone, picker, 0},  {Key::Tab, ModNone, picker, 1},
        {Key::Tab, ModNone, picker, 2},   {Key::Tab, ModNone, after, -1},  {Key::Tab, ModShift, picker, 2},
        {Key::Tab, ModShift, picker, 1},  {Key::Left, ModNone, picker, 0}, {Key::Tab, ModShift, before, -1},
        {Key::Tab, ModShift, after, -1},  {Key::Tab, ModNone, before, -1}, {Key::Tab, ModNone, picker, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        host.key(steps[i].key, steps[i].mods);
        ASSERT_EQ(host.window().keyFocus(), steps[i].focus);
        if (steps[i].wheel < 0) continue;
        EXPECT_EQ(picker->keyWheel(), steps[i].wheel);
        EXPECT_TRUE(RingRound(host, inWindow(*picker, picker->keyFocusRect()))) << "no ring round the column";
    }
    EXPECT_EQ(ymd(picker->date()), "2024-03-15") << "Tab turned a column";
}

// A side menu opened by a key has its first stop focused once it stands;
// Down and Up move through its stops as Tab and Shift+Tab do, round at the
// ends, Return presses the one focused, and Escape closes the menu with the
// focus back on the button that opened it. Opened by a tap, nothing is
// focused, and Down goes to its first stop, Up to its last.
TEST(KeyFocusSideMenu, ASideMenuAKeyOpenedHasItsFirstStopFocusedAndItsArrowsMove) {
    TestHost host;
    auto main = std::make_shared<ViewController>();
    auto menuButton = titled(Rect(5, 20, 60, 44), "Menu");
    main->view()->addSubview(menuButton);
    auto menuPage = std::make_shared<ViewController>();
    auto account = titled(Rect(20, 60, 200, 30), "Sign in");
    menuPage->view()->addSubview(account);
    auto table = std::make_shared<TableView>(Rect(0, 120, SideMenuContainer::kMenuWidth, 300));
    auto rows = std::make_shared<StaticTableSource>();
    StaticTableSource::Section section;
    for (const char* title : {"Vehicles", "Settings", "Help"}) {
        auto cell = std::make_shared<TableViewCell>();
        cell->textLabel()->setText(title);
        section.rows.push_back({cell, 44});
    }
    rows->sections.push_back(section);
    std::vector<int> chosen;
    rows->onSelect = [&](IndexPath ip) { chosen.push_back(ip.row); };
    table->setDataSource(rows);
    table->setDelegate(rows);
    menuPage->view()->addSubview(table);
    auto side = std::make_shared<SideMenuContainer>(main, menuPage);
    std::weak_ptr<SideMenuContainer> weakSide = side;
    menuButton->addAction(ControlEvent::TouchUpInside, Action([weakSide] {
                              if (auto s = weakSide.lock()) s->showMenu(true);
                          }));
    host.setRoot(side);
    auto row = [&](int i) -> std::shared_ptr<View> { return table->cellForRow({0, i}); };

    host.key(Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), menuButton);
    host.key(Key::Return);
    host.advance(1);
    ASSERT_TRUE(side->menuShown());
    EXPECT_EQ(host.window().keyFocus(), account) << "the menu a key opened has nothing focused";
    EXPECT_TRUE(RingRound(host, inWindow(*account, account->bounds()))) << "no ring on its first stop";
    const std::pair<Key, std::shared_ptr<View>> steps[] = {
        {Key::Down, row(0)}, {Key::Down, row(1)}, {Key::Down, row(2)}, {Key::Down, account},
        {Key::Up, row(2)},   {Key::Up, row(1)},   {Key::Tab, row(2)},  {Key::Up, row(1)},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        host.key(steps[i].first);
        EXPECT_EQ(host.window().keyFocus(), steps[i].second) << "after step " << i;
    }
    host.key(Key::Return);
    EXPECT_EQ(chosen, std::vector<int>{1}) << "Return did not choose the focused row";
    host.key(Key::Escape);
    host.advance(1);
    EXPECT_FALSE(side->menuShown()) << "Escape did not close the menu";
    EXPECT_EQ(host.window().keyFocus(), menuButton) << "the focus did not come back to the menu button";

    host.tap(menuButton->center());
    host.advance(1);
    ASSERT_TRUE(side->menuShown());
    EXPECT_FALSE(host.window().keyFocus()) << "a tap's menu has something focused";
    host.key(Key::Up);
    EXPECT_EQ(host.window().keyFocus(), row(2)) << "Up did not go to the last stop";
    host.key(Key::Escape);
    host.advance(1);
    host.tap(menuButton->center());
    host.advance(1);
    host.key(Key::Down);
    EXPECT_EQ(host.window().keyFocus(), account) << "Down did not go to the first stop";
}

// A sheet a row's Return shows over the page (a day panel kept hidden on
// the page) has its first stop focused, a date picker's first column; the
// sheet's OK by keys gives the focus back to the row.
TEST(KeyFocusRows, ASheetARowsReturnShowsHasItsFirstStopFocused) {
    TestHost host;
    auto page = std::make_shared<ViewController>();
    auto table = std::make_shared<TableView>(Rect(0, 60, 320, 300));
    auto list = std::make_shared<TickList>();
    table->setDataSource(list);
    table->setDelegate(list);
    page->view()->addSubview(table);
    auto sheet = std::make_shared<View>(Rect(0, 0, 320, 568));
    sheet->setBackgroundColor(Color::black(0.5));
    auto picker = std::make_shared<DatePicker>(Rect(10, 196, 300, 175));
    picker->setDate(localDate(2024, 3, 15));
    auto cancel = titled(Rect(10, 372, 140, 40), "Cancel");
    auto ok = titled(Rect(170, 372, 140, 40), "OK");
    for (const auto& v : std::vector<std::shared_ptr<View>>{picker, cancel, ok}) sheet->addSubview(v);
    sheet->setHidden(true);
    page->view()->addSubview(sheet);
    std::string taken;
    ok->addAction(ControlEvent::TouchUpInside, Action([&] {
                      taken = ymd(picker->date());
                      sheet->setHidden(true);
                  }));
    cancel->addAction(ControlEvent::TouchUpInside, Action([&] { sheet->setHidden(true); }));
    list->opened = [&](int) { sheet->setHidden(false); };
    host.setRoot(page);
    for (int i = 0; i < 8 && host.window().keyFocus() != table->cellForRow({0, 4}); ++i) host.key(Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), table->cellForRow({0, 4}));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        host.key(Key::Return);
        ASSERT_FALSE(sheet->hidden());
        EXPECT_EQ(host.window().keyFocus(), picker) << "the sheet a key showed has nothing focused";
        EXPECT_EQ(picker->keyWheel(), 0) << "the ring is not on the first column";
        host.key(Key::Tab);
        host.key(Key::Tab);
        host.key(Key::Down);  // the day on by one
        host.key(Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), cancel);
        host.key(Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), ok);
        host.key(Key::Return);
        host.advance(0.5);
        ASSERT_TRUE(sheet->hidden());
        EXPECT_EQ(host.window().keyFocus(), table->cellForRow({0, 4})) << "the focus did not come back to the row";
    }
    EXPECT_EQ(taken, "2024-03-17");
}

// Focusing the load-more footer scrolls the rows no further than shows it:
// not at all while the rows leave it room at the list's foot (an empty
// list's note, a single row stay where they are), else to the rows' end
// and the footer under it.
TEST(KeyFocusRows, TheLoadMoreFooterShowsScrollingTheRowsNoFurtherThanItNeeds) {
    constexpr double kList = 440, kRow = 44;
    for (const int n : {0, 1, 8, 9, 20}) {
        SCOPED_TRACE(std::to_string(n) + " rows");
        TestHost host;
        auto page = std::make_shared<ViewController>();
        auto list = std::make_shared<PullToRefreshTable>(Rect(0, 64, 320, kList));
        auto rows = std::make_shared<StaticTableSource>();
        rows->sections.push_back({});
        for (int i = 0; i < n; ++i) {
            auto cell = std::make_shared<TableViewCell>();
            cell->textLabel()->setText("Booking " + std::to_string(i));
            rows->sections[0].rows.push_back({cell, kRow});
        }
        list->setDataSource(rows);
        list->setDelegate(rows);
        list->setHasMore(true);
        page->view()->addSubview(list);
        auto below = titled(Rect(20, 515, 120, 40), "New");
        page->view()->addSubview(below);
        host.setRoot(page);
        host.key(Key::Tab, ModShift);
        host.key(Key::Tab, ModShift);
        ASSERT_EQ(host.window().keyFocus(), list->footer());
        const double expected = std::max(0.0, n * kRow + PullToRefreshTable::kThreshold - kList);
        EXPECT_EQ(list->contentOffset().y, expected) << "the rows scrolled further than the footer needs";
        const Rect f = inWindow(*list->footer(), list->footer()->bounds());
        EXPECT_GE(f.minY(), 64 + n * kRow - list->contentOffset().y - 0.5) << "the footer lies over the rows";
        EXPECT_LE(f.maxY(), 64 + kList + 0.5) << "the footer is not in sight";
        EXPECT_TRUE(RingNear(host, {f.midX(), f.minY() - 2})) << "no ring over the footer";
        host.key(Key::Tab);
        EXPECT_EQ(host.window().keyFocus(), below);
        EXPECT_EQ(list->contentOffset().y, list->maxOffset().y) << "the rows stayed past their end";
        EXPECT_GE(inWindow(*list->footer(), list->footer()->bounds()).minY(), 64 + kList - 0.5)
            << "the footer stayed in sight without the focus";
    }
}
