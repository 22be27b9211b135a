// The seed records of the diagnosis fuzz targets, made with the product's own
// writers. Every seed must be accepted by its reader; with KV_WRITE_FUZZ_SEEDS
// set to the corpus root (fuzz/corpus) the seeds are also written there.
#include <cstdlib>

#include "DiagnosisTestKit.h"
#include "core/diagnosis/CDiagnoseModeUnit.h"
#include "core/diagnosis/CDiagnoseTraceUnit.h"
#include "core/diagnosis/CVDURMIBDBaseInfo.h"

using namespace Obd2Core;
using namespace DiagTest;

namespace {

// Builds seed records with the writers, reads each one back and, on request, stores it on disk. A
// record is packed into a buffer sized by its tool, and a selector of 0 or more is put in front as
// one byte: 0 for the sync or buffer form, 1 for the file form. The report lists have a single
// form and pass -1, so they carry no such byte. The last test makes its seeds from complete mode
// reports, which have to be created, filled and finished before they are packed.
template <class Tool, class Item>
std::vector<uint8_t> Record(const Item& item, int8_t selector)
{
    std::vector<uint8_t> buf(static_cast<size_t>(Tool::GetSize(item)));
    EXPECT_EQ(Tool::Write("", buf.data(), item), 0);
    if (selector >= 0) {
        buf.insert(buf.begin(), static_cast<uint8_t>(selector));
    }
    return buf;
}

void Save(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const char* root = std::getenv("KV_WRITE_FUZZ_SEEDS");
    // An unset or empty variable turns saving off, so an ordinary test run only checks the seeds
    // and leaves no files behind.
    if (root == nullptr || root[0] == 0) {
        return;
    }
    const std::string folder = std::string(root) + "/" + target + "/";
    std::filesystem::create_directories(folder);
    WriteBytes(folder + name, bytes);
}

// Gives a base info of nine words, 36 bytes: 3, 60000, 2, the ids 1 and 3, the sub-item counts 2
// and 0, and the sub-items 1025 and 1043.
void Example36(CDMUnitInfo& info)
{
    info.SetStartCond(3);
    info.SetStartParam(60000);
    const int32_t ids[] = {1, 3};
    info.SetItems(2, ids);
    const int32_t subs[] = {1025, 1043};
    info.SetSubItems(1, 2, subs);
}

// Fills a trace unit whose begin tree has leaves on the root and on both children, and whose end
// tree is a plain chain, so that branching and depth are both present.
void NestedTrace(CDTUnitInfo& info)
{
    const int32_t ids[] = {1024, 4096, 1051};
    info.SetItems(3, ids);
    info.SetItemAttrWordByIdx(0, 1);
    tagDiagnoseTraceCond_t begin = Root(2);
    tagDiagnoseTraceLeafCond_t circle = Leaf(3, DTU_LEAF_IN_CIRCLE, 1);
    // The first two numbers use the point scale of 100000 per unit, so they stand for 116.39 and
    // 39.9.
    circle.aiArea[0] = 11639000;
    circle.aiArea[1] = 3990000;
    circle.aiArea[2] = 500;
    tagDiagnoseTraceLeafCond_t rpm = Leaf(1051, DTU_LEAF_GREATER);
    rpm.iValue = 3000;
    SetLeaves(begin, {circle, Leaf(3, DTU_LEAF_LESS)});
    // The children must exist before the next lines index into pChildren.
    SetChildren(begin, 2, 1);
    // 9999 lies outside the raw trace ids 1024 to 1147 and 4096 to 4112; the reader is still
    // expected to accept such a leaf.
    SetLeaves(begin.pChildren[0], {rpm, Leaf(9999, DTU_LEAF_EQUAL)});
    SetLeaves(begin.pChildren[1], {Leaf(256, DTU_LEAF_LESS_EQUAL)});
    info.SetBeginCond(begin);
    tagDiagnoseTraceCond_t end = Chain(4);
    info.SetEndCond(end);
    // Both trees are freed here although the unit is packed later, so the unit relies on its own
    // copies.
    DestroyDiagnoseTraceCond(&begin);
    DestroyDiagnoseTraceCond(&end);
}

} // namespace

