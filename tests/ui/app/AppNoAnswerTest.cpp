// A car that leaves one mode-01 PID unanswered, in the whole app on the demo
// back end with the simulated car, by taps alone. The quick check run while
// the monitor status (PID 01) gets no answer reads "No answer" for it, in
// grey, still reads the codes after it, and says the car did not answer
// every item, or names the faults found, rather than that it is in good
// shape.
#include "tests/ui/app/AppHands.h"

#include <algorithm>

#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"

namespace {

using namespace apphands;

std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class AppNoAnswer : public AppHands {
protected:
    void SignIn(const std::string& account) { RegisterAndBindCar(account, "pw-silent-1"); }

    // A line of the report as the page draws it: its text and colour.
    struct Said {
        std::string text;
        ui::Color colour;
    };

    // The quick check run from its row by its start button; every label of
    // its report in the order the page draws them.
    void RunQuickCheck(std::vector<Said>* page) {
        ASSERT_NO_FATAL_FAILURE(OpenCheck("Quick check"));
        std::shared_ptr<KSDiagModeUnitReportViewController> report;
        ASSERT_NO_FATAL_FAILURE(RunCheckToItsReport(report));
        Walk(report->contentScrollView, [&](const std::shared_ptr<ui::View>& v) {
            auto label = dynamic_cast<const ui::Label*>(v.get());
            if (label && Shown(*v) && !TextOf(*v).empty()) page->push_back({Trimmed(TextOf(*v)), label->style().color});
        });
    }

    static std::string All(const std::vector<Said>& page) {
        std::string all;
        for (const Said& s : page) all += " [" + s.text + "]";
        return all;
    }
    static bool Reads(const std::vector<Said>& page, const std::string& text) {
        return std::any_of(page.begin(), page.end(), [&](const Said& s) { return s.text == text; });
    }
};

}  // namespace

// What the report says of the car as a whole: a stored or pending code is a
// fault whatever went unanswered, so the summary names the faults; without
// one it would say some items were not answered. Never that the car is in
// good shape. (The simulated car always holds a pending code, so only the
// first kind is reached here.)
struct SilentStatusCase {
    const char* account;
    std::vector<uint16_t> codes;
    const char* storedCode;  // read after the unanswered status; nullptr: none
    bool faultsFound;
};

class AppNoAnswerStatus : public AppNoAnswer, public ::testing::WithParamInterface<SilentStatusCase> {};

TEST_P(AppNoAnswerStatus, TheQuickCheckSaysTheMonitorStatusWasNotAnsweredAndStillReadsTheCodes) {
    const SilentStatusCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SignIn(c.account));
    car->SetStoredCodes(c.codes);
    car->SetUnansweredPid(0x01);
    ASSERT_NO_FATAL_FAILURE(ConnectCar());

    std::vector<Said> page;
    ASSERT_NO_FATAL_FAILURE(RunQuickCheck(&page));
    const std::string all = All(page);

    // The monitor status: "No answer", in grey, never a monitor's state read
    // from bytes that never came.
    const std::string noAnswer = "No answer";
    auto status = std::find_if(page.begin(), page.end(), [](const Said& s) { return s.text == "Monitor status"; });
    ASSERT_NE(status, page.end()) << all;
    auto value = std::find_if(status, page.end(), [&](const Said& s) { return s.text == noAnswer; });
    ASSERT_NE(value, page.end()) << "the monitor status does not read \"No answer\";" << all;
    EXPECT_EQ(value->colour, KSDiagReportBoxes::noAnswerColor()) << "\"No answer\" is not grey;" << all;
    EXPECT_FALSE(Reads(page, "Supported  Complete")) << all;
    EXPECT_FALSE(Reads(page, "Supported  Not complete")) << all;
    // Its item's title says so.
    const std::string sign = local("KSDiagReportItemNoAnswerSign");
    EXPECT_TRUE(std::any_of(page.begin(), status, [&](const Said& s) { return EndsWith(s.text, sign); }))
        << "the status item's title does not end \"" << sign << "\";" << all;

    // The codes read after it are the car's own.
    if (c.storedCode) {
        EXPECT_TRUE(std::any_of(status, page.end(),
                                [&](const Said& s) { return s.text.rfind(c.storedCode, 0) == 0; }))
            << c.storedCode << " is not read;" << all;
    }

    // The summary: never in good shape; the unanswered item named unless a
    // fault outranks it.
    EXPECT_FALSE(Reads(page, Trimmed(local("DiagModeReportTishiNormal")))) << all;
    EXPECT_EQ(Reads(page, Trimmed(local("DiagModeReportTishiNoAnswer"))), !c.faultsFound) << all;
    EXPECT_EQ(Reads(page, Trimmed(local("DiagModeReportTishiError"))), c.faultsFound) << all;
    bool stateNoAnswer = false;
    for (int items = 1; items <= 8; ++items)
        for (int silent = 1; silent <= items; ++silent)
            stateNoAnswer = stateNoAnswer || Reads(page, Trimmed(ui::format("DiagModeReportStateNoAnswer", items, silent)));
    EXPECT_EQ(stateNoAnswer, !c.faultsFound) << all;
}

INSTANTIATE_TEST_SUITE_P(Cars, AppNoAnswerStatus,
                         ::testing::Values(SilentStatusCase{"silentcode", {0x0133}, "P0133", true},
                                           SilentStatusCase{"silenttwo", {0x0133, 0x0420}, "P0420", true}),
                         [](const ::testing::TestParamInfo<SilentStatusCase>& i) { return std::string(i.param.account); });
