// The cloud's answers to the service-provider requests, as the group manager
// takes them: provider groups (texts without terminators, hostile logo and
// photo ids, staff and hotline lists), bulletin pages (totals that lie, more
// bulletins than asked, picture ids), the picture files themselves, and pages
// of maintenance, repair and rescue sessions. The input is the back end's
// script: each request the manager sends takes the next answer off it.
//
// What must hold: no crash; every staging file the manager names lies in the
// pictures' staging folder; nothing is written outside the work folder; every
// record read back (provider, bulletins, sessions, running and stored) has
// terminated texts, counts that match its arrays, and picture paths inside
// the work folder.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "online/accounts/COLMgrUserGroup.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/IOLCBNActionGroupDownloadBulletinPic.h"
#include "online/core/net/IOLCBNActionGroupDownloadLogo.h"
#include "online/core/net/IOLCBNActionGroupDownloadMemberPhoto.h"
#include "online/core/net/IOLCBNActionGroupGetBulletins.h"
#include "online/core/net/IOLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/IOLCBNActionGroupQueryRepairSessions.h"
#include "online/core/net/IOLCBNActionGroupQuerySuccorSessions.h"
#include "online/core/net/IOLCBNActionGroupSearchMyGroups.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/net/IOLCBNMgrSinkGroup.h"
#include "online/core/net/OLNewActionID.h"
#include "online/storage/COLMgrSto.h"

namespace {

// Plays a scripted cloud against a real group manager and checks what the manager then reports.
// Each input opens the account in a storage manager shared by the whole process, installs a
// network manager with ScriptedCloud as its sink, and alternates delivery of finished requests
// with the group manager's own turns. The answers are cut from one byte cursor, so the order in
// which requests arrive decides which bytes become which field. ReadBack runs twice, before and
// after the searches are ended. Script writes seeds in the same layout, so a changed read here
// needs the same change there.
const char16_t kAccount[] = u"fz";

// Answers one request at a time off the script; an exhausted script fails
// every request.
class ScriptedCloud final : public IOLCBNMgrSink, public IOLCBNMgrSinkGroup {
public:
    explicit ScriptedCloud(kvfuzz::Bytes* in) : m_in(in) {}

    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    IOLCBNMgrSinkUser* GetUserSink() override { return nullptr; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return nullptr; }
    IOLCBNMgrSinkMB* GetMBSink() override { return nullptr; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return nullptr; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return nullptr; }
    IOLCBNMgrSinkStat* GetStatSink() override { return nullptr; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return this; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return nullptr; }
    int SearchDeviceVersion(IOLCBNAction*) override { return -1; }
    int DownloadDeviceSoftware(IOLCBNAction*) override { return -1; }

