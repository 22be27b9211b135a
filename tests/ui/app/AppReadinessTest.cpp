// The readiness monitors as a person reads them before an inspection, in the
// whole app on the demo back end with the simulated car, by taps alone: the
// quick check's report, the trouble codes cleared, the check again. The
// monitor lines must say what the car's bytes say: before the clear the car
// answers 41 01 82 07 65 00 (two codes, the lamp on, every monitor it has
// complete), right after it 41 01 00 07 65 25 (catalyst, evaporative system
// and oxygen sensor not complete, the oxygen sensor heater complete). Those
// not complete stand out, and the report does not call the car in good
// shape. With the car's transmission answering first (41 01 00 00 00 00, then
// the engine's status), the report still shows the engine's lamp and monitors.
#include "tests/ui/app/AppHands.h"

#include <algorithm>
#include <map>

#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"

namespace {

using namespace apphands;

std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class AppReadiness : public AppHands {
protected:
    void SignIn(const std::string& account) { RegisterAndBindCar(account, "pw-ready-1"); }

    std::shared_ptr<KSMgrDiagController> DiagTab() {
        auto tab = std::dynamic_pointer_cast<KSMgrDiagController>(KSMgrController::getInstance()->selectedPage());
        EXPECT_TRUE(tab && tab->unitController);
        return tab;
    }

    // The tab's segment at `part` sixths of its width (1: the units, 5: the clear page).
    void TapSegment(int part) {
        auto seg = DiagTab()->mySegmentedController;
        ASSERT_TRUE(seg && Reachable(*seg)) << Screen();
        const ui::Rect b = seg->bounds();
        host->tap(seg->convertToWindow({b.x() + b.width() * part / 6, b.y() + b.height() / 2}));
        Settle();
    }

    // The quick check run from its row by its start button; the monitor
    // lines of its report, title to value, as the page shows them (and the
    // colour of each value, and every text of the page in order).
    void RunQuickCheck(std::map<std::string, std::string>* monitors,
                       std::map<std::string, ui::Color>* colours = nullptr, std::vector<std::string>* page = nullptr) {
        ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrDiagController"));
        ASSERT_NO_FATAL_FAILURE(TapSegment(1));
        auto& table = *DiagTab()->unitController->myTableView;
        table.reloadData();
        Settle();
        const int row = RowReading(table, "Quick check");
        ASSERT_GE(row, 0) << "no row reads the quick check; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(table, {0, row}));
        std::shared_ptr<KSDiagModeUnitReportViewController> report;
        ASSERT_NO_FATAL_FAILURE(RunCheckToItsReport(report));
        // The page's labels in the order it draws them: a line's title, then
        // its value.
        std::vector<std::string> said;
        std::vector<ui::Color> tints;
        Walk(report->contentScrollView, [&](const std::shared_ptr<ui::View>& v) {
            auto label = dynamic_cast<const ui::Label*>(v.get());
            if (label && Shown(*v) && !TextOf(*v).empty()) {
                said.push_back(Trimmed(TextOf(*v)));
                tints.push_back(label->style().color);
            }
        });
        static const char* const kTitles[] = {"Codes stored",   "Check engine lamp", "Misfire",   "Fuel system",
                                              "Components",     "Catalyst",          "Heated catalyst",
                                              "Evap system",    "Secondary air",     "A/C refrigerant",
                                              "O2 sensor",      "O2 heater",         "EGR system"};
        for (const char* title : kTitles) {
            auto at = std::find(said.begin(), said.end(), title);
            if (at != said.end() && at + 1 != said.end()) {
                (*monitors)[title] = *(at + 1);
                if (colours) (*colours)[title] = tints[static_cast<size_t>(at + 1 - said.begin())];
            }
        }
        if (page) *page = said;
        std::string all;
        for (const std::string& s : said) all += " [" + s + "]";
        ASSERT_EQ(monitors->size(), sizeof(kTitles) / sizeof(kTitles[0])) << "the report reads" << all;
        ASSERT_NO_FATAL_FAILURE(Back("the report"));
        ASSERT_NO_FATAL_FAILURE(Back("the check's page"));
    }
};

}  // namespace

