// Pictures of the trace unit screens, compared with reviewed references.
#include "tests/client/facade/ScopedTimeZone.h"
#include "tests/ui/diagnosis/TraceScreens.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"

using namespace tracetest;

namespace {

// Draws three trace screens from fixed data and compares each picture with a stored reference by
// name. SetUp() adds readable texts on top of the base fixture, so the pictures show words instead
// of string keys. Each test first fills the screen's objects or the fields of the fake, then calls
// show(), and ends in expectReference(). The data must be in place before show(), because that
// call opens the screen and lets it draw.
struct TracePictures : TraceScreens {
    void SetUp() override {
        TraceScreens::SetUp();
        // These go in after the base SetUp(), which clears the shared string table; set earlier,
        // they would be lost.
        const std::pair<const char*, const char*> texts[] = {
            {"KSDiagTraceUnitDetailViewController_title", "Trace unit"},
            {"KSDiagTraceUnitDetailSectionBaseInfo", "About"},
            {"KSDiagTraceUnitDetailSectionBeginCond", "Begins when"},
            {"KSDiagTraceUnitDetailSectionEndCond", "Ends when"},
            {"KSDiagTraceUnitDetailSectionCheckItem", "Records"},
            {"DEZUV_DTLCR_Greater", ">"},
            {"DEZUV_DTLCR_Less", "<"},
            {"And", "and"},
            {"Or", "or"},
            {"UnitNoDesc_title", "No description"},
            {"KSDiagTraceUnitCurReportViewController_title", "Tracing"},
            {"KSTraceCheckStatus_Begined", "Recording"},
            {"KSTraceCheckSpendMSFormat", "%d.%03d s"},
            {"KSTraceCheckStop", "Stop and keep"},
            {"KSDiagTraceUnitReportViewController_title", "Trace report"},
            {"KSDiagTraceUnitReportCheckDate", "Checked"},
            {"KSDiagTraceUnitReportSpendTime", "Took"},
            {"KSDiagTraceUnitReportCheckItemCnt", "Items"},
            {"KSTraceReportFirstValue", "First"},
            {"KSTraceReportLastValue", "Last"},
            {"KSTraceReportGraphDescFormat", "Values in %@ over seconds"},
            {"KSTraceReportGraphDescUnitNull", "Values over seconds"},
            {"Minite", " min "},
            {"Second", " s"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    }
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

TEST_F(TracePictures, Detail) {
    auto d = make<KSDiagTraceUnitDetailViewController>("KSDiagTraceUnitDetailViewController");
    d->idxInfo = std::make_shared<DEZUVDiagUnitIdxInfo>();
    d->idxInfo->title = std::string("Motorway run");
    d->dashBoard = std::make_shared<DEZUVDiagDashBoard>();
    d->dashBoard->kind = 2;
    d->dashBoard->traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
    // With these codes the section reads speed > 60 or engine speed > 3000: a condition's rel of 2
    // joins by "or", a leaf's rel of 1 is "greater" and 2 is "less".
    d->dashBoard->traceDB->beginCond = Cond(2, {Leaf(kSpeed, 1, 60), Leaf(kRpm, 1, 3000)});
    d->dashBoard->traceDB->endCond = Cond(1, {Leaf(kSpeed, 2, 5)});
    d->dashBoard->traceDB->checkItems =
        std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{kSpeed, kRpm, kVolt});
    show(d);
    expectReference("diag_trace_unit_detail");
}

TEST_F(TracePictures, RunningCheck) {
    // kVolt is listed but gets no entry in curLast, so the fake answers false for its last value
    // and the picture includes an item without one.
    fake.curItems = {kSpeed, kRpm, kVolt};
    fake.curLast[kSpeed].nValue = 64;
    fake.curLast[kRpm].nValue = 2450;
    fake.curSpendMs = 12345;
    auto r = make<KSDiagTraceUnitCurReportViewController>("KSDiagTraceUnitCurReportViewController");
    r->dashBoard = std::make_shared<DEZUVDiagDashBoard>();
    r->dashBoard->kind = 2;
    r->dashBoard->traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
    r->dashBoard->traceDB->beginCond = Cond(1, {Leaf(kSpeed, 1, 10)});
    r->dashBoard->traceDB->endCond = Cond(1, {});
    show(r);
    // The pointer is set by the fake's beginCheckUnit, so show(r) must have begun the check before
    // this call.
    fake.checkDelegate->onTraceDiagUpdate();
    r->waitActivityIndicatorView->stopAnimating();  // a still picture
    host.advance(1);
    expectReference("diag_trace_running_check");
    // Leaving ends the recording while the fake is still installed, before TearDown() puts the
    // real services back.
    r->goBack();
    host.advance(1);
}

TEST_F(TracePictures, ReportWithGraphs) {
    // Pins the zone so that a date drawn from beginTime does not depend on the machine running the
    // test.
    facadetest::ScopedTimeZone utc("UTC");
    fake.reportInfo->beginTime = 1401631500.0;
    fake.relSpendMs = 61500;
    fake.relItems = {kSpeed, kVolt, kBare};
    std::vector<std::pair<long long, double>> speed, volt;
    for (int i = 0; i <= 20; ++i) {
        // Samples lie 3 s apart over 60 s: speed climbs by 6 from 12 to 72 at i = 10, then falls
        // by 2 to 52 at i = 20.
        speed.emplace_back(i * 3000, i < 10 ? 12 + i * 6 : 72 - (i - 10) * 2);
        // A saw of five steps, 1.0, 1.75, 2.5, 3.25 and 4.0, which stays inside the item's range
        // of 0 to 5.
        volt.emplace_back(i * 3000, 2.5 + 1.5 * ((i % 5) - 2) / 2.0);
    }
    fake.relSamples[kSpeed] = FakeTrace::Series(0, speed);
    fake.relSamples[kVolt] = FakeTrace::Series(3, volt);
    // A single sample of an item without unit: first and last value are both 7, and the graph has
    // just one point.
    fake.relSamples[kBare] = FakeTrace::Series(0, {{0, 7}});
    auto r = make<KSDiagTraceUnitReportViewController>("KSDiagTraceUnitReportViewController");
    show(r);
    expectReference("diag_trace_report_graphs");
}

}  // namespace