    // Reads the result code, both list sizes (0 to 3 hotlines, 0 to 4 members), the three numbers
    // and then the texts. The whole group is read even when the code is a failure, so a failed
    // answer uses up script bytes as well. An empty list is handed over as count 0 with a null
    // pointer.
    int SearchMyGroups(IOLCBNAction* request) override
    {
        auto* r = static_cast<IOLCBNActionGroupSearchMyGroups*>(request);
        int code = Code();
        tagOLCBNSPGroup_t group{};
        std::vector<tagOLCBNSPHotline_t> hotlines(m_in->Take() % 4);
        std::vector<tagOLCBNSPMember_t> members(m_in->Take() % 5);
        group.providerId = static_cast<int32_t>(Word());
        group.providerType = static_cast<int32_t>(Word());
        group.services = Word();
        Text(group.name);
        Text(group.address);
        Text(group.logoName);
        for (auto& h : hotlines) {
            Text(h.name);
            Text(h.phone);
        }
        for (auto& m : members) {
            Text(m.name);
            Text(m.portraitName);
        }
        group.hotlineCount = static_cast<int32_t>(hotlines.size());
        group.hotlines = hotlines.empty() ? nullptr : hotlines.data();
        group.memberCount = static_cast<int32_t>(members.size());
        group.members = members.empty() ? nullptr : members.data();
        r->SetResult(code, &group);
        return request->Finish();
    }
    int GroupDownloadLogo(IOLCBNAction* request) override
    {
        auto* r = static_cast<IOLCBNActionGroupDownloadLogo*>(request);
        r->SetResult(Picture(r->GetDstFile()));
        return request->Finish();
    }
    int GroupDownloadMemberPhoto(IOLCBNAction* request) override
    {
        auto* r = static_cast<IOLCBNActionGroupDownloadMemberPhoto*>(request);
        r->SetResult(Picture(r->GetDstFile()));
        return request->Finish();
    }
    int GroupGetBulletins(IOLCBNAction* request) override
    {
        auto* r = static_cast<IOLCBNActionGroupGetBulletins*>(request);
        int code = Code();
        // The total is drawn separately from the page size below, so the two need not agree: a
        // total of 0 can come with a page of 5 bulletins.
        int total = static_cast<int>(Word() % 64);
        std::vector<tagOLCBNSPBulletin_t> page(m_in->Take() % 6);
        std::vector<std::vector<std::u16string>> names(page.size());
        std::vector<std::vector<char16_t*>> lists(page.size());
        for (size_t i = 0; i < page.size(); ++i) {
            page[i] = tagOLCBNSPBulletin_t{};
            page[i].publishTime = static_cast<int32_t>(Word());
            Text(page[i].title);
            int pictures = m_in->Take() % 4;
            for (int j = 0; j < pictures; ++j) {
                char16_t id[64];
                Text(id);
                // The length is passed explicitly because an id that fills all 64 units has no
                // terminator to stop at; the string's own data() then ends with one.
                names[i].push_back(std::u16string(id, 64));
            }
            // Pointers are collected in a second pass, once names[i] has its final size, so that
            // no later growth can move a string they point into.
            for (auto& n : names[i]) {
                lists[i].push_back(n.data());
            }
            page[i].pictureCount = pictures;
            page[i].pictures = lists[i].empty() ? nullptr : lists[i].data();
        }
        r->SetResult(code, total, static_cast<int>(page.size()), page.empty() ? nullptr : page.data());
        return request->Finish();
    }
    int GroupGetBulletinPic(IOLCBNAction* request) override
    {
        auto* r = static_cast<IOLCBNActionGroupDownloadBulletinPic*>(request);
        r->SetResult(Picture(r->GetDstFile()));
        return request->Finish();
    }
    int CommitMaintainSession(IOLCBNAction* request) override { return Fail(request); }
    int CommitRepairSession(IOLCBNAction* request) override { return Fail(request); }
    int CommitSuccorSession(IOLCBNAction* request) override { return Fail(request); }
    int QueryMaintainSessions(IOLCBNAction* request) override
    {
        return Sessions<tagOLCBNSPMaintainSession_t>(static_cast<IOLCBNActionGroupQueryMaintainSessions*>(request));
    }
    int QueryRepairSessions(IOLCBNAction* request) override
    {
        return Sessions<tagOLCBNSPMaintainSession_t>(static_cast<IOLCBNActionGroupQueryRepairSessions*>(request));
    }
    int QuerySuccorSessions(IOLCBNAction* request) override
    {
        return Sessions<tagOLCBNSPSuccorSession_t>(static_cast<IOLCBNActionGroupQuerySuccorSessions*>(request));
    }

private:
    // Maps one script byte to a result: 0 to 159 succeed, 160 to 199 give -17, and the rest spread
    // over -1 to -30. For example 200 % 30 is 20, which gives -21, and 210 % 30 is 0, which gives
    // -1. The size is tested first so that a used-up script fails instead of yielding a success.
    int Code()
    {
        if (m_in->Size() == 0) {
            return -1;
        }
        uint8_t b = m_in->Take();
        return b < 160 ? 0 : (b < 200 ? -17 : -static_cast<int>(b % 30) - 1);
    }
    // Reads the highest byte first, so 00 00 01 F5 gives 501; Script::Word writes the same order.
    uint32_t Word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w = (w << 8) | m_in->Take();
        }
        return w;
    }
    // Up to N units; a text that fills the whole field has no terminator.
    template <size_t N>
    void Text(char16_t (&out)[N])
    {
        std::memset(out, 0, sizeof(out));
        size_t n = m_in->Take();
        // A length byte of 255 means the full field, so a field longer than 255 units can be
        // filled too. Other lengths are cut to N, and a text shorter than N ends in the zeros set
        // above.
        if (n == 255) {
            n = N;
        }
        n = n < N ? n : N;
        for (size_t i = 0; i < n; ++i) {
            out[i] = static_cast<char16_t>(m_in->Take() | (m_in->Take() << 8));
        }
    }
    // A picture download: the staging file the manager named must lie in
    // the staging folder; a success leaves a file of a few bytes there.
    int Picture(const char* dst)
    {
        std::string path = dst != nullptr ? dst : "";
        char folder[512];
        KV_FUZZ_CHECK(OLNetGetUserPicPath(folder) == 0);
        KV_FUZZ_CHECK(path.rfind(folder, 0) == 0);
        // The search starts right behind the folder's text, which therefore has to end in a slash.
        // Another slash after that point would mean a subfolder, and the staging file must lie
        // directly in the folder.
        KV_FUZZ_CHECK(path.find('/', std::strlen(folder)) == std::string::npos);
        KV_FUZZ_CHECK(path.find("/..") == std::string::npos);
        // The result is drawn only after the path checks, so the name the manager chose is checked
        // for failing downloads as well. A success writes 0 to 47 bytes, which includes an empty
        // file.
        int code = Code();
        if (code == 0) {
            std::vector<uint8_t> bytes(m_in->Take() % 48);
            for (auto& b : bytes) {
                b = m_in->Take();
            }
            kvfuzz::WriteFile(path, bytes);
        }
        return code;
    }
    // Refuses the request without calling Finish(), unlike the handlers that give it a scripted
    // result.
    int Fail(IOLCBNAction* request)
    {
        (void)request;
        return -1;
    }
    // Answers one page of up to 7 records for the three session queries; repair pages use the same
    // record type as maintenance pages. Records are filled as raw bytes, so TRecord must stay a
    // plain structure without owning members.
    template <class TRecord, class TRequest>
    int Sessions(TRequest* r)
    {
        int code = Code();
        int total = static_cast<int>(Word() % 64);
        std::vector<TRecord> page(m_in->Take() % 8);
        for (auto& s : page) {
            uint8_t* p = reinterpret_cast<uint8_t*>(&s);
            // Only the first 16 bytes of a record come from the script, which keeps pages short.
            // In the rest, i * 7 has a zero low byte only where i is a multiple of 256, never
            // twice in a row, so no 16-bit unit there is zero.
            for (size_t i = 0; i < sizeof(s); ++i) {
                p[i] = i < 16 ? m_in->Take() : static_cast<uint8_t>(i * 7);  // texts without terminators
            }
        }
        r->SetResult(code, total, static_cast<int>(page.size()), page.empty() ? nullptr : page.data());
        return r->Finish();
    }

    // Not owned. It is the same cursor the main loop tests for remaining bytes, so answering
    // requests is what brings that loop to its end.
    kvfuzz::Bytes* m_in;
};