TEST_F(AppReadiness, MonitorLinesSayWhatTheCarSaysBeforeAndAfterAClear) {
    ASSERT_NO_FATAL_FAILURE(SignIn("readiness"));
    car->SetStoredCodes({0x0133, 0x0420});
    ASSERT_NO_FATAL_FAILURE(ConnectCar());

    const std::string complete = "Supported  Complete";
    const std::string pending = "Supported  Not complete";
    const std::string none = "Not supported";
    // 41 01 82 07 65 00.
    std::map<std::string, std::string> before;
    ASSERT_NO_FATAL_FAILURE(RunQuickCheck(&before));
    const std::map<std::string, std::string> expectedBefore = {
        {"Codes stored", "2"},         {"Check engine lamp", "On"},     {"Misfire", complete},
        {"Fuel system", complete},     {"Components", complete},        {"Catalyst", complete},
        {"Heated catalyst", none},     {"Evap system", complete},       {"Secondary air", none},
        {"A/C refrigerant", none},     {"O2 sensor", complete},         {"O2 heater", complete},
        {"EGR system", none}};
    EXPECT_EQ(before, expectedBefore);

    // The clear page, its button, the question answered by a tap.
    ASSERT_NO_FATAL_FAILURE(TapSegment(5));
    auto clear = Find(local("KSMgrDiagCleanDTCButton"));
    ASSERT_TRUE(clear) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapView(*clear, "the clear button"));
    ASSERT_TRUE(host->app().topAlert()) << "no question; " << Screen();
    EXPECT_EQ(host->app().topAlert()->title(), local("KSDiagClearTCAsk"));
    ASSERT_NO_FATAL_FAILURE(TapText(local("btn_sure")));
    ASSERT_TRUE(Until([&] {
        auto alert = host->app().topAlert();
        return alert && alert->title() != local("KSDiagClearTCAsk");
    })) << "no result; " << Screen();
    EXPECT_EQ(host->app().topAlert()->title(), local("KSDiagClearTCSuccess")) << AlertText();
    ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));

    // 41 01 00 07 65 25: until the car has driven again.
    std::map<std::string, std::string> after;
    std::map<std::string, ui::Color> colours;
    std::vector<std::string> page;
    ASSERT_NO_FATAL_FAILURE(RunQuickCheck(&after, &colours, &page));
    const std::map<std::string, std::string> expectedAfter = {
        {"Codes stored", "0"},         {"Check engine lamp", "Off"},    {"Misfire", complete},
        {"Fuel system", complete},     {"Components", complete},        {"Catalyst", pending},
        {"Heated catalyst", none},     {"Evap system", pending},        {"Secondary air", none},
        {"A/C refrigerant", none},     {"O2 sensor", pending},          {"O2 heater", complete},
        {"EGR system", none}};
    EXPECT_EQ(after, expectedAfter);
    // No fault, but not ready for an inspection: the monitors not complete
    // stand out, the rest stays green, and the summary says the monitors are
    // not ready rather than that the car is in good shape.
    for (const auto& [title, value] : after)
        EXPECT_EQ(colours[title], value == pending ? KSDiagReportBoxes::pendingColor() : KSDiagReportBoxes::passedColor())
            << title;
    std::string all;
    for (const std::string& s : page) all += " [" + s + "]";
    EXPECT_NE(std::find(page.begin(), page.end(), Trimmed(local("DiagModeReportTishiPending"))), page.end()) << all;
    EXPECT_EQ(std::find(page.begin(), page.end(), Trimmed(local("DiagModeReportTishiNormal"))), page.end()) << all;
    bool pendingState = false;
    for (int items = 1; items <= 7; ++items)
        pendingState = pendingState ||
                       std::find(page.begin(), page.end(), Trimmed(ui::format("DiagModeReportStatePending", items))) !=
                           page.end();
    EXPECT_TRUE(pendingState) << all;
}

// Some cars send the transmission's answer first: 41 01 00 00 00 00 (no
// codes, the lamp off, no monitors), then the engine's 41 01 81 07 65 00. The
// report shows the engine's code, lamp and monitors, not the first answer.
TEST_F(AppReadiness, TheEnginesLampAndMonitorsWhenTheTransmissionAnswersFirst) {
    ASSERT_NO_FATAL_FAILURE(SignIn("gearbox"));
    car->SetStoredCodes({0x0133});
    car->SetTransmissionFirst(true);
    ASSERT_NO_FATAL_FAILURE(ConnectCar());

    const std::string complete = "Supported  Complete";
    const std::string none = "Not supported";
    std::map<std::string, std::string> monitors;
    ASSERT_NO_FATAL_FAILURE(RunQuickCheck(&monitors));
    const std::map<std::string, std::string> expected = {
        {"Codes stored", "1"},         {"Check engine lamp", "On"},     {"Misfire", complete},
        {"Fuel system", complete},     {"Components", complete},        {"Catalyst", complete},
        {"Heated catalyst", none},     {"Evap system", complete},       {"Secondary air", none},
        {"A/C refrigerant", none},     {"O2 sensor", complete},         {"O2 heater", complete},
        {"EGR system", none}};
    EXPECT_EQ(monitors, expected);
}
