// The mode unit's report: the summary and result boxes, the download, and
// result trees that come from outside.
#include <cmath>
#include <optional>

#include "DiagFixture.h"
#include "platform/ui/ImageView.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/diagnosis/KSDiagModeUnitReportSpanLineView.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"

namespace {

// 2014-06-01 14:05:30 UTC.
constexpr double kBegin = 1401631530;

// What one label looked like when it was read: a copy of its values, so that text, place, colour
// and size can be compared without holding the view.
struct Line {
    std::string text;
    ui::Rect frame;
    ui::Color color;
    double size;
};

// Opens the report page and reads the drawn result back from the scroll view's direct subviews:
// labels are text lines, views with a border are boxes. The tests fill the fake's result tree
// first and then call openReport().
struct ModeUnitReport : DiagScreens {
    // Pins the zone for the life of the fixture. The report prints its begin time as a local time,
    // so the expected 14:05:30 would otherwise depend on the machine.
    facadetest::ScopedTimeZone utc{"UTC"};
    std::shared_ptr<KSDiagModeUnitReportViewController> report;

    void SetUp() override {
        DiagScreens::SetUp();
        fake.reportInfo->beginTime = kBegin;
    }
    // The ids must be in place before show(), which makes the page load its report. Calling this
    // again in the same test replaces the report member, so lines(), boxes() and find() then read
    // the newest page.
    void openReport() {
        report = open<KSDiagModeUnitReportViewController>("KSDiagModeUnitReportViewController");
        report->vehicleUuid = diagId(7);
        report->unitUuid = diagId(100);
        report->reportUuid = diagId(55);
        show(report);
    }
    std::vector<Line> lines() const {
        std::vector<Line> out;
        for (auto& v : report->contentScrollView->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v))
                out.push_back({l->text(), l->frame(), l->style().color, l->style().font.size});
        return out;
    }
    // A border is what tells a box from other subviews. The order is that of drawing: the
    // summary's box comes first, then one for each top-level item, so three items give four boxes.
    std::vector<std::shared_ptr<ui::View>> boxes() const {
        std::vector<std::shared_ptr<ui::View>> out;
        for (auto& v : report->contentScrollView->subviews())
            if (v->borderWidth() > 0) out.push_back(v);
        return out;
    }
    // Compares the whole text, so an added sign or a leading space makes a line a different one;
    // several tests depend on that. Of equal lines the first drawn is returned, and nothing when
    // there is none.
    std::optional<Line> find(const std::string& text) const {
        for (auto& l : lines())
            if (l.text == text) return l;
        return std::nullopt;
    }
};

const ui::Color kBlueGrey = ui::Color::rgb255(84, 120, 157);
const ui::Color kGreen = ui::Color::rgb255(27, 155, 14);
const ui::Color kRed = ui::Color::rgb255(249, 3, 43);

}  // namespace