// The callbacks do nothing because results are judged by polling the manager in ReadBack, not by
// notifications.
class Sink final : public IOLIFSearchSink {
public:
    void OnFinished(int) override {}
    void OnPicUpdate(int, int) override {}
};

// Tests the last unit of the field, not just for a zero somewhere: a text cut to N - 1 units
// passes, while one that ends early but leaves a nonzero last unit fails.
template <size_t N>
void CheckText(const char16_t (&text)[N])
{
    KV_FUZZ_CHECK(text[N - 1] == 0);
}

// An empty path is accepted and stands for no picture; any other has to start with the work
// folder.
void CheckPath(const char* path)
{
    KV_FUZZ_CHECK(path != nullptr);
    std::string p = path;
    KV_FUZZ_CHECK(p.size() < 512);
    if (!p.empty()) {
        KV_FUZZ_CHECK(p.rfind(kvfuzz::Sandbox::Get().Work(), 0) == 0);
        KV_FUZZ_CHECK(p.find("/../") == std::string::npos);
    }
}

// Works on any state of the manager, during a search or after its end. A vehicle without a
// provider or without a bulletin search is skipped, whereas the session counts must be readable
// even when no such search was begun.
void ReadBack(COLMgrUserGroup& mgr, const _taguuid_t* vehicles, int count)
{
    for (int v = 0; v < count; ++v) {
        tagOLSPGroup_t group{};
        if (mgr.GetSPByVehicle(&vehicles[v], &group) == 0) {
            CheckText(group.name);
            CheckText(group.address);
            CheckPath(group.logoPath);
            // Count and pointer must agree both ways: no entries means a null array, and a null
            // array means no entries.
            KV_FUZZ_CHECK(group.hotlineCount >= 0 && (group.hotlineCount == 0) == (group.hotlines == nullptr));
            KV_FUZZ_CHECK(group.memberCount >= 0 && (group.memberCount == 0) == (group.members == nullptr));
            for (int i = 0; i < group.memberCount; ++i) {
                CheckText(group.members[i].name);
                CheckPath(group.members[i].photoPath);
            }
            OLFreeSPGroup(&group);
        }
        int32_t n = 0;
        if (mgr.GetSearchBulletinsRetRecordCntByVehicle(&vehicles[v], &n) == 0) {
            KV_FUZZ_CHECK(n >= 0 && n < 4096);
            // Runs from -1 to n inclusive, so one index beyond each end is tried along with the
            // valid ones.
            for (int i = -1; i <= n; ++i) {
                tagOLSPBulletin_t b{};
                int r = mgr.GetSearchBulletinsRetRecordByVehicle(&vehicles[v], i, &b);
                // An index outside the range must never succeed, but one inside it may still be
                // refused with -1. With n = 2, indexes -1 and 2 must not return 0, while 0 and 1
                // may return 0 or -1.
                KV_FUZZ_CHECK((r == 0) == (i >= 0 && i < n) || r == -1);
                if (r == 0) {
                    CheckText(b.title);
                    for (int j = 0; j < b.pictureCount; ++j) {
                        CheckPath(b.picturePaths[j]);
                    }
                }
                OLFreeSPBulletin(&b);
            }
        }
    }
    int32_t n = 0;
    KV_FUZZ_CHECK(mgr.GetSearchSuccorSessionsRetRecordCnt(&n) == 0);
    for (int i = -1; i <= n; ++i) {
        tagOLCBNSPSuccorSession_t s{};
        int r = mgr.GetSearchSuccorSessionsRetRecord(i, &s);
        // Stricter than for bulletins: each index from 0 to n - 1 has to succeed here.
        KV_FUZZ_CHECK((r == 0) == (i >= 0 && i < n));
    }
    KV_FUZZ_CHECK(mgr.GetSearchMaintainSessionsRetRecordCnt(&n) == 0);
    for (int i = -1; i <= n; ++i) {
        tagOLCBNSPMaintainSession_t s{};
        int r = mgr.GetSearchMaintainSessionsRetRecord(i, &s);
        KV_FUZZ_CHECK((r == 0) == (i >= 0 && i < n));
    }
}