TEST(DiagnosisFuzzSeeds, WritersMakeSeedsTheReadersAccept)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> mode, trace, lists;
    {
        CDMUnitInfo empty;
        CDMUnitInfo example;
        Example36(example);
        example.SetTitle(u"mode unit");
        example.SetDesc(u"a check with sensor values");
        CDMUnitInfo wide;
        std::vector<int32_t> ids = {1, 2, 3, 4, 5, 6, 7};
        wide.SetItems(7, ids.data());
        std::vector<int32_t> subs;
        for (int i = 0; i < 79; ++i) {
            // Produces the complete sub-item list of item 1: i = 0 to 76 gives 1024 to 1100, then
            // 4019 + 77 = 4096 and 4019 + 78 = 4097.
            subs.push_back(i < 77 ? 1024 + i : 4019 + i);
        }
        wide.SetSubItems(1, 79, subs.data());
        for (int form = 0; form < 2; ++form) {
            const std::string suffix = form == 0 ? "_sync" : "_file";
            auto rec = [&](const CDMUnitInfo& info) {
                return form == 0 ? Record<DMUnitSyncTool>(info, 0) : Record<DMUnitFileTool>(info, 1);
            };
            mode.push_back({"empty" + suffix, rec(empty)});
            mode.push_back({"example36" + suffix, rec(example)});
            mode.push_back({"all_items" + suffix, rec(wide)});
        }
    }
    {
        CDTUnitInfo empty;
        CDTUnitInfo nested;
        NestedTrace(nested);
        nested.SetTitle(u"trace unit");
        for (int form = 0; form < 2; ++form) {
            const std::string suffix = form == 0 ? "_sync" : "_file";
            auto rec = [&](const CDTUnitInfo& info) {
                return form == 0 ? Record<DTUnitSyncTool>(info, 0) : Record<DTUnitFileTool>(info, 1);
            };
            trace.push_back({"empty" + suffix, rec(empty)});
            trace.push_back({"nested" + suffix, rec(nested)});
        }
    }
    {
        CVDUnitReportMgrInfo empty;
        CVDUnitReportMgrInfo three;
        for (int i = 0; i < 3; ++i) {
            CVDUnitReportMgrInfo::tagReportRecord_t r;
            // Cleared first so that fields not set below do not carry stray memory into the seed.
            std::memset(&r, 0, sizeof(r));
            SysUuidGenerate(&r.stReportUuid);
            r.uiFlags = static_cast<uint32_t>(i);
            r.iBeginTime = 1700000000 + 100 * i;
            r.iDuration = 30;
            SysWcsCpy(r.szTitle, 64, u"report");
            three.AddRecord(r);
        }
        lists.push_back({"empty", Record<VDUnitReportMgrTool>(empty, -1)});
        lists.push_back({"three", Record<VDUnitReportMgrTool>(three, -1)});
    }

    for (const auto& [name, bytes] : mode) {
        CDMUnitInfo info;
        // The selector byte belongs to the seed and not to the record, so length and start both
        // skip it.
        const int len = static_cast<int>(bytes.size()) - 1;
        // Only the lowest bit of the first byte chooses the reader: 0 is the sync form, 1 the file
        // form.
        EXPECT_EQ((bytes[0] & 1) != 0 ? DMUnitFileTool::Read("", bytes.data() + 1, len, info)
                                      : DMUnitSyncTool::Read("", bytes.data() + 1, len, info),
                  0)
            << name;
        Save("fuzz_diag_mode_unit", name, bytes);
    }
    for (const auto& [name, bytes] : trace) {
        CDTUnitInfo info;
        const int len = static_cast<int>(bytes.size()) - 1;
        EXPECT_EQ((bytes[0] & 1) != 0 ? DTUnitFileTool::Read("", bytes.data() + 1, len, info)
                                      : DTUnitSyncTool::Read("", bytes.data() + 1, len, info),
                  0)
            << name;
        Save("fuzz_diag_trace_unit", name, bytes);
    }
    for (const auto& [name, bytes] : lists) {
        CVDUnitReportMgrInfo list;
        EXPECT_EQ(VDUnitReportMgrTool::Read("", bytes.data(), static_cast<int>(bytes.size()), list), 0) << name;
        Save("fuzz_diag_report_list", name, bytes);
    }
}

// Seeds of the mode report reader: a report with one item of each kind and
// an empty one, in buffer form (selector byte 0) and file form (1).
#include "ModeReportTestKit.h"

namespace {

class ModeReportSeeds : public ReportTest::ReportFixture {
};

TEST_F(ModeReportSeeds, WrittenByTheReport)
{
    CVehicleDiagnoseModeReport* full = NewReport();
    ASSERT_EQ(full->CreateNew(m_unit), 0);
    // Items go in between BeginFill and FinishAndSave. The test keeps no pointers to them and
    // never frees them, so that is left to the report.
    ASSERT_EQ(full->BeginFill(), 0);
    full->AddItem(ReportTest::SysStatusItem(&m_cfg));
    full->AddItem(new CVDMReportInfoItemFF(&m_cfg));
    full->AddItem(ReportTest::CodesItem(&m_cfg, {0x0301, 0x4123}));
    full->AddItem(ReportTest::O2Item(&m_cfg, 0.5f, 0.9f));
    full->AddItem(ReportTest::CanItem(&m_cfg));
    // A second codes item with an empty list adds the case of an item without entries.
    full->AddItem(ReportTest::CodesItem(&m_cfg, {}, true));
    full->AddItem(ReportTest::VIItem(&m_cfg, 3));
    full->SetTitle(u"Seed");
    ASSERT_EQ(full->FinishAndSave(), 0);
    CVehicleDiagnoseModeReport* empty = NewReport();
    ASSERT_EQ(empty->CreateNew(m_unit), 0);
    ASSERT_EQ(empty->BeginFill(), 0);
    ASSERT_EQ(empty->FinishAndSave(), 0);
    int n = 0;
    for (CVehicleDiagnoseModeReport* r : {full, empty}) {
        // The report is packed once and both seeds share these bytes; only the selector and the
        // form handed to Read differ.
        std::vector<uint8_t> packed = Packed(r);
        CVDMReportInfo check;
        for (uint8_t selector : {0, 1}) {
            std::vector<uint8_t> seed = packed;
            seed.insert(seed.begin(), selector);
            EXPECT_EQ(check.Read(seed.data() + 1, static_cast<int>(seed.size() - 1),
                                 selector != 0 ? CVDMReportInfo::kForm_File : CVDMReportInfo::kForm_Buffer, &m_cfg),
                      0);
            // The counter runs across both reports: seed_0 and seed_1 come from the full one,
            // seed_2 and seed_3 from the empty one.
            Save("fuzz_diag_mode_report", "seed_" + std::to_string(n++), seed);
        }
        r->Release();
    }
}

} // namespace