// Its share's message names the check it reports, and an untitled check as
// the lists call it.
TEST_F(ModeUnitReport, ItsShareNamesTheCheckItReports) {
    ui::Strings::shared().set("KSDiagShareModeReportFormat", "Share: report of check \"%@\"");
    ui::Strings::shared().set("KSDiagNoTitleUnit", "Untitled check");
    // The empty title is the second case: the share must then use the text of the untitled key and
    // not leave an empty pair of quotes.
    for (const std::string title : {"Morning check", ""}) {
        SCOPED_TRACE(title);
        const _DEZUVUuid_t unit = fake.addUnit(title, "", 1);
        openReport();
        // Replaces the id openReport() put in, after the page is already up. The share has to name
        // this unit.
        report->unitUuid = unit;
        ASSERT_TRUE(report->barView());
        EXPECT_EQ(ShareByTaps(host, *report->barView()->rightBtn()),
                  "Share: report of check \"" + (title.empty() ? std::string("Untitled check") : title) + "\"");
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

TEST_F(ModeUnitReport, PassedReportWithItsLevels) {
    ui::Strings::shared().set("DiagModeReportStateNormal", "%d items in order");
    ui::Strings::shared().set("KSDiagReportLevel2ItemTh1", "1. ");
    ui::Strings::shared().set("KSDiagReportItemOkSign", " (ok)");
    ui::Strings::shared().set("KSDiagReportItemPre0", "-");
    ui::Strings::shared().set("KSDiagReportItemPre1", ">");
    // The first argument is the parent's id and 0 is the top. This makes a single chain of 1, 11
    // and 111: Engine is the box title, Coolant stands at level 1 and Sensor at level 2.
    fake.addResult(0, 1, true, "Engine");
    fake.addResult(1, 11, true, "Coolant", "90 C");
    fake.addResult(11, 111, true, "Sensor", "ok");
    openReport();
    EXPECT_EQ(fake.relOpens, 1);
    EXPECT_EQ(fake.relEnds, 1) << "closed right after building";
    EXPECT_EQ(fake.openedReport, diagId(55));
    EXPECT_FALSE(report->contentStageView->hidden());
    EXPECT_TRUE(report->waitStageView->hidden());

    const double w = report->contentScrollView->bounds().width();
    auto b = boxes();
    ASSERT_EQ(b.size(), 2u);
    // A margin of 5 on each side, which is why the width is the scroll view's less 10.
    EXPECT_EQ(b[0]->frame().origin, ui::Point(5, 5));
    EXPECT_EQ(b[0]->frame().width(), w - 10);
    EXPECT_DOUBLE_EQ(b[0]->borderWidth(), 1.4);
    EXPECT_EQ(b[0]->borderColor(), ui::Color::rgb255(75, 193, 210));
    EXPECT_DOUBLE_EQ(b[0]->cornerRadius(), 5);
    EXPECT_DOUBLE_EQ(b[1]->borderWidth(), 1.0);

    const std::optional<Line> time = find("2014-06-01 14:05:30");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->frame.origin, ui::Point(10, 10));
    EXPECT_EQ(time->color, ui::Color::black());
    EXPECT_EQ(time->size, 18);
    const std::optional<Line> state = find("1 items in order");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->color, kGreen);
    // The time line starts at y 10, so its height plus 12 is 2 points below its bottom edge,
    // rounded down to a whole point.
    EXPECT_EQ(state->frame.y(), std::floor(time->frame.height() + 12));
    const std::optional<Line> hint = find("DiagModeReportTishiNormal");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->color, kGreen);
    // The box starts at y 5. A height equal to the hint's bottom coordinate therefore leaves 5
    // points free below the hint.
    EXPECT_DOUBLE_EQ(b[0]->frame().height(), hint->frame.maxY()) << "the summary box reaches the hint's bottom";

    // The stamp of a passed report, inside the summary box, over no text.
    std::shared_ptr<ui::ImageView> stamp;
    for (auto& v : report->contentScrollView->subviews())
        if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v)) stamp = iv;
    ASSERT_TRUE(stamp);
    // The intersection equals the stamp's own frame only when no part of the stamp sticks out of
    // the box.
    EXPECT_EQ(b[0]->frame().intersection(stamp->frame()), stamp->frame());
    for (const Line& l : lines()) EXPECT_FALSE(l.frame.intersects(stamp->frame())) << l.text;

    // Levels: 18 for the box title, 16 for level 1, 14 for level 2.
    const std::optional<Line> title = find("1. Engine (ok)");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->size, 18);
    EXPECT_EQ(title->color, kBlueGrey);
    const std::optional<Line> coolant = find("Coolant");
    ASSERT_TRUE(coolant);
    EXPECT_EQ(coolant->size, 16);
    EXPECT_EQ(coolant->color, kBlueGrey);
    // Found without a leading space, so it is a line of its own below the title, drawn in the size
    // of the next level, 14 instead of 16.
    const std::optional<Line> value = find("90 C");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->size, 14) << "a level-1 value goes on a second line";
    EXPECT_EQ(value->color, kGreen);
    EXPECT_GT(value->frame.y(), coolant->frame.y());
    const std::optional<Line> sensor = find("Sensor");
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->size, 14);
    EXPECT_EQ(sensor->color, ui::Color::black());
    // The space is part of the value's own label. That label can therefore start exactly at the
    // right edge of the title, on the same y.
    const std::optional<Line> short_ = find(" ok");
    ASSERT_TRUE(short_) << "a short level-2 value follows its title after one space";
    EXPECT_EQ(short_->frame.y(), sensor->frame.y());
    EXPECT_EQ(short_->frame.x(), sensor->frame.maxX());

    // The separator under the box title.
    bool dashed = false;
    for (auto& v : report->contentScrollView->subviews())
        if (auto line = std::dynamic_pointer_cast<KSDiagModeUnitReportSpanLineView>(v)) {
            dashed = true;
            EXPECT_DOUBLE_EQ(line->frame().height(), 1.4);
            EXPECT_EQ(line->tag(), 100);
            // Two points below the title, rounded down, then 10 more. A title ending at 100.6
            // gives floor(102.6) + 10 = 112.
            EXPECT_EQ(line->frame().y(), std::floor(title->frame.maxY() + 2) + 10);
        }
    // The checks inside the loop are skipped when no separator exists, so this one makes sure that
    // at least one was found.
    EXPECT_TRUE(dashed);
    // The content ends 5 below the last line: at the last box's bottom, up to
    // the fraction the box's integer frame drops.
    const double end = report->contentScrollView->contentSize().height;
    EXPECT_GE(end, b[1]->frame().maxY());
    EXPECT_LT(end, b[1]->frame().maxY() + 1);
}