COLMgrSto* Storage()
{
    // Built and started once, on the first input, and never deleted, so its thread and state carry
    // over from input to input. Whatever must not carry over has to be cleared by the caller.
    static COLMgrSto* sto = [] {
        kvfuzz::Platform();
        // The storage thread sleeps between its turns; with instant sleeps the
        // test clock would race ahead and its idle sweep would free cached
        // group records while the manager still reads them. The clock stands
        // still here, as a real minute never passes inside one call.
        SysTestClockSetInstantSleep(0);
        OLSetWorkPath(kvfuzz::Sandbox::Get().Work().c_str());
        auto* s = new COLMgrSto();
        KV_FUZZ_CHECK(s->Start() == 0);
        return s;
    }();
    return sto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192) {
        return 0;
    }
    COLMgrSto* sto = Storage();
    std::error_code ec;
    // Removes what an earlier input stored, before OpenUser can load it, so that a result depends
    // on its own bytes alone. The last folder name repeats kAccount and must change with it. The
    // error code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(kvfuzz::Sandbox::Get().Work() + "logic_sto/fz", ec);
    std::filesystem::remove_all(kvfuzz::Sandbox::Get().Work() + "logic_net", ec);
    KV_FUZZ_CHECK(sto->OpenUser(kAccount) == 0);
    IOLCBSMgrSinkUser* user = sto->GetStoCtrlUser();
    KV_FUZZ_CHECK(user != nullptr);

    kvfuzz::Bytes in(data, size);
    // The first two bytes steer the run and the rest is the cloud's script. Bits 0 and 1 of the
    // flags start the maintenance and rescue searches; the page size is 1 to 6, so a byte of 2
    // gives 3.
    const uint8_t flags = in.Take();
    const int pageSize = 1 + in.Take() % 6;
    _taguuid_t vehicles[2];
    SysMemSet(&vehicles[0], 0xA1, sizeof(_taguuid_t));
    SysMemSet(&vehicles[1], 0xB2, sizeof(_taguuid_t));
    tagOLCBNVehicleInfo_t records[2]{};
    records[0].base.vehicleId = vehicles[0];
    records[1].base.vehicleId = vehicles[1];
    user->SetVehicles(2, records);
    // Vehicle B has a provider from the start, so its searches run whatever
    // the loader stores for A.
    tagOLCBNSPGroup_t known{};
    known.providerId = 9;
    user->SetGroup(&vehicles[1], &known);

    ScriptedCloud cloud(&in);
    COLNetActionMgr net(&cloud);
    // The global pointer now refers to an object on this call's stack, so it has to be cleared
    // before the function returns.
    OLSetNetActionMgr(&net);
    net.Start();
    {
        COLMgrUserGroup mgr;
        mgr.SetUserStorage(user, kAccount);
        mgr.Open(1, nullptr);
        // Destroyed before mgr when the block ends, so the End calls and Close() must come first,
        // while the sink the searches were given still exists.
        Sink sink;
        mgr.SearchBulletinsBeginByVehicle(&vehicles[1], pageSize, 0, 0x7fffffff, &sink);
        if (flags & 1) {
            mgr.SearchMaintainSessionsBeginByVehicle(&vehicles[1], 0, 0x7fffffff, pageSize, &sink);
        }
        if (flags & 2) {
            mgr.SearchSuccorSessionsBeginByVehicle(&vehicles[1], 0, 0x7fffffff, pageSize, &sink);
        }
        // Ends when the script is used up, or after 80 turns if the manager stops asking. Each
        // turn delivers finished requests before Run(), so the manager can act on those answers in
        // the same turn.
        for (int turn = 0; turn < 80 && in.Size() > 0; ++turn) {
            net.DispatchFinished();
            mgr.Run();
            // No bulletin search was begun for the first vehicle, and the session searches depend
            // on the flags, so the Next and End calls also reach the manager without a running
            // search.
            mgr.SearchBulletinsNextByVehicle(&vehicles[0]);
            mgr.SearchBulletinsNextByVehicle(&vehicles[1]);
            mgr.SearchMaintainSessionsNextByVehicle();
            mgr.SearchSuccorSessionsNextByVehicle();
        }
        ReadBack(mgr, vehicles, 2);
        mgr.SearchBulletinsEndByVehicle(&vehicles[0]);
        mgr.SearchBulletinsEndByVehicle(&vehicles[1]);
        mgr.SearchMaintainSessionsEndByVehicle();
        mgr.SearchSuccorSessionsEndByVehicle();
        // The same checks once more, now on what the manager still reports after its searches have
        // ended.
        ReadBack(mgr, vehicles, 2);
        mgr.Close();
    }
    // Requests are stopped only after the manager's block has closed, and the global pointer is
    // cleared while net still exists.
    net.Stop();
    OLSetNetActionMgr(nullptr);
    sto->CloseUser();
    kvfuzz::Sandbox::Get().CheckContained();
    return 0;
}

