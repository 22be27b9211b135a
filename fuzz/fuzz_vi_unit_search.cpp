// What the cloud hands the meter-board member of the unit family: pages of
// found units (counts, totals and index records whose texts may fill their
// arrays), picture downloads that fail or succeed, and the staged file of a
// downloaded unit that is then installed as a copy. Whatever the bytes: the
// found units are those of successful pages, at most a page's size each, read
// back with terminated texts, stored by End and read back alike from the
// account's cache after it dropped its copy; an install either lists one copy
// at the front or leaves the list as it was.
//
// Input: the first byte selects search (even) or install (odd).
//   search: page size byte, then per page request a verdict byte (high bit:
//   failed with that code; else its low three bits are the count), two bytes
//   of total and count records of 1260 bytes (zero-padded when the input
//   ends); per picture request one byte (odd: the picture arrives).
//   install: the rest is the staged unit file.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCore.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/IOLCBNActionMBDownloadUnit.h"
#include "online/core/net/IOLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/IOLCBNActionMBSearchUnit.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/net/IOLCBNMgrSinkMB.h"
#include "online/core/net/OLNewActionID.h"
#include "online/dashboards/COLUnitKindVI.h"
#include "online/dashboards/TOLUnitFamily.h"
#include "online/storage/CStoCtrlVI.h"

using namespace Obd2Core;

namespace {

// The cloud as the input plays it; every request finishes at once.
class CFuzzCloud final : public IOLCBNMgrSink, public IOLCBNMgrSinkMB {
public:
    kvfuzz::Bytes* in = nullptr;

    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    IOLCBNMgrSinkUser* GetUserSink() override { return nullptr; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return nullptr; }
    IOLCBNMgrSinkMB* GetMBSink() override { return this; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return nullptr; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return nullptr; }
    IOLCBNMgrSinkStat* GetStatSink() override { return nullptr; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return nullptr; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return nullptr; }
    int SearchDeviceVersion(IOLCBNAction*) override { return -1; }
    int DownloadDeviceSoftware(IOLCBNAction*) override { return -1; }

