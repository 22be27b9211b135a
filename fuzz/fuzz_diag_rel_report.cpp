// A report file fetched from the cloud or kept in the report search cache,
// opened as the related report: the vehicle's diagnosis manager builds the
// report from the file, then every getter is asked and a new title is written
// back (and, online, queued for upload), as the screens and the online logic
// do. Bit 0 of the first input byte picks online; the rest is the file.
// Opening answers 0 with a report or a code with nothing open; nothing is
// written outside the work folder.
#include <cstring>
#include <string>

#include "FuzzKit.h"
#include "core/diagnosis/CVehicleDiagnoseMgr.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/OLWorkPaths.h"
#include "online/dashboards/COLWorkerDiagDownloadReport.h"
#include "online/dashboards/COLWorkerDiagReportRel.h"
#include "online/dashboards/COLWorkerDiagSearchReport.h"
#include "online/dashboards/COLWorkerDiagUploadReport.h"
#include "online/dashboards/IOLDiagEnv.h"
#include "online/storage/IOLCBSMgrSinkDiag.h"

namespace {

// A vehicle whose store holds nothing: only the pack reader is the core's.
class CPackOnlyMgr : public Obd2Core::IVehicleDiagnoseMgr {
public:
    // These refusals leave their out parameters unwritten, so a caller has to look at the return
    // code before it reads a count, an index or a report pointer.
    int SetListener(Obd2Core::IVehicleDiagnoseMgrListen*) override { return -1; }
    int ClearListener() override { return -1; }
    int IsCanRunUnitKind(int, int*) override { return -1; }
    int IsSupportModeMonitorItem(int, int, int*) override { return -1; }
    int IsSupportTraceMonitorItem(int, int*) override { return -1; }
    int GetUnitReportCount(const _taguuid_t&, int*) override { return -1; }
    int GetUnitReportCountInTimeSpan(const _taguuid_t&, int, int, int*, int*) override { return -1; }
    int GetUnitReportInfoByIdx(const _taguuid_t&, int, Obd2Core::tagDiagnoseReportInfo_t*) override { return -1; }
    int GetReportById(const _taguuid_t&, Obd2Core::IVehicleDiagnoseReport**) override { return -17; }
    // Writes 0 through the pointer before refusing, so a caller that looks at the flag alone also
    // learns that no report is stored.
    int IsHasReport(const _taguuid_t&, int* has) override
    {
        *has = 0;
        return -17;
    }
    int BeginCheckUnit(const _taguuid_t&, Obd2Core::IVehicleDiagnoseReport**) override { return -1; }
    int EndCheckUnit(int, _taguuid_t*) override { return -17; }
    int CheckUnitItemsByIdx(int, int*, int*) override { return -1; }
    int CheckUnitItemsById(const _taguuid_t&, int*, int*) override { return -1; }
    int GetUnitSupportByIdx(int, int*, int*, int*) override { return -1; }
    int GetUnitSupportById(const _taguuid_t&, int*, int*, int*) override { return -1; }
    int BeginClearTC() override { return -1; }
    int GetUploadReportCount(int*) override { return -1; }
    int BeginUploadReports(Obd2Core::tagDataPack_t*, _taguuid_t*, Obd2Core::tagDiagnoseReportInfo_t*) override { return -1; }
    int NextUploadReport(Obd2Core::tagDataPack_t*, _taguuid_t*, Obd2Core::tagDiagnoseReportInfo_t*) override { return 5; }
    int SetCurReportUploaded() override { return -1; }
    int EndUploadReports() override { return -1; }
    int CreateReportFromPack(const Obd2Core::tagDataPack_t* pack, Obd2Core::IVehicleDiagnoseReport** out) override
    {
        // The one call that reaches real code: the pack with the input's bytes goes to the core
        // manager unchanged, and its code and report come back unchanged.
        return m_real.CreateReportFromPack(pack, out);
    }

private:
    // Built by its default constructor and given no listener; calls other than
    // CreateReportFromPack stop in the wrapper and don't touch it.
    Obd2Core::CVehicleDiagnoseMgr m_real;
};

// A cache that holds one report file, or none.
class COneFileCache : public IOLCBSMgrSinkDiag {
public:
    // Path of the cached file; empty means nothing is cached. The entry function sets it before
    // rel.Begin. GetSearchReportFileById hands out a pointer into this string, so the string must
    // not change while a caller still holds that pointer.
    std::string file;
    void SetSearchUnitRet(int, int, int, const tagOLCBNUnitIdxWithPic_t*, const char* const*, const char* const*) override {}
    int HasSearchUnitRet() override { return 0; }
    int GetSearchUnitSortKind() override { return 0; }
    int GetSearchUnitCnt() override { return 0; }
    const tagStoSearchUnitItem_t* GetSearchUnitAt(int) override { return nullptr; }
    const char* GetSearchUnitPicAt(int) override { return nullptr; }
    const char* GetSearchUnitPicById(const _taguuid_t*) override { return nullptr; }
    const char* GetSearchUnitFileAt(int) override { return nullptr; }
    const char* GetSearchUnitFileById(const _taguuid_t*) override { return nullptr; }
    int HasSearchUnitFileAt(int) override { return 0; }
    int HasSearchUnitFileById(const _taguuid_t*) override { return 0; }
    int GetSearchUnitTime() override { return 0; }
    void SetSearchReportRet(const _taguuid_t*, const _taguuid_t*, int, int, int, int, const tagOLCBNDiagReport_t*,
                            const char* const*) override {}
    // Follows the path although GetSearchReportCnt stays 0: the report can be found by id but not
    // by walking the list by index.
    int HasSearchReportRet() override { return file.empty() ? 0 : 1; }
    const _taguuid_t* GetSearchReportVehicle() override { return nullptr; }
    const _taguuid_t* GetSearchReportUnit() override { return nullptr; }
    int GetSearchReportBeginTime() override { return 0; }
    int GetSearchReportEndTime() override { return 0; }
    int GetSearchReportCnt() override { return 0; }
    int GetSearchReportTime() override { return 0; }
    const tagStoSearchReportItem_t* GetSearchReportAt(int) override { return nullptr; }
    const char* GetSearchReportFileAt(int) override { return nullptr; }
    // Ignores the id, so whichever report is asked for gets the one file. With no file it returns
    // an empty string, not null; HasSearchReportFileById is the call that tells the two cases
    // apart.
    const char* GetSearchReportFileById(const _taguuid_t*) override { return file.c_str(); }
    int HasSearchReportFileAt(int) override { return 0; }
    int HasSearchReportFileById(const _taguuid_t*) override { return file.empty() ? 0 : 1; }
};

// Holds the manager and the cache by value and gives out bare pointers to them, so it has to
// outlive the workers built on it. The entry function declares it before them for that reason.
class CEnv : public IOLDiagEnv {
public:
    CPackOnlyMgr mgr;
    COneFileCache cache;
    // Stays 1 whatever the input's first byte says; the offline case is made by giving the
    // related-report worker no upload worker.
    int IsOnline() override { return 1; }
    int GetCurSelVehicle(_taguuid_t* out) override
    {
        // Zeroing the whole id first makes it equal, byte for byte, to the vehicle id the entry
        // function builds with Data1 set to 1.
        std::memset(out, 0, sizeof(*out));
        out->Data1 = 1;
        return 0;
    }
    // Answers any id with the same manager, while GetVehicleCount is 0: a lookup by id succeeds, a
    // walk over the vehicles finds none.
    int FindDiagnoseMgr(const _taguuid_t*, Obd2Core::IVehicleDiagnoseMgr** out) override
    {
        *out = &mgr;
        return 0;
    }
    int GetVehicleCount() override { return 0; }
    int GetVehicleAt(int, _taguuid_t*, Obd2Core::IVehicleDiagnoseMgr**) override { return -4; }
    Obd2Core::IDiagnoseUnitCtrl* GetDiagUnitCtrl() override { return nullptr; }
    IOLCBSMgrSinkDiag* GetDiagCache() override { return &cache; }
    COLNetActionMgr* GetNetActionMgr() override { return nullptr; }
};

// Asks the getters of an open report. It runs once on the report as opened and once after the
// title change, so a report spoiled by the rewrite shows up in the second pass. A report may lack
// mode items or trace items; each block is entered only if its count getter answers 0.
void AskEverything(COLWorkerDiagReportRel& rel)
{
    tagOLDiagReportInfo_t info;
    KV_FUZZ_CHECK(rel.GetInfo(&info) == 0);
    int n = 0;
    if (rel.GetModeItemCntByParentItemId(0, &n) == 0) {
        KV_FUZZ_CHECK(n >= 0);
        // The cap of 64 bounds the work when a file claims a huge count: with n = 1000 only items
        // 0 to 63 are asked for.
        for (int i = 0; i < n && i < 64; ++i) {
            tagOLDiagModeItemValue_t line;
            if (rel.GetModeItemValueByParentItemId(0, i, &line) != 0) continue;
            int lines = 0;
            if (rel.GetModeItemCntByParentItemId(line.itemId, &lines) == 0) {
                for (int k = 0; k < lines && k < 64; ++k) {
                    rel.GetModeItemValueByParentItemId(line.itemId, k, &line);
                }
            }
        }
        int ok = 0;
        rel.IsModeOK(&ok);
    }
    if (rel.GetTraceCheckItemCnt(&n) == 0) {
        KV_FUZZ_CHECK(n >= 0);
        int ms = 0;
        rel.GetTraceSpendMilliSecond(&ms);
        for (int i = 0; i < n && i < 64; ++i) {
            tagOLMonitorItem_t item;
            if (rel.GetTraceCheckItemAtIdx(i, &item) != 0) continue;
            tagOLMonitorItemValue_t v;
            rel.GetTraceItemFirstValue(item.itemId, &v);
            rel.GetTraceItemLastValue(item.itemId, &v);
            // Starts zeroed because the release below runs even if the getter refuses; without
            // this it would be handed indeterminate fields.
            tagOLMonitorValueSamples_t all{};
            if (rel.GetTraceItemAllValue(item.itemId, &all) == 0) {
                KV_FUZZ_CHECK(all.count >= 0);
            }
            OLFreeMonitorValueSamples(&all);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    // The first byte is read below, so at least one is needed. The cap is 1,048,576 bytes, which
    // leaves at most 1,048,575 for the report file.
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    box.Reset();
    OLSetWorkPath(box.Work().c_str());
    const bool online = (data[0] & 1) != 0;

    CEnv env;
    // Three ids that differ only in Data1, the rest being zero, so a mix-up between vehicle, unit
    // and report can't go unnoticed as equal ids.
    _taguuid_t vehicle{}, unit{}, report{};
    vehicle.Data1 = 1;
    unit.Data1 = 2;
    report.Data1 = 3;
    // The three workers come before rel because it keeps company with them by pointer; locals are
    // destroyed in reverse order, so rel goes first.
    COLWorkerDiagSearchReport search(&env);
    COLWorkerDiagDownloadReport download(&env);
    COLWorkerDiagUploadReport upload(&env);
    COLWorkerDiagReportRel rel(&env, &search, &download, online ? &upload : nullptr);
    env.cache.file = box.Work() + "cache/cached.report";
    std::filesystem::create_directories(box.Work() + "cache");
    // Must be written before Begin, which looks the file up through the cache. A one-byte input
    // gives an empty file, not an absent one.
    kvfuzz::WriteFile(env.cache.file, data + 1, size - 1);

    const int opened = rel.Begin(&vehicle, &unit, &report);
    if (opened != 0) {
        tagOLDiagReportInfo_t info;
        // After a refused Begin the getters must refuse too, which shows that no half-built report
        // was left open.
        KV_FUZZ_CHECK(rel.GetInfo(&info) == -1);
    } else {
        // The manager's store has no report and there is no network manager, so the cached file is
        // the only place an opened report can come from.
        KV_FUZZ_CHECK(rel.GetSource() == 2);
        AskEverything(rel);
        const int titled = rel.SetTitle(u"Fuzzed title");
        KV_FUZZ_CHECK(titled <= 0);
        // The upload worker exists offline too, but rel doesn't know it then, so its queue must
        // stay at 0. Online, a title written with 0 queues exactly one upload, and a failed one
        // queues none.
        KV_FUZZ_CHECK(upload.GetQueueCount() == (online && titled == 0 ? 1 : 0));
        AskEverything(rel);
        KV_FUZZ_CHECK(rel.End() == 0);
    }
    box.CheckContained();
    OLSetWorkPath("");
    return 0;
}