TEST_F(ModeUnitReport, TheStampCoversNoLongSummary) {
    // Far longer than the state line of the previous test, so the text reaches for the space where
    // the stamp would go.
    ui::Strings::shared().set("DiagModeReportStateNormal", "Items checked: %d, all passed and nothing more to say");
    fake.addResult(0, 1, true, "System status");
    openReport();
    std::shared_ptr<ui::ImageView> stamp;
    for (auto& v : report->contentScrollView->subviews())
        if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v)) stamp = iv;
    // The stamp must still be there: leaving it out would satisfy the overlap check below without
    // solving anything.
    ASSERT_TRUE(stamp);
    for (const Line& l : lines()) EXPECT_FALSE(l.frame.intersects(stamp->frame())) << l.text;
}

TEST_F(ModeUnitReport, FailedReport) {
    ui::Strings::shared().set("DiagModeReportStateError", "%d items, %d failed");
    ui::Strings::shared().set("KSDiagReportItemStatUnOkSign", "FAILED");
    // The verdict is held in two places, the fake's own flag and the report info. Both are changed
    // so that they agree.
    fake.reportOk = false;
    fake.reportInfo->isOK = false;
    fake.addResult(0, 1, true, "Engine");
    fake.addResult(0, 2, false, "Codes");
    fake.addResult(0, 3, false, "Brakes");
    openReport();
    // A failed report adds two spaces and the failure sign to the time line. A passed one shows
    // the bare time.
    EXPECT_TRUE(find("2014-06-01 14:05:30  FAILED"));
    // Three items at the top with nothing under them count one each, and two of them were added as
    // failed.
    const std::optional<Line> state = find("3 items, 2 failed");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->color, kRed);
    const std::optional<Line> hint = find("DiagModeReportTishiError");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->color, kRed);
    for (auto& v : report->contentScrollView->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(v)) << "no stamp";
    ASSERT_EQ(boxes().size(), 4u);
    // A top-level item without children: its box ends 5 below the separator.
    std::vector<std::shared_ptr<KSDiagModeUnitReportSpanLineView>> seps;
    for (auto& v : report->contentScrollView->subviews())
        if (auto line = std::dynamic_pointer_cast<KSDiagModeUnitReportSpanLineView>(v)) seps.push_back(line);
    ASSERT_EQ(seps.size(), 3u);
    // The summary box has no separator, so separator 0 belongs to box 1. The box ends 5 points
    // below the separator's floored bottom edge, and the next box follows after a gap of 5,
    // rounded down again.
    EXPECT_DOUBLE_EQ(boxes()[1]->frame().maxY(), std::floor(seps[0]->frame().maxY()) + 5);
    EXPECT_DOUBLE_EQ(boxes()[2]->frame().y(), std::floor(boxes()[1]->frame().maxY() + 5));
}