namespace {

// Seeds: answers as a sane cloud gives them, written field by field in the
// order the scripted back end reads them.
struct Script {
    std::vector<uint8_t> bytes;
    void Byte(uint8_t b) { bytes.push_back(b); }
    void Word(uint32_t w)
    {
        for (int i = 3; i >= 0; --i) {
            bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
        }
    }
    // The length takes one byte, so texts must stay below 255 units: ScriptedCloud::Text reads 255
    // as a full field, and longer sizes would wrap.
    void Text(const std::u16string& t)
    {
        bytes.push_back(static_cast<uint8_t>(t.size()));
        for (char16_t c : t) {
            bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
    }
    // Follows the reading order of SearchMyGroups: both counts first, then the words for provider
    // id, type (2) and services (7), then the texts. One member is written per photo, at most 4,
    // since the reader takes that count modulo 5.
    void Group(uint32_t provider, const std::u16string& logo, const std::vector<std::u16string>& photos)
    {
        Byte(0);  // success
        Byte(1);  // one hotline
        Byte(static_cast<uint8_t>(photos.size()));
        Word(provider);
        Word(2);
        Word(7);
        Text(u"Workshop");
        Text(u"Main street 1");
        Text(logo);
        Text(u"desk");
        Text(u"110");
        for (auto& p : photos) {
            Text(u"staff");
            Text(p);
        }
    }
    // The code is a raw script byte, not a result. Pass 0 or a value from 160 up: 1 to 159 also
    // read as success, and the reader would then expect the length that is left out here. Content
    // is limited to 47 bytes by the reader's modulo.
    void Picture(uint8_t code, const std::string& content)
    {
        Byte(code);
        if (code == 0) {
            Byte(static_cast<uint8_t>(content.size()));
            bytes.insert(bytes.end(), content.begin(), content.end());
        }
    }
    // Stays in step with GroupGetBulletins only with up to 5 bulletins, up to 3 pictures each and
    // a total below 64, as larger values are reduced when read.
    void BulletinPage(uint32_t total, const std::vector<std::vector<std::u16string>>& pictures)
    {
        Byte(0);
        Word(total);
        Byte(static_cast<uint8_t>(pictures.size()));
        for (auto& list : pictures) {
            Word(1700000000);
            Text(u"News");
            Byte(static_cast<uint8_t>(list.size()));
            for (auto& id : list) {
                Text(id);
            }
        }
    }
};

}  // namespace

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    {
        // Group of A with logo and photos; bulletins of B with pictures.
        Script s;
        s.Byte(0);
        s.Byte(2);
        s.Group(501, u"logo-1", {u"p-0", u""});  // turn 1: A's group
        s.BulletinPage(3, {{u"b-0"}, {}});       // turn 1: B's first page
        s.Picture(0, "LOGO");                    // turn 2: the logo
        s.Picture(0, "B0");                      // turn 2: the bulletin picture
        s.BulletinPage(3, {{u"b-1", u"b-2"}});   // turn 2: the next page
        s.Picture(0, "P0");
        // A failed download: byte 200 reads as -21, so no length or content follows it.
        s.Picture(200, "");
        s.Picture(0, "B1");
        s.Picture(0, "B2");
        kvfuzz::WriteSeed(folder, "group_and_bulletins", s.bytes);
    }
    {
        // No provider for A; B's bulletin ids try to leave their folder.
        Script s;
        s.Byte(0);
        s.Byte(1);
        s.Byte(170);  // -17
        s.BulletinPage(1, {{u"../../escape", u"a/b", u".."}});
        for (int i = 0; i < 8; ++i) {
            s.Picture(0, "X");
        }
        kvfuzz::WriteSeed(folder, "hostile_ids", s.bytes);
    }
    {
        // Session pages of maintenance and rescue searches.
        Script s;
        // Flags 3 start both session searches, and the next byte, 2, gives a page size of 3.
        s.Byte(3);
        s.Byte(2);
        s.Byte(210);  // A's group fails
        s.BulletinPage(0, {});
        for (int page = 0; page < 3; ++page) {
            s.Byte(0);
            s.Word(5);
            s.Byte(2);
            // Two records of 16 bytes each, the part of a record that Sessions takes from the
            // script.
            for (int i = 0; i < 2 * 16; ++i) {
                s.Byte(static_cast<uint8_t>(page * 16 + i));
            }
        }
        kvfuzz::WriteSeed(folder, "session_pages", s.bytes);
    }
    return 0;
}
