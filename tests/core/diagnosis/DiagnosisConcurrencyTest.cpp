// The online logic edits units and announces report titles while the
// vehicle's worker thread reads the units and applies the titles.
#include <atomic>
#include <thread>

#include "DiagnosisTestKit.h"
#include "core/diagnosis/CDiagnoseModeUnit.h"
#include "core/diagnosis/CDiagnoseTraceUnit.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"

using namespace Obd2Core;
using namespace DiagTest;

// Runs edits and reads of the same objects on two threads. In the first test the main thread edits
// a mode and a trace unit while a second thread reads them; in the second, a thread announces
// titles while the main thread applies them. Values seen along the way are not compared, because
// any interleaving is allowed; only the final title is checked, after the join.
class DiagConcurrency : public DiagFixture {};

TEST_F(DiagConcurrency, UnitsAreReadWhileEdited)
{
    auto* mode = new CDiagnoseModeUnit(m_kindFolder.c_str(), &m_cfg);
    auto* trace = new CDiagnoseTraceUnit(m_kindFolder.c_str(), &m_cfg);
    ASSERT_EQ(mode->InitUnit(), 0);
    ASSERT_EQ(trace->InitUnit(), 0);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            int32_t n = 0, id = 0, sub = 0, cond = 0;
            mode->GetStartCond(&cond);
            mode->GetItemCnt(&n);
            for (int32_t i = 0; i < n; ++i) {
                mode->GetItemByIdx(i, &id);
                // The item may have been removed since the count was read, so both calls must cope
                // with a stale index or id; their results are ignored on purpose.
                mode->GetSubItem(id, 0, &sub);
            }
            tagDiagnoseTraceCond_t tree = Root(0);
            trace->GetBeginCond(&tree);
            // GetBeginCond fills a tree that belongs to the caller, so it is freed on every pass.
            DestroyDiagnoseTraceCond(&tree);
            trace->GetItemCnt(&n);
        }
    });
    tagDiagnoseTraceCond_t tree = Chain(2);
    SetLeaves(tree, {Leaf(1051, DTU_LEAF_GREATER)});
    // Every edit writes the unit file: a few dozen rounds are enough to meet
    // the reader many times.
    for (int i = 0; i < 30; ++i) {
        mode->SetStartCond(1 + i % 5);
        mode->AddItem(1 + i % 7);
        mode->AddSubItem(1, 1024 + i % 77);
        // Removes the id added four rounds earlier, so the list both grows and shrinks. The trace
        // removals below aim at 1074 to 1103, which are never added, and so cover removing an
        // absent item.
        mode->RemoveItem(1 + (i + 3) % 7);
        trace->SetBeginCond(&tree);
        trace->AddItem(1024 + i % 100);
        trace->RemoveItem(1024 + (i + 50) % 100);
    }
    // The flag must be set before the join, or the reader would never end. The units are released
    // only after it, because the reader uses the plain pointers.
    done.store(true);
    reader.join();
    DestroyDiagnoseTraceCond(&tree);
    mode->Release();
    trace->Release();
}

TEST_F(DiagConcurrency, TitlesArriveWhileTheRunnerAppliesThem)
{
    CVDUnitReportMgrInfo list;
    CVDUnitReportMgrInfo::tagReportRecord_t r;
    std::memset(&r, 0, sizeof(r));
    r.stReportUuid.Data1 = 1;
    list.AddRecord(r);
    std::thread online([&] {
        for (int i = 0; i < 500; ++i) {
            list.SetTitle(r.stReportUuid, i % 2 == 0 ? u"even" : u"odd");
        }
    });
    for (int i = 0; i < 500; ++i) {
        list.ApplyTitles();
    }
    online.join();
    // One more pass picks up titles announced after the loop's last one. The final announcement is
    // i = 499, an odd number, so "odd" must win.
    list.ApplyTitles();
    CVDUnitReportMgrInfo::tagReportRecord_t out;
    list.GetRecord(0, &out);
    EXPECT_EQ(std::u16string(out.szTitle), u"odd");
}