// The summary counts what was checked the way the check's picker counts what
// was chosen: each value of the system status on its own (Engine speed and
// Vehicle speed are two), every other item once, whatever lines it holds
// (stored codes with their codes are one); faults and values not answered
// are counted in the same units. A value the car does not offer was never
// checked: it is counted apart, and never among what passed.
TEST_F(ModeUnitReport, ItemsCheckedAreCountedAsThePickerCountsThem) {
    ui::Strings::shared().set("DiagModeReportStateNormal", "%d items in order");
    ui::Strings::shared().set("DiagModeReportStateError", "%d items, %d failed");
    ui::Strings::shared().set("DiagModeReportStateNoAnswer", "%d items, no faults, %d not answered");
    ui::Strings::shared().set("DiagModeReportStatePending", "%d items, monitors not ready");
    ui::Strings::shared().set("DiagModeReportStateEmpty", "nothing checked");
    ui::Strings::shared().set("DiagModeReportStateNotOffered", "; %d not offered");
    // The system status's lines: kind 1 plus the value's number times 256
    // (5 the monitor status, 6 the freeze frame's code, 16 engine speed, 17
    // vehicle speed).
    constexpr uint32_t kMonitor = 1 + 5 * 256, kCode = 1 + 6 * 256, kRpm = 1 + 16 * 256, kSpeed = 1 + 17 * 256;
    // At most one of these holds for a value. Only Fault clears isOk; the other three leave it set
    // and raise a flag of their own, so a count of passed values cannot go by isOk alone.
    enum State { Ok, Fault, NoAnswer, NotOffered, Pending };
    struct Value {
        // The id of the line this one stands under. 0 is the top, 1 the system status and 3 the
        // stored codes.
        uint32_t parent, id;
        State state;
        const char* title;
    };
    // Take the row with a stored code and the monitor status. The system status is not counted
    // itself but through its two values, the stored codes count once, and the two codes under them
    // not at all: 3 items. The monitor status and the stored codes failed: 2.
    struct Case {
        const char* name;
        bool reportOk;
        std::vector<Value> results;
        // The complete state line, since find() matches whole texts. The part about values not
        // offered is joined straight onto whichever state comes before it. In the row with an
        // unanswered value, the speed and the stored codes make 2 items, and the freeze frame code
        // is named only in that added part.
        const char* said;
    } cases[] = {
        {"two values and the stored codes", true,
         {{0, 1, Ok, "System status"}, {1, kRpm, Ok, "Engine speed"}, {1, kSpeed, Ok, "Vehicle speed"},
          {0, 3, Ok, "Stored codes"}},
         "3 items in order"},
        {"one value the car did not answer", true,
         {{0, 1, NoAnswer, "System status"}, {1, kRpm, Ok, "Engine speed"}, {1, kSpeed, NoAnswer, "Vehicle speed"}},
         "2 items, no faults, 1 not answered"},
        {"a stored code and the monitor status", false,
         {{0, 1, Fault, "System status"}, {1, kMonitor, Fault, "Monitor status"}, {1, kRpm, Ok, "Engine speed"},
          {0, 3, Fault, "Stored codes"}, {3, 3 + 256, Fault, "P0133"}, {3, 3 + 512, Fault, "P0420"}},
         "3 items, 2 failed"},
        // Stored codes make the system status fail even when its monitor
        // status was not chosen: the item's fault counts once.
        {"a fault no chosen value shows", false,
         {{0, 1, Fault, "System status"}, {1, kRpm, Ok, "Engine speed"}, {1, kSpeed, Ok, "Vehicle speed"}},
         "2 items, 1 failed"},
        {"a value the car does not offer beside two it does", true,
         {{0, 1, Ok, "System status"}, {1, kCode, NotOffered, "Freeze frame code"}, {1, kRpm, Ok, "Engine speed"},
          {1, kSpeed, Ok, "Vehicle speed"}},
         "2 items in order; 1 not offered"},
        {"only values the car does not offer", true,
         {{0, 1, NotOffered, "System status"}, {1, kCode, NotOffered, "Freeze frame code"}},
         "nothing checked; 1 not offered"},
        {"not offered beside not answered", true,
         {{0, 1, NoAnswer, "System status"}, {1, kCode, NotOffered, "Freeze frame code"},
          {1, kSpeed, NoAnswer, "Vehicle speed"}, {0, 3, Ok, "Stored codes"}},
         "2 items, no faults, 1 not answered; 1 not offered"},
        {"not offered beside a fault", false,
         {{0, 1, Fault, "System status"}, {1, kMonitor, Fault, "Monitor status"},
          {1, kCode, NotOffered, "Freeze frame code"}},
         "1 items, 1 failed; 1 not offered"},
        {"not offered beside monitors not ready", true,
         {{0, 1, Pending, "System status"}, {1, kMonitor, Pending, "Monitor status"},
          {1, kCode, NotOffered, "Freeze frame code"}},
         "1 items, monitors not ready; 1 not offered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake lives through all the cases, so results left from the last one would be counted
        // again.
        fake.results.clear();
        fake.reportOk = c.reportOk;
        fake.reportInfo->isOK = c.reportOk;
        for (const Value& v : c.results) {
            DEZUVDiagModeItemValue r;
            r.itemId = v.id;
            r.isOk = v.state != Fault;
            r.isNoAnswer = v.state == NoAnswer;
            r.isNotOffered = v.state == NotOffered;
            r.isPending = v.state == Pending;
            r.title = v.title;
            // Filed under the parent's id, in table order. The whole value is built here because
            // each case needs its own flags.
            fake.results[v.parent].push_back(r);
        }
        // Earlier pages stay on the navigation stack, but report now points to the new page, which
        // is the one find() reads.
        openReport();
        EXPECT_TRUE(find(c.said)) << "the summary does not read \"" << c.said << "\"";
    }
}

// A report without results checked nothing: it says so, in neither result
// colour and without the passed stamp, whatever the report's own flags say.
TEST_F(ModeUnitReport, NoItemsSaysNothingWasChecked) {
    // Both verdicts are tried with an empty result tree. The outcome must be the same, as there is
    // nothing for either flag to speak of.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        fake.reportOk = ok;
        fake.reportInfo->isOK = ok;
        openReport();
        EXPECT_EQ(boxes().size(), 1u) << "the summary only";
        // No texts are set in this test, so the keys themselves are what the page draws.
        for (const char* said : {"DiagModeReportStateEmpty", "DiagModeReportTishiEmpty"}) {
            const std::optional<Line> line = find(said);
            ASSERT_TRUE(line) << said;
            EXPECT_EQ(line->color, ui::Color::black()) << said;
        }
        // A search within the text, not a comparison of the whole, so a verdict is also caught
        // when something is added before or after it.
        for (const Line& l : lines())
            for (const char* verdict : {"DiagModeReportStateNormal", "DiagModeReportStateError",
                                        "DiagModeReportTishiNormal", "DiagModeReportTishiError"})
                EXPECT_EQ(l.text.find(verdict), std::string::npos) << l.text;
        for (auto& v : report->contentScrollView->subviews())
            EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(v)) << "no passed stamp";
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

TEST_F(ModeUnitReport, LoopingAndDeepTreesDrawInBoundedTime) {
    // An item naming itself, and two that name each other.
    fake.addResult(0, 1, false, "Self");
    // Files an item with id 1 under id 1, so opening it would lead back to the same list without
    // end.
    fake.addResult(1, 1, false, "Self again");
    fake.addResult(0, 2, true, "A");
    fake.addResult(2, 3, true, "B");
    fake.addResult(3, 2, true, "A again");
    // Id 0 is the key of the top level itself. Opening this line would draw the whole report again
    // inside its own branch.
    fake.addResult(3, 0, true, "Top again");
    openReport();
    EXPECT_TRUE(find("Self again")) << "a result on its own path is drawn...";
    EXPECT_TRUE(find("A again"));
    EXPECT_TRUE(find("Top again"));
    // Self, Self again, A, B, A again and Top again make six, so the summary's lines are not part
    // of this count.
    EXPECT_EQ(report->drawnLines(), 6) << "...but not opened again";

    // Every level doubles: without bounds 2^30 lines.
    fake.results.clear();
    fake.addResult(0, 1, true, "Root");
    // Both children of a level carry the same next id and so share one list of children, which is
    // how a few entries grow into so many lines. The ids only rise along a path, so the check for
    // repeated ids never applies here and the limit on lines has to stop the drawing.
    for (uint32_t level = 1; level < 30; ++level)
        for (int twice = 0; twice < 2; ++twice) fake.addResult(level, level + 1, true, "L" + std::to_string(level));
    // Set back so that the reads of the first report in this test do not count against the limit
    // below.
    fake.resultReads = 0;
    openReport();
    EXPECT_EQ(report->drawnLines(), KSDiagModeUnitReportViewController::kMaxLines);
    // Limits the work as well as the output: a walk that stopped drawing at the limit but went on
    // reading the tree would fail here.
    EXPECT_LT(fake.resultReads, 3 * KSDiagModeUnitReportViewController::kMaxLines);
}

TEST_F(ModeUnitReport, DeepTreesKeepAReadableFontAndAnEnd) {
    fake.addResult(0, 1, true, "Root");
    // A single chain under Root in which the number in the title is the line's level: D1 at level
    // 1, D2 at level 2 and so on, well past the depth that gets drawn.
    for (uint32_t level = 1; level <= 40; ++level) fake.addResult(level, level + 1, true, "D" + std::to_string(level));
    openReport();
    // Each level takes 2 points off the title's 18: D1 has 16, D2 has 14 and D5 has 8. By that
    // rule D9 would come to 0, so from D5 on the size stays at 8.
    const struct {
        const char* text;
        double size;
    } cases[] = {{"D1", 16}, {"D2", 14}, {"D5", 8}, {"D9", 8}, {"D16", 8}};
    for (auto c : cases) {
        const std::optional<Line> l = find(c.text);
        ASSERT_TRUE(l) << c.text;
        EXPECT_EQ(l->size, c.size) << c.text;
    }
    EXPECT_FALSE(find("D17")) << "nesting ends after " << KSDiagModeUnitReportViewController::kMaxDepth << " levels";
    EXPECT_EQ(KSDiagReportBoxes::levelFontSize(0), 18);
    // Levels outside the tree are still answered: a negative one counts as the top. For the huge
    // one below, doubling 2^30 already leaves the range of a 32-bit int, so the size must end at
    // the minimum instead of wrapping round.
    EXPECT_EQ(KSDiagReportBoxes::levelFontSize(-3), 18);
    EXPECT_EQ(KSDiagReportBoxes::levelFontSize(1 << 30), KSDiagReportBoxes::kMinFontSize);
}

TEST_F(ModeUnitReport, DownloadedWhenNotOnThePhone) {
    // With the report not stored, opening the page has to start a download and wait for it, with
    // the page as the download's delegate.
    fake.reportStored = false;
    fake.addResult(0, 1, true, "Engine");
    openReport();
    ASSERT_EQ(fake.downloadDelegate, report.get());
    EXPECT_TRUE(report->contentStageView->hidden());
    EXPECT_FALSE(report->waitStageView->hidden());
    EXPECT_TRUE(report->waitActivityIndicatorView->isAnimating());

    // The network error has a message of its own, while -17 gets the general one. Both are sent to
    // the same page in turn, and each time neither the wait stage nor the content may remain
    // visible.
    const std::pair<int, const char*> failures[] = {{-21, "DEZUV_Ret_net_error"}, {-17, "DEZUV_Ret_failed"}};
    for (auto [code, key] : failures) {
        report->onFinished(code);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{key});
        EXPECT_TRUE(report->waitStageView->hidden());
        EXPECT_TRUE(report->contentStageView->hidden());
        closeAlerts();
    }
    // Downloaded, yet the report does not open: a failure, not an empty page.
    report->onFinished(0);
    // The code says success, but reportStored is still false, so it is opening the report that
    // fails.
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_TRUE(report->contentStageView->hidden());
    closeAlerts();
    // The same page recovers from the failures before it: once the report can be opened, a further
    // finish builds the content.
    fake.reportStored = true;
    report->onFinished(0);
    EXPECT_FALSE(report->contentStageView->hidden());
    EXPECT_TRUE(report->waitStageView->hidden());
    // Either form is accepted. With the numbering and sign texts set, the title reads as the
    // first; without them, the keys themselves are joined around the name.
    EXPECT_TRUE(find("1. Engine") || find("KSDiagReportLevel2ItemTh1EngineKSDiagReportItemOkSign"));
    // Four finishes came in, but only the one that opened the report has anything to close.
    EXPECT_EQ(fake.relEnds, 1);
    report->goBack();
    host.advance(1);
    // The download is ended once in all, and its delegate is cleared by the time the page has
    // gone.
    EXPECT_EQ(fake.downloadEnds, 1);
    EXPECT_EQ(fake.downloadDelegate, nullptr);
}