    int SearchSkin(IOLCBNAction*) override { return -1; }
    int DownloadSkinPic(IOLCBNAction*) override { return -1; }
    int DownLoadSkin(IOLCBNAction*) override { return -1; }
    int SearchMBUnit(IOLCBNAction* r) override
    {
        auto* q = static_cast<IOLCBNActionMBSearchUnit*>(r);
        uint8_t verdict = in->Take();
        if ((verdict & 0x80) != 0) {
            q->SetResult(-static_cast<int>(verdict & 0x7F) - 1, 0, 0, nullptr);
        } else {
            int total = in->Take() | (in->Take() << 8);
            int count = verdict & 7;
            std::vector<tagOLCBNUnitIdxWithPic_t> page(static_cast<size_t>(count));
            for (auto& rec : page) {
                std::memset(&rec, 0, sizeof(rec));
                size_t n = std::min(sizeof(rec), in->Size());
                std::memcpy(&rec, in->Data(), n);
                *in = kvfuzz::Bytes(in->Data() + n, in->Size() - n);
            }
            q->SetResult(0, total, count, page.empty() ? nullptr : page.data());
        }
        return r->Finish();
    }
    int DownloadMBUnitPic(IOLCBNAction* r) override
    {
        auto* q = static_cast<IOLCBNActionMBDownloadUnitPic*>(r);
        if ((in->Take() & 1) != 0 && q->GetDstFile()[0] != 0) {
            kvfuzz::WriteFile(q->GetDstFile(), std::vector<uint8_t>{'p', 'n', 'g'});
            q->SetResult(0);
        } else {
            q->SetResult(-17);
        }
        return r->Finish();
    }
    // The staged file is already there (the input's payload).
    int DownloadMBUnit(IOLCBNAction* r) override
    {
        static_cast<IOLCBNActionMBDownloadUnit*>(r)->SetResult(0);
        return r->Finish();
    }
    int UploadMBUnitPic(IOLCBNAction*) override { return -1; }
    int VIGetMyUnitsSyncTime(IOLCBNAction*) override { return -1; }
    int VIDownloadMyUnits(IOLCBNAction*) override { return -1; }
    int VIUploadMyUnits(IOLCBNAction*) override { return -1; }
};

struct CSink final : public IOLIFSearchSink {
    void OnFinished(int) override {}
    void OnPicUpdate(int, int) override {}
};

struct CWorld {
    CFuzzCloud cloud;
    COLNetActionMgr net{&cloud};
    CVIUnitCtrl boards;
    std::string sto;
    CWorld()
    {
        kvfuzz::Core& core = kvfuzz::Core::Get();
        KV_FUZZ_CHECK(boards.Init(&core.ToolBox()) == 0);
        KV_FUZZ_CHECK(OLSetWorkPath(kvfuzz::Sandbox::Get().Work().c_str()) == 0);
        OLSetNetActionMgr(&net);
        KV_FUZZ_CHECK(net.Start() == 0);
        sto = kvfuzz::Sandbox::Get().Work() + "logic_sto/fuzz/";
    }
};

CWorld& World()
{
    static CWorld world;
    return world;
}

void CheckFound(const tagOLVIUnitIdxInfo_t& info)
{
    KV_FUZZ_CHECK(info.title[31] == 0);
    KV_FUZZ_CHECK(info.desc[511] == 0);
    KV_FUZZ_CHECK(std::memchr(info.samplePicPath, 0, sizeof(info.samplePicPath)) != nullptr);
}

void Search(kvfuzz::Bytes& in)
{
    CWorld& w = World();
    CStoCtrlVI storage(w.sto.c_str());
    TOLWorkerSearchUnit<COLUnitKindVI> search(&w.boards, &storage);
    CSink sink;
    const int pageSize = 1 + in.Take() % 8;
    KV_FUZZ_CHECK(search.Begin(1, pageSize, &sink) == 0);
    int pages = 0;
    for (int step = 0; step < 64 && in.Size() > 0; ++step) {
        if (search.Run() == 0 && search.GetState() == 2) {
            ++pages;
        }
        w.net.DispatchFinished();
        if (search.GetState() == 3) {
            search.Next();
        }
    }
    const int found = search.GetUnitCnt();
    KV_FUZZ_CHECK(found >= 0 && found <= (pages + 1) * pageSize);
    std::vector<tagOLVIUnitIdxInfo_t> before(static_cast<size_t>(found));
    for (int i = 0; i < found; ++i) {
        KV_FUZZ_CHECK(search.GetUnitIdxInfoAtIdx(i, &before[static_cast<size_t>(i)]) == 0);
        CheckFound(before[static_cast<size_t>(i)]);
    }
    tagOLVIUnitIdxInfo_t none;
    KV_FUZZ_CHECK(search.GetUnitIdxInfoAtIdx(found, &none) == -4);
    search.End();
    if (found == 0) {
        return;
    }
    // The cache drops its copy after 120,000 ms unused and reads the file again.
    SysTestClockAdvance(120001);
    storage.Tick();
    KV_FUZZ_CHECK(search.GetUnitCnt() == found);
    for (int i = 0; i < found; ++i) {
        tagOLVIUnitIdxInfo_t after;
        KV_FUZZ_CHECK(search.GetUnitIdxInfoAtIdx(i, &after) == 0);
        CheckFound(after);
        const tagOLVIUnitIdxInfo_t& b = before[static_cast<size_t>(i)];
        KV_FUZZ_CHECK(std::memcmp(&after.id, &b.id, sizeof(b.id)) == 0);
        KV_FUZZ_CHECK(std::memcmp(after.title, b.title, sizeof(b.title)) == 0);
        KV_FUZZ_CHECK((after.samplePicPath[0] != 0) == (b.samplePicPath[0] != 0));
    }
}

void Install(kvfuzz::Bytes& in)
{
    CWorld& w = World();
    kvfuzz::Core::Get().ClearKindFolder("vi_units/");
    CStoCtrlVI storage(w.sto.c_str());
    TOLUnitFamily<COLUnitKindVI> family;
    KV_FUZZ_CHECK(family.Open(0, &w.boards, &storage) == 0);
    _taguuid_t id;
    std::memset(&id, 0x5C, sizeof(id));
    char staged[512] = {};
    KV_FUZZ_CHECK(COLUnitKindVI::StagingUnitFile(&id, staged) == 0);
    kvfuzz::WriteFile(staged, std::vector<uint8_t>(in.Data(), in.Data() + in.Size()));
    CSink sink;
    KV_FUZZ_CHECK(family.Download()->Begin(&id, &sink) == 0);
    KV_FUZZ_CHECK(family.Run() == 0);
    w.net.DispatchFinished();
    KV_FUZZ_CHECK(family.Download()->IsFinished() == 1);
    int before = 0;
    w.boards.GetUnitCount(&before);
    const int ret = family.Install(&id);
    int after = 0;
    w.boards.GetUnitCount(&after);
    KV_FUZZ_CHECK(after == (ret == 0 ? before + 1 : before));
    if (ret == 0) {
        IUnitBase* copy = nullptr;
        KV_FUZZ_CHECK(w.boards.GetUnitByIdx(0, &copy) == 0);
        uint32_t attr = 0;
        copy->GetAttr(&attr);
        KV_FUZZ_CHECK(attr == UNIT_ATTR_COPY);
        _taguuid_t copyId;
        copy->GetUuid(&copyId);
        copy->Release();
        // The controller keeps its list in memory: one run's copy goes again.
        KV_FUZZ_CHECK(w.boards.RemoveUnit(copyId) == 0);
    }
    family.Close();
}

// Seeds: two pages with and without pictures, a failed page, and a board's
// own packed form for the install.
extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    auto record = [](uint8_t id, const char16_t* title, const char16_t* key) {
        tagOLCBNUnitIdxWithPic_t rec;
        std::memset(&rec, 0, sizeof(rec));
        std::memset(&rec.unitId, id, sizeof(rec.unitId));
        std::memcpy(rec.title, title, std::char_traits<char16_t>::length(title) * 2);
        std::memcpy(rec.picName, key, std::char_traits<char16_t>::length(key) * 2);
        rec.version = 1;
        const auto* p = reinterpret_cast<const uint8_t*>(&rec);
        return std::vector<uint8_t>(p, p + sizeof(rec));
    };
    std::vector<uint8_t> search = {0, 2};
    search = kvfuzz::Concat(search, {2, 3, 0});
    search = kvfuzz::Concat(search, record(1, u"A", u"KA"));
    search = kvfuzz::Concat(search, record(2, u"B", u""));
    search = kvfuzz::Concat(search, {1, 0x81, 1, 3, 0});  // picture, failed page, page again
    search = kvfuzz::Concat(search, record(3, u"C", u"KC"));
    search = kvfuzz::Concat(search, {0, 1, 1});
    kvfuzz::WriteSeed(folder, "pages", search);

    CWorld& w = World();
    IUnitBase* base = nullptr;
    KV_FUZZ_CHECK(w.boards.CreateUnit(1, &base) == 0);
    base->SetTitle(u"Shared board");
    auto* board = dynamic_cast<IVIUnit*>(base);
    for (int item : {1051, 1037}) {
        IVIMeter* m = nullptr;
        KV_FUZZ_CHECK(w.boards.CreateMeter(item, &m, 0.0f) == 0);
        board->InsertMeter(99, m);
        m->Release();
    }
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    KV_FUZZ_CHECK(w.boards.PackUnit(&pack, base) == 0);
    kvfuzz::WriteSeed(folder, "install",
                      kvfuzz::Concat({1}, std::vector<uint8_t>(pack.mem.data, pack.mem.data + pack.mem.size)));
    FreeDataPack(&pack);
    base->Release();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Bytes in(data, size);
    World().cloud.in = &in;
    if ((in.Take() & 1) == 0) {
        Search(in);
    } else {
        Install(in);
    }
    World().cloud.in = nullptr;
    kvfuzz::Sandbox::Get().CheckContained();
    return 0;
}
