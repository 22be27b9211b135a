/*
 * Drives the UI controls the way a user would and checks what they report back. Most tests build a
 * control, add it to the fixture's root view, and send it taps, typed text, drags or pulls through
 * the TestHost. They then read the control's state and the counters that its actions raised. Time
 * moves only when a test advances the host or its clock, so animations can be caught halfway and
 * at their end. Where looks matter, a control draws into a RecordingCanvas and the recorded texts
 * are measured. The string table, the TZ setting and the appearance log outlive a single test, so
 * the tests that use them set them up first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <ctime>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/PullToRefreshTable.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/StaticTableSource.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabController.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"

using namespace ui;

namespace {

// Gives each test a fresh host with a plain controller as its root. The controller goes to the
// host first and its view is fetched afterwards; controls added to root can then be reached by the
// host's taps. Tests that call host.setRoot again replace vc, and root then no longer stands for
// what is on screen.
struct Controls : ::testing::Test {
    TestHost host;
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    std::shared_ptr<View> root;
    void SetUp() override {
        host.setRoot(vc);
        root = vc->view();
    }
};

// Serves count rows of blank cells. A new cell is made on every request, so a test that holds on
// to a cell relies on the table keeping that same cell.
class Rows : public TableViewDataSource {
public:
    int count = 5;
    int numberOfRows(TableView&, int) override { return count; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath) override { return std::make_shared<TableViewCell>(); }
};

// Global, so entries from an earlier test would still be here; a test that compares the whole list
// has to clear it first.
std::vector<std::string> g_appearance;
// Logs "name+" when the page is about to appear and "name-" once it has gone, so the order of the
// entries shows how a switch of pages is sequenced.
class Page : public ViewController {
public:
    explicit Page(std::string n) : name(std::move(n)) {}
    std::string name;
    void viewWillAppear(bool) override { g_appearance.push_back(name + "+"); }
    void viewDidDisappear(bool) override { g_appearance.push_back(name + "-"); }
};

}  // namespace

TEST_F(Controls, TextFieldTellsUnsetFromEmpty) {
    auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    root->addSubview(field);
    EXPECT_FALSE(field->text().has_value());
    int changes = 0, returns = 0;
    field->addAction(ControlEvent::EditingChanged, Action([&] { ++changes; }));
    field->setOnReturn(Action([&] { ++returns; }));
    // The tap, not a call, must give the field the focus: (50, 20) lies inside its 10..210 by
    // 10..40 frame, and the typing that follows depends on it.
    host.tap({50, 20});
    EXPECT_TRUE(field->isFirstResponder());
    host.type("ab\b\b");
    ASSERT_TRUE(field->text().has_value());
    EXPECT_EQ(*field->text(), "");  // filled, then emptied: set and empty
    host.type("x\n");
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(*field->text(), "x");
    // Four changes fit one for the run "ab", one for each of the two backspaces and one for "x".
    // The newline goes to the return action and adds neither text nor a change.
    EXPECT_EQ(changes, 4);
    // Setting nullopt takes the field back to unset, a state that typing and deleting did not
    // bring back above.
    field->setText(std::nullopt);
    EXPECT_FALSE(field->text().has_value());
}

TEST_F(Controls, TextFieldSecureEntryAndLengthLimitKeepCharactersWhole) {
    auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    root->addSubview(field);
    field->setSecureTextEntry(true);
    // The limit counts characters, not bytes: the two Chinese characters take three bytes each in
    // UTF-8, so the "水温a" kept below is 7 bytes long but 3 characters. The "b" is the fourth
    // character and is dropped.
    field->setMaxLength(3);
    ASSERT_TRUE(field->becomeFirstResponder());
    host.type("水温ab");
    EXPECT_EQ(*field->text(), "水温a");
    // One bullet stands for each character, not for each byte, while text() still returns what was
    // typed.
    EXPECT_EQ(field->displayText(), "\u2022\u2022\u2022");
    host.type("\b");
    EXPECT_EQ(*field->text(), "水温");
    host.render();  // draws bullets and the caret
}

TEST_F(Controls, SwitchSegmentsAndPagesSendValueChanged) {
    auto sw = std::make_shared<Switch>(Rect(10, 10, 51, 31));
    auto seg = std::make_shared<SegmentedControl>(std::vector<std::string>{"Day", "Week", "Month"}, Rect(10, 60, 300, 30));
    auto pages = std::make_shared<PageControl>(Rect(10, 100, 300, 20));
    root->addSubview(sw);
    root->addSubview(seg);
    root->addSubview(pages);
    int changed = 0;
    // All three controls raise the same counter, so the totals below are running sums over the
    // whole test: 1 after the switch, 2 after the segments and 4 after the pages.
    for (Control* c : std::initializer_list<Control*>{sw.get(), seg.get(), pages.get()})
        c->addAction(ControlEvent::ValueChanged, Action([&] { ++changed; }));
    host.tap({30, 25});
    EXPECT_TRUE(sw->isOn());
    sw->setOn(false);  // set by code: no action
    EXPECT_EQ(changed, 1);
    seg->setSelectedIndex(0);
    // The control starts at x 10 and its three segments are 100 wide, so x 260 is 250 inside it
    // and falls on index 2. The index set by code just before did not count as a change.
    host.tap({260, 75});
    EXPECT_EQ(seg->selectedIndex(), 2);
    host.tap({260, 75});  // the same segment again: no change
    EXPECT_EQ(changed, 2);
    pages->setNumberOfPages(3);
    // x 300 is right of the control's middle at 160, and a tap there steps one page forward: 0 to
    // 1, then 1 to 2. The third tap has nowhere to go and sends no action, which leaves the total
    // at 4.
    host.tap({300, 110});
    host.tap({300, 110});
    host.tap({300, 110});  // already at the last page
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(changed, 4);
}

TEST_F(Controls, ProgressClampsAndIgnoresValuesThatAreNotFinite) {
    ProgressView p(Rect(0, 0, 100, 2));
    p.setProgress(1.5);
    EXPECT_EQ(p.progress(), 1.0);
    p.setProgress(0.25);
    // Comparisons with NaN are false, so a clamp built from them may let it through. The setter
    // has to leave the earlier 0.25 in place rather than clamp the value to an end.
    p.setProgress(std::nan(""));
    EXPECT_EQ(p.progress(), 0.25);
}

TEST_F(Controls, ActivityIndicatorTurnsOnTheLoopWhileAnimating) {
    // The indicator starts hidden; starting and stopping the animation also shows and hides it.
    auto spin = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::WhiteLarge);
    root->addSubview(spin);
    EXPECT_TRUE(spin->hidden());
    spin->startAnimating();
    EXPECT_FALSE(spin->hidden());
    host.advance(0.5);
    // Half a second gives 6 steps, which is 12 steps a second.
    EXPECT_EQ(spin->phase(), 6);
    spin->stopAnimating();
    // Another half second passes after the stop, and the phase must stay where it was.
    host.advance(0.5);
    EXPECT_EQ(spin->phase(), 6);
    EXPECT_TRUE(spin->hidden());
}

TEST_F(Controls, TabControllerShowsOnePageAndSwitchesOnATap) {
    g_appearance.clear();
    auto tabs = std::make_shared<TabController>();
    auto a = std::make_shared<Page>("a"), b = std::make_shared<Page>("b");
    tabs->setPages({a, b}, {{"Meters", {}, {}}, {"Diagnosis", {}, {}}});
    host.setRoot(tabs);
    EXPECT_EQ(g_appearance, (std::vector<std::string>{"a+"}));
    // The screen is 568 points high; the page gets what the tab bar leaves.
    EXPECT_EQ(a->view()->frame().height(), 568 - TabController::kBarHeight);
    bool allow = false;
    // shouldSelect can refuse a tap. The lambda reads allow by reference, so changing the variable
    // later changes the answer without setting the callback again.
    tabs->shouldSelect = [&](int) { return allow; };
    // x 240 falls on the second of the two tabs and y 550 in the bar at the foot of the screen.
    // The first tap is refused and leaves index 0; the same tap succeeds once allow is true.
    host.tap({240, 550});
    EXPECT_EQ(tabs->selectedIndex(), 0);
    allow = true;
    host.tap({240, 550});
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The incoming page is told that it will appear before the outgoing one is told that it has
    // gone. The refused tap left no entries.
    EXPECT_EQ(g_appearance, (std::vector<std::string>{"a+", "b+", "a-"}));
    // With two pages, index 5 is out of range; select reports that with false.
    EXPECT_FALSE(tabs->select(5));
}

TEST_F(Controls, SideMenuSlidesAndATapOnTheMainViewClosesIt) {
    auto main = std::make_shared<ViewController>(), menu = std::make_shared<ViewController>();
    auto side = std::make_shared<SideMenuContainer>(main, menu);
    host.setRoot(side);
    side->showMenu(true);
    // After 0.1 seconds the slide is under way, so the main view has left 0; the next half second
    // is enough for it to reach its full offset.
    host.advance(0.1);
    EXPECT_GT(main->view()->frame().x(), 0);
    host.advance(0.5);
    EXPECT_EQ(main->view()->frame().x(), SideMenuContainer::kMenuWidth);
    EXPECT_TRUE(side->menuShown());
    EXPECT_TRUE(menu->isVisible());
    // The tap has to land on the strip of the main view that is still on screen, to the right of
    // the menu, so this point depends on kMenuWidth being less than 300. The menu counts as shown
    // until the closing slide has been given time to run.
    host.tap({300, 300});
    host.advance(0.5);
    EXPECT_FALSE(side->menuShown());
    EXPECT_EQ(main->view()->frame().x(), 0);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(Controls, PullToRefreshAsksOnceAndShowsTheAgeOfTheLastRefresh) {
    // The string table is shared by the whole process. The key for an age in days is left unset
    // here, and the last age check relies on that.
    auto& s = Strings::shared();
    s.set("SearchTableHead_PullNormalTishi", "Pull to refresh");
    s.set("SearchTableHead_PullPullingTishi", "Release to refresh");
    s.set("SearchTableHead_Loading", "Loading");
    s.set("SearchTableHead_LastDateMin", "%d minutes ago");
    s.set("SearchTableHead_LastDateMin1", "a minute ago");
    s.set("SearchTableHead_LastDateHour", "%d hours ago");
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<PullToRefreshTable>(Rect(0, 0, 320, 400));
    table->setDataSource(rows);
    root->addSubview(table);
    // Lets the table load its rows before the header is read and the first pull arrives.
    host.pump();
    int refreshes = 0, more = 0;
    table->setOnRefresh(Action([&] { ++refreshes; }));
    table->setOnLoadMore(Action([&] { ++more; }));
    EXPECT_EQ(table->headerText(), "Pull to refresh");
    // A pull of 40 falls short of the threshold: no refresh is asked for and the table springs
    // back to offset 0.
    host.pull({160, 50}, 40);  // not far enough
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    host.pull({160, 50}, 120);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(table->headerText(), "Loading");
    // While loading, the table rests at a negative offset as large as the threshold, which keeps
    // the header in view above the first row.
    EXPECT_EQ(table->contentOffset().y, -PullToRefreshTable::kThreshold);
    host.pull({160, 50}, 120);  // already loading
    EXPECT_EQ(refreshes, 1);
    // The end of the refresh is stamped with the host's wall time, the same clock that the age is
    // worked out from below.
    table->finishRefreshing(host.clock().wallSeconds());
    host.advance(1);
    EXPECT_EQ(table->contentOffset().y, 0);
    // Ninety seconds or a little more make one whole minute, and that age has its own singular
    // text without a number.
    host.clock().advance(90);
    EXPECT_EQ(table->lastRefreshText(host.clock().wallSeconds()), "a minute ago");
    // Ages are cut down to whole units: 59 seconds are 0 minutes, and 7300 seconds, a little over
    // 2 times 3600, are 2 hours.
    EXPECT_EQ(PullToRefreshTable::ageText(59), "0 minutes ago");
    EXPECT_EQ(PullToRefreshTable::ageText(7300), "2 hours ago");
    EXPECT_EQ(PullToRefreshTable::ageText(3 * 86400 + 5), "SearchTableHead_LastDateDay");  // key missing: the key
    table->setHasMore(true);
    // The finger moves up 250 points, which brings the end of the rows into reach and asks for
    // more once, now that the table has been told there is more.
    host.drag({160, 350}, {160, 100}, 6);
    EXPECT_EQ(more, 1);
    // Empties the shared table so that later tests do not see these texts. A failed EXPECT does
    // not leave the test, so this line is still reached after one.
    Strings::shared().clear();
}

// The expected values are UTC midnights, so the time zone is fixed before the picker is made. TZ
// belongs to the whole process and stays set after the test.
TEST(DatePickerWheels, MonthsKeepTheDayInsideTheMonthAndLimitsHold) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    DatePicker p;
    p.setDate(1706659200);  // 2024-01-31 00:00 UTC
    int changed = 0;
    p.addAction(ControlEvent::ValueChanged, Action([&] { ++changed; }));
    // January 31 plus one month would be February 31, so the day is cut to the last one that
    // February has. The next turn does the same from February 29 to the 28th of 2025.
    p.turn(DatePicker::Wheel::Month, 1);
    EXPECT_EQ(p.date(), 1709164800);  // 2024-02-29, leap year
    p.turn(DatePicker::Wheel::Year, 1);
    EXPECT_EQ(p.date(), 1740700800);  // 2025-02-28
    p.setMaximumDate(1740700800);
    p.turn(DatePicker::Wheel::Year, 1);  // past the maximum: held, no change
    EXPECT_EQ(p.date(), 1740700800);
    p.turn(DatePicker::Wheel::Day, -1);
    EXPECT_EQ(p.date(), 1740614400);  // 2025-02-27
    // The month turn, the first year turn and the day turn count. The turn held at the maximum
    // does not, and neither do the dates set by code.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(p.wheels().size(), 3u);
    p.setMode(DatePicker::Mode::DateAndTime);
    // Date and time together need two more wheels than the three of the date alone.
    EXPECT_EQ(p.wheels().size(), 5u);
}

namespace {
// The texts a picker's wheel shows, top row first ("" for an empty row).
std::vector<std::string> wheelRows(DatePicker& p, int wheel) {
    // The picker is read back from what it draws: each recorded drawText carries its box as x, y,
    // width and height in args[0] to args[3].
    RecordingCanvas rc;
    p.draw(rc);
    const double w = p.bounds().width() / static_cast<double>(p.wheels().size());
    std::vector<std::string> rows(5);
    for (const auto& op : rc.opsNamed("drawText")) {
        // The wheels share the width equally, so a text's left edge divided by the wheel width
        // rounds to its wheel. At 320 points and three wheels, a text starting near 107 belongs to
        // wheel 1.
        if (std::lround(op.args[0] / w) != wheel) continue;
        const double mid = op.args[1] + op.args[3] / 2;
        // Rows are counted from the picker's middle, where the chosen value sits, and shifted by 2
        // so that it becomes index 2. A text centred one row height lower gives 1 + 2 = 3.
        const long row = std::lround((mid - p.bounds().midY()) / DatePicker::kRowHeight) + 2;
        // Texts further than two rows from the middle are left out; rows without a text keep their
        // empty string.
        if (row >= 0 && row < 5) rows[static_cast<size_t>(row)] = op.text;
    }
    return rows;
}
}  // namespace

TEST_F(Controls, DatePickerOffersOnlyTheDatesItTakes) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    auto p = std::make_shared<DatePicker>(Rect(0, 100, 320, 216));
    root->addSubview(p);
    p->setMinimumDate(1781049600);  // 2026-06-10 00:00
    p->setMaximumDate(1784548800);  // 2026-07-20 12:00
    p->setDate(1781481600);         // 2026-06-15
    int changed = 0;
    p->addAction(ControlEvent::ValueChanged, Action([&] { ++changed; }));
    // The picker starts at y 100 and is 216 high, so its middle is at 208. Each wheel is about 107
    // wide, which puts x 50, 160 and 270 on the year, month and day; 36 points up or down reaches
    // the neighbouring row.
    const double mid = 100 + 108, year = 50, month = 160, day = 270;
    // Only 2026 has dates in the range: the year wheel shows no other year,
    // and a tap on its empty rows turns nothing (the date does not jump to a limit).
    EXPECT_EQ(wheelRows(*p, 0), (std::vector<std::string>{"", "", "2026", "", ""}));
    host.tap({year, mid + 36});
    host.tap({year, mid - 36});
    EXPECT_EQ(p->date(), 1781481600);
    EXPECT_EQ(changed, 0);
    // The month wheel offers June and July.
    EXPECT_EQ(wheelRows(*p, 1), (std::vector<std::string>{"", "07", "06", "07", ""}));
    host.tap({month, mid + 36});
    EXPECT_EQ(p->date(), 1784073600);  // 2026-07-15
    // July's days run to the 20th, then round to the 1st.
    EXPECT_EQ(wheelRows(*p, 2), (std::vector<std::string>{"13", "14", "15", "16", "17"}));
    for (int i = 0; i < 5; ++i) host.tap({day, mid + 36});
    // The maximum is noon on the 20th, so midnight of that day is still allowed and five taps from
    // the 15th can reach it.
    EXPECT_EQ(p->date(), 1784505600);  // 2026-07-20 00:00: within the range's last day
    EXPECT_EQ(wheelRows(*p, 2), (std::vector<std::string>{"18", "19", "20", "01", "02"}));
    // Back to June: its days before the 10th are not offered; the 20th is kept.
    host.tap({month, mid - 36});
    EXPECT_EQ(p->date(), 1781913600);  // 2026-06-20
    // One tap to July, five on the days and one back to June make 7; the two taps on empty year
    // rows added nothing.
    EXPECT_EQ(changed, 7);

    // A range over the turn of a year (a booking within 30 days of 15 December):
    // both years are offered, and turning to the next takes its last date.
    p->setMinimumDate(1797328800);  // 2026-12-15 10:00
    p->setMaximumDate(1799920800);  // 2027-01-14 10:00
    // The date is set once both limits stand. Between the two lines above, the new minimum in
    // December lies past the old maximum in July.
    p->setDate(1797328800);
    EXPECT_EQ(wheelRows(*p, 0), (std::vector<std::string>{"", "", "2026", "2027", ""}));
    host.tap({year, mid + 36});
    // One year on from 15 December 2026 would be 15 December 2027, past the limit, so the picker
    // takes the maximum itself, its 10:00 included.
    EXPECT_EQ(p->date(), 1799920800);
    EXPECT_EQ(wheelRows(*p, 0), (std::vector<std::string>{"", "2026", "2027", "", ""}));
    // January is the only month of 2027 in the range, so its wheel has no neighbours to show.
    EXPECT_EQ(wheelRows(*p, 1), (std::vector<std::string>{"", "", "01", "", ""}));
}

TEST(WebPages, TextOfAPageDropsMarkupAndRemoteAddressesAreNotFetched) {
    EXPECT_EQ(WebView::textOfPage("<html><head><title>x</title><style>p{}</style></head><body><h1>Help</h1>"
                                  "<p>Fish &amp; chips&nbsp;&lt;3</p><script>alert(1)</script>ok</body></html>"),
              "Help\nFish & chips <3\nok");
    // A tag that never closes is dropped to the end of the input, and the space before it is
    // trimmed.
    EXPECT_EQ(WebView::textOfPage("<p>unfinished <b"), "unfinished");
    WebView web(Rect(0, 0, 320, 400));
    EXPECT_TRUE(web.loadPage("policy.htm"));
    EXPECT_NE(web.text().find("Privacy policy"), std::string::npos);
    // A name that climbs out of the page folder is refused, although the same file name loads
    // without the "../".
    EXPECT_FALSE(web.loadPage("../policy.htm"));
    web.loadURL("https://example.com/buy");
    EXPECT_EQ(web.text(), "https://example.com/buy");
}

TEST_F(Controls, ActionSheetIsAnsweredLikeAnAlert) {
    auto sheet = std::make_shared<ActionSheet>("Photo", std::vector<std::string>{"Camera", "Album", "Cancel"});
    int chosen = -1;
    // The handler receives the button's index in the list given to the constructor, so -1 can only
    // mean that nobody has answered.
    sheet->setHandler([&](int i) { chosen = i; });
    sheet->show();
    host.render();
    EXPECT_EQ(host.recorder().alerts.back().buttons.size(), 3u);
    // The buttons sit along the bottom; the middle one is "Album".
    host.tap({160, 568 - 8 - 57 - 57 / 2.0});
    // The tap is at y 474.5: from 568 it goes up past an 8-point margin and one 57-point row, then
    // half a row into the next.
    EXPECT_EQ(chosen, 1);
}

TEST_F(Controls, TextViewWrapsAndTakesTypedText) {
    auto tv = std::make_shared<TextView>(Rect(0, 0, 200, 100));
    root->addSubview(tv);
    host.tap({50, 50});
    host.type("line");
    EXPECT_EQ(tv->text(), "line");
    const double one = tv->contentHeight();
    // The text is 50 letters, one space and 349 letters. Breaking at the space alone would give
    // two lines, so more than twice the height of one line shows that the long run is broken
    // inside as well.
    tv->setText(std::string(400, 'w').replace(50, 1, " "));
    EXPECT_GT(tv->contentHeight(), 2 * one);
}

TEST_F(Controls, StaticTableShowsItsOwnCellsAndAContainerFindsItsForm) {
    // A type of its own lets the search by type below tell this controller from a plain
    // ViewController.
    class Form : public ViewController {};
    auto form = std::make_shared<Form>();
    auto source = std::make_shared<StaticTableSource>();
    auto name = std::make_shared<TableViewCell>();
    name->textLabel()->setText("Name");
    auto mail = std::make_shared<TableViewCell>();
    mail->textLabel()->setText("Mail");
    // Each entry pairs a cell with its height; -1 asks for the default, which the row check below
    // shows to be 44.
    source->sections = {{"Account", {{name, 50}, {mail, -1}}}};
    IndexPath tapped{-1, -1};
    source->onSelect = [&](IndexPath ip) { tapped = ip; };
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 300));
    table->setDataSource(source);
    // The same object acts as data source and delegate, since it supplies the cells and also
    // passes a tap on to onSelect.
    table->setDelegate(source);
    form->setView(table);
    auto container = std::make_shared<View>(Rect(0, 64, 320, 300));
    container->addSubview(table);
    root->addSubview(container);
    // The table sits in the view tree through the container, while the form joins the controller
    // tree here. The search from root at the end has to lead from the one to the other.
    vc->addChild(form);
    host.pump();
    // The table hands back the very cell that was put into the source, not a copy.
    EXPECT_EQ(table->cellForRow({0, 0}), name);
    EXPECT_EQ(table->rectForRow({0, 1}), Rect(0, 28 + 50, 320, 44));  // under the 28-point title header
    // Down to the second row it is 64 for the container, 28 for the header and 50 for the first
    // row; 10 more lands inside it.
    host.tap({160, 64 + 28 + 50 + 10});
    EXPECT_EQ(tapped, (IndexPath{0, 1}));
    EXPECT_EQ(root->findEmbeddedController<Form>(), form);
    EXPECT_EQ(root->findEmbeddedController<TabController>(), nullptr);
}

TEST_F(Controls, PagingSettlesOnWholePages) {
    class Pager : public ScrollViewDelegate {
    public:
        // Counts the times the scrolling comes to rest, including drags that end on the page they
        // began on.
        int ends = 0;
        void scrollViewDidEndDecelerating(ScrollView&) override { ++ends; }
    };
    auto pager = std::make_shared<Pager>();
    auto scroll = std::make_shared<ScrollView>(Rect(0, 100, 320, 200));
    // 960 points are three pages of 320, so the view can rest at 0, 320 or 640.
    scroll->setContentSize({960, 200});
    scroll->setPagingEnabled(true);
    scroll->setDelegate(pager);
    root->addSubview(scroll);
    host.drag({300, 200}, {100, 200});  // 200 points: more than half a page
    EXPECT_EQ(scroll->contentOffset().x, 320);
    host.drag({300, 200}, {250, 200});  // a little: back to the same page
    EXPECT_EQ(scroll->contentOffset().x, 320);
    // 300 points on from 320 gives 620, which settles on 640. The next drag starts there and has
    // no page left to go to.
    host.drag({300, 200}, {0, 200});
    host.drag({300, 200}, {0, 200});  // beyond the last page
    EXPECT_EQ(scroll->contentOffset().x, 640);
    // Four drags give four endings, even though two of them did not change the page.
    EXPECT_EQ(pager->ends, 4);
    // The animated move takes time: the offset is still above 0 after 0.1 seconds and has arrived
    // within the next half second.
    scroll->setContentOffset({0, 0}, true);
    host.advance(0.1);
    EXPECT_GT(scroll->contentOffset().x, 0);
    host.advance(0.5);
    EXPECT_EQ(scroll->contentOffset().x, 0);
}

// Six words in a screen-wide control: a long one beside short ones gets the
// room it needs and reads at the control's size; the segments still meet
// edge to edge, and a tap anywhere on a segment's word selects that segment.
TEST_F(Controls, ALongSegmentWordReadsWholeAndEachSegmentAnswersATapOnIt) {
    const std::vector<std::string> words{"Distance", "Time", "Hours", "Use", "Cost", "Habits"};
    auto seg = std::make_shared<SegmentedControl>(words, Rect(8, 70, 304, 29));
    root->addSubview(seg);
    RecordingCanvas rc;
    // The control is drawn in its own coordinates, so the taps below add its origin (8, 70) to the
    // recorded positions.
    seg->draw(rc);
    const auto texts = rc.opsNamed("drawText");
    // The loop reads texts[i] for every word, so a missing text has to end the test here.
    ASSERT_EQ(texts.size(), words.size());
    double left = 8.5;
    // Widths are asked for one point less than the control, 303, which leaves half a point at
    // either end. That is why left starts at 8.5 and should finish at 311.5.
    const std::vector<double> widths = seg->segmentWidths(seg->bounds().width() - 1);
    ASSERT_EQ(widths.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        EXPECT_EQ(texts[i].text, words[i]);
        EXPECT_EQ(texts[i].args[4], 13) << "the word is shrunk";
        TextStyle s;
        s.font = Font::system(13);
        // The box for measuring is large enough that the word is not wrapped or cut, which gives
        // its natural width; half a point is allowed for rounding.
        EXPECT_LE(TextLayout::measure(words[i], {1e7, 1e7}, s).width, texts[i].args[2] + 0.5) << "the word is cut";
        // A tap at the middle of the segment's word selects it.
        host.tap({8 + texts[i].args[0] + texts[i].args[2] / 2, 70 + 15});
        EXPECT_EQ(seg->selectedIndex(), static_cast<int>(i));
        left += widths[i];
    }
    EXPECT_NEAR(left, 8.5 + 303, 0.01) << "the segments fill the control";
    // Words that fit their equal shares keep equal segments.
    auto even = std::make_shared<SegmentedControl>(std::vector<std::string>{"Day", "Week", "Month"}, Rect(0, 0, 300, 30));
    for (double w : even->segmentWidths(300)) EXPECT_DOUBLE_EQ(w, 100);
}

// A sheet's rows are choices alike: every row, the first too, in the same
// bold face; an alert's first button of several stays plain.
TEST_F(Controls, EverySheetRowIsDrawnInOneFace) {
    auto sheet = std::make_shared<ActionSheet>("Share to", std::vector<std::string>{"Sina Weibo", "WeChat", "Cancel"});
    sheet->show();
    host.render();
    auto facesOf = [](const std::shared_ptr<View>& top) {
        std::vector<bool> bold;
        // Walks the view tree depth first and notes the face of each button in drawing order. A
        // std::function is used because the lambda has to call itself by name.
        std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
            if (auto b = std::dynamic_pointer_cast<Button>(v)) bold.push_back(b->font().bold);
            for (const auto& sub : v->subviews()) walk(sub);
        };
        walk(top);
        return bold;
    };
    EXPECT_EQ(facesOf(sheet), (std::vector<bool>{true, true, true}));
    // Answers the sheet with its last button, so that it is out of the way before the alert is
    // shown.
    host.answerAlert(2);
    auto alert = std::make_shared<AlertView>("Delete?", "", std::vector<std::string>{"Cancel", "OK"});
    alert->show();
    host.render();
    EXPECT_EQ(facesOf(alert), (std::vector<bool>{false, true}));
}

// In delete mode a row's content gives up the room of its delete button, so
// nothing of the row is drawn under the button; it takes the room back after.
TEST_F(Controls, ARowsContentMakesRoomForItsDeleteButton) {
    class Editable : public Rows {
    public:
        bool canEditRow(TableView&, IndexPath) override { return true; }
    };
    auto rows = std::make_shared<Editable>();
    // The count is lowered before the table gets its data source, so the table loads two rows from
    // the start.
    rows->count = 2;
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 300));
    root->addSubview(table);
    table->setDataSource(rows);
    host.render();
    // This pointer is used through both changes of mode, so the test also needs the table to keep
    // the cell; a reload would bring new ones from Rows.
    auto cell = table->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->contentView()->frame().width(), 320);
    table->setEditing(true);
    // Drawing again lets the layout for the new mode take effect before the frames are read.
    host.render();
    std::shared_ptr<View> del;
    for (const auto& v : cell->subviews())
        if (auto b = std::dynamic_pointer_cast<Button>(v); b && b->currentTitle() == "Delete") del = b;
    ASSERT_TRUE(del);
    EXPECT_LE(cell->contentView()->frame().maxX(), del->frame().minX());
    table->setEditing(false);
    host.render();
    EXPECT_DOUBLE_EQ(cell->contentView()->frame().width(), 320);
}