TEST_F(ModeUnitReport, RefusedDownloadSaysSo) {
    fake.reportStored = false;
    fake.acceptDownload = false;
    // Being offline picks the message: the refusal alone does not say why, so the page has to tell
    // the user about the connection.
    fake.online = false;
    openReport();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"User_Info_Offline"});
    EXPECT_TRUE(report->waitStageView->hidden());
}

TEST_F(ModeUnitReport, LeavingEndsTheDownload) {
    fake.reportStored = false;
    openReport();
    ASSERT_TRUE(fake.downloadDelegate);
    nav->popToRootViewController(false);
    // The fixture's own reference would keep the page alive after it left the stack. It is dropped
    // so that the page can really go, and the download's delegate must be cleared with it.
    report.reset();
    host.advance(1);
    EXPECT_EQ(fake.downloadDelegate, nullptr) << "no delivery may reach a page that is gone";
}

// Passed, but with readiness monitors not complete (after a clear): no fault,
// yet no car ready for an inspection. The summary says so in amber, without
// the passed stamp or the "good shape" hint; the pending item is marked so,
// and the pending lines stand out in amber while the others stay green.
TEST_F(ModeUnitReport, PassedWithMonitorsNotCompleteIsNotCalledReady) {
    ui::Strings::shared().set("DiagModeReportStatePending", "%d items, monitors not ready");
    ui::Strings::shared().set("KSDiagReportLevel2ItemTh1", "1. ");
    ui::Strings::shared().set("KSDiagReportLevel2ItemTh2", "2. ");
    ui::Strings::shared().set("KSDiagReportItemOkSign", " (ok)");
    ui::Strings::shared().set("KSDiagReportItemPendingSign", " (not ready)");
    fake.addResult(0, 1, true, "System status");
    // The flag is set on the entry just added, so each of these lines must directly follow its own
    // addResult().
    fake.results[0].back().isPending = true;
    fake.addResult(0, 3, true, "Codes");
    // 0x501 is 5 * 256 + 1, the monitor status in the numbering of the counting test above. The
    // two lines below it add their own number in the next higher byte, 6 and 7.
    fake.addResult(1, 0x501, true, "Monitor status");
    fake.results[1].back().isPending = true;
    fake.addResult(0x501, 0x60501, true, "Catalyst", DEZUVText(std::string("Supported  Not complete")));
    fake.results[0x501].back().isPending = true;
    fake.addResult(0x501, 0x70501, true, "Heated catalyst", DEZUVText(std::string("Not supported")));
    openReport();

    // The monitor status and the codes make two. Neither the system status that holds the value
    // nor the two monitors listed under it are counted.
    const std::optional<Line> state = find("2 items, monitors not ready");
    ASSERT_TRUE(state);
    const ui::Color amber = KSDiagReportBoxes::pendingColor();
    EXPECT_EQ(state->color, amber);
    const std::optional<Line> hint = find("DiagModeReportTishiPending");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->color, amber);
    for (const Line& l : lines()) {
        EXPECT_EQ(l.text.find("DiagModeReportStateNormal"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("DiagModeReportTishiNormal"), std::string::npos) << l.text;
    }
    for (auto& v : report->contentScrollView->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(v)) << "no passed stamp";
    // The whole text has to match, so this fails as soon as a sign is added behind the time.
    EXPECT_TRUE(find("2014-06-01 14:05:30")) << "no fault mark beside the time";
    EXPECT_TRUE(find("1. System status (not ready)"));
    EXPECT_TRUE(find("2. Codes (ok)"));
    // A value goes after its title, or below it when the two do not fit.
    auto value = [&](const std::string& text) {
        // The form beside the title has a leading space in its label, the form below it has none.
        // Trying both keeps the test independent of how wide the texts turn out.
        const std::optional<Line> beside = find(" " + text);
        return beside ? beside : find(text);
    };
    const std::optional<Line> owed = value("Supported  Not complete");
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->color, amber);
    // Stands under the same pending parent as the line before but is not pending itself. Its
    // colour has to come from its own flag and not from the parent's.
    const std::optional<Line> lacked = value("Not supported");
    ASSERT_TRUE(lacked);
    EXPECT_EQ(lacked->color, kGreen);
    EXPECT_NE(amber, kGreen);
    EXPECT_NE(amber, kRed);
}

// A value the car does not offer shows its own word in grey, wherever the
// line's text says something else, and its item is marked so when it holds
// nothing else. Beside values that passed the report still passes; alone it
// checked nothing: neither "all passed" nor a car in good shape, no stamp.
TEST_F(ModeUnitReport, AValueTheCarDoesNotOfferIsGreyAndNeverPassed) {
    ui::Strings::shared().set("DiagModeReportStateNormal", "%d items in order");
    ui::Strings::shared().set("DiagModeReportStateEmpty", "nothing checked");
    ui::Strings::shared().set("DiagModeReportStateNotOffered", "; %d not offered");
    ui::Strings::shared().set("KSDiagReportLevel2ItemTh1", "1. ");
    ui::Strings::shared().set("KSDiagReportItemOkSign", " (ok)");
    ui::Strings::shared().set("KSDiagReportItemNotOfferedSign", " (not offered)");
    ui::Strings::shared().set("KSDiagReportItemNotOfferedValue", "not offered here");
    constexpr uint32_t kCode = 1 + 6 * 256, kRpm = 1 + 16 * 256;
    // Values not offered share the grey of values not answered; it is the word in the line that
    // tells them apart.
    const ui::Color grey = KSDiagReportBoxes::noAnswerColor();
    const struct {
        const char* name;
        // Decides whether the system status also holds a value that was answered. The rest of the
        // row follows from it.
        bool withRpm;
        const char* state;
        const char* hint;
        const char* title;
        ui::Color stateColor;
        bool stamp;
    } rows[] = {
        {"beside a value that passed", true, "1 items in order; 1 not offered", "DiagModeReportTishiNormal",
         "1. System status (ok)", kGreen, true},
        {"alone", false, "nothing checked; 1 not offered", "DiagModeReportTishiNotOffered",
         "1. System status (not offered)", ui::Color::black(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fake.results.clear();
        fake.addResult(0, 1, true, "System status");
        // The item itself is marked as not offered only when it holds nothing else. With the
        // engine speed beside it, it passes and keeps its ok sign.
        fake.results[0].back().isNotOffered = !row.withRpm;
        // The text says something other than the word expected in the report, so the test can tell
        // whether the flag or this text was drawn.
        fake.addResult(1, kCode, true, "Freeze frame code", DEZUVText(std::string("Not supported")));
        fake.results[1].back().isNotOffered = true;
        if (row.withRpm) fake.addResult(1, kRpm, true, "Engine speed", DEZUVText(std::string("800 rpm")));
        openReport();
        // The freeze frame code is left out of the first number in both rows. What remains is the
        // engine speed, 1 item, or nothing at all.
        const std::optional<Line> state = find(row.state);
        ASSERT_TRUE(state) << row.state;
        EXPECT_EQ(state->color, row.stateColor);
        EXPECT_TRUE(find(row.hint)) << row.hint;
        EXPECT_TRUE(find(row.title)) << row.title;
        const std::optional<Line> word = find("not offered here");
        ASSERT_TRUE(word) << "the value the car does not offer says so";
        EXPECT_EQ(word->color, grey);
        EXPECT_FALSE(find("Not supported")) << "the line's own text stands in for the word";
        if (row.withRpm) {
            const std::optional<Line> rpm = find("800 rpm");
            ASSERT_TRUE(rpm);
            EXPECT_EQ(rpm->color, kGreen);
        } else {
            // With nothing checked, no line may contain the passing state or the hint that goes
            // with it, not even as part of a longer text.
            for (const Line& l : lines()) {
                EXPECT_EQ(l.text.find("in order"), std::string::npos) << l.text;
                EXPECT_EQ(l.text.find("DiagModeReportTishiNormal"), std::string::npos) << l.text;
            }
        }
        // Collected over all subviews and compared once, because one row expects the stamp and the
        // other its absence.
        bool stamp = false;
        for (auto& v : report->contentScrollView->subviews())
            if (std::dynamic_pointer_cast<ui::ImageView>(v)) stamp = true;
        EXPECT_EQ(stamp, row.stamp);
        nav->popToRootViewController(false);
        host.advance(1);
    }
}
