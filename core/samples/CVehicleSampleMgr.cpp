/*
 * Keeps the tour list, the tour files and the running recording in step, with the list, the cache
 * and the upload snapshot used under one mutex. Init creates the helpers and settles entries left
 * over from an earlier run, and the other calls need it first. Process steps the recorder and
 * moves the running tour's entry from unlisted to recording to waiting for upload. An upload runs
 * as BeginUploadTours, NextUploadTour until it returns 5, SetTourUploaded for what arrived, then
 * EndUploadTours. Uninit expires old tours, deletes unlisted files if the list allows it, and
 * frees the helpers.
 */
#include "core/samples/CVehicleSampleMgr.h"

#include <cstring>
#include <vector>

#include "core/foundation/CGlobalSetting.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVSMDeviceTourBuilder.h"
#include "core/samples/CVSMMgrInfo.h"
#include "core/samples/CVSMTourCache.h"
#include "core/samples/CVSMTourRecorder.h"
#include "systemlib/system/SysSafeRead.h"

namespace Obd2Core {

namespace {

// Holds the mutex for a scope, so the many early returns below cannot leave it locked. It may be
// nested on one thread, as GetTourSampleByIdx does. Copying is deleted because a second destructor
// would unlock once too often.
class CLock {
public:
    explicit CLock(sysHandle h) : m_h(h) { SysLockMutex(m_h); }
    ~CLock() { SysUnlockMutex(m_h); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    sysHandle m_h;
};

constexpr int32_t kSecondsPerDay = 86400;

} // namespace

CVehicleSampleMgr::CVehicleSampleMgr() : m_hMutex(SysCreateMutex()) {}

CVehicleSampleMgr::~CVehicleSampleMgr()
{
    Uninit();
    SysCloseMutex(m_hMutex);
}

// No size is passed along, so out must have room for the whole path; the callers here give it
// SYS_MAX_PATH characters.
void CVehicleSampleMgr::TourFilePath(const _taguuid_t& id, char* out) const
{
    SysMakeUuidPath(m_szFolder, "%s.db", &id, out);
}

int CVehicleSampleMgr::Init(CVehicleToolBox* toolBox)
{
    CLock lock(m_hMutex);
    // A second Init without Uninit keeps the running helpers and ignores the new toolBox.
    if (m_nOpen != 0) {
        return 0;
    }
    m_pBox = toolBox;
    SysStrCpy(m_szFolder, SYS_MAX_PATH, toolBox != nullptr ? toolBox->GetVehicleDir() : "");
    SysStrCat(m_szFolder, SYS_MAX_PATH, "sample/");
    m_pRecorder = new CVSMTourRecorder(toolBox);
    m_pList = new CVSMMgrInfo(m_szFolder);
    m_pCache = new CVSMTourCache(toolBox, m_szFolder);
    m_pBuilder = new CVSMDeviceTourBuilder(toolBox, m_szFolder);
    m_nRegistered = 0;
    // Asked once, before RebuildList changes the list, because the answer also decides the trust
    // further down.
    const int damaged = m_pList->IsDamaged();
    if (damaged != 0) {
        RebuildList();
    }
    RepairRecording();
    m_pList->SetModified();
    // Trust needs both an undamaged list at the start and a save that returned 0. After a rebuild
    // it stays 0 until the next Init, so files that could not be listed survive this session's
    // Uninit.
    m_nListTrusted = (damaged == 0 && m_pList->Save(1) == 0) ? 1 : 0;
    m_nOpen = 1;
    return 0;
}

// Runs from Init before any recording is stepped, so an entry still flagged as recording belongs
// to an earlier run. It ends in one of three ways: refreshed from its file, kept with its old
// record, or removed because the file neither loads nor exists.
void CVehicleSampleMgr::RepairRecording()
{
    for (int i = 0; i < m_pList->Count();) {
        CVSMMgrInfo::tagSample_t& e = m_pList->At(i);
        if ((e.flags & CVSMMgrInfo::kFlagRecording) == 0) {
            ++i;
            continue;
        }
        char path[SYS_MAX_PATH];
        TourFilePath(e.info.uuid, path);
        // The tour file was saved after the entry: its record is the newer.
        CTourSample* tour = new CTourSample(m_pBox, 0);
        const int loaded = tour->LoadFromFile(m_szFolder, &e.info.uuid);
        tagTourSample_t rec;
        std::memset(&rec, 0, sizeof(rec));
        // The id is compared as well, so that a file holding another tour's record cannot
        // overwrite this entry.
        if (loaded == 0 && tour->GetTourInfo(&rec) == 0 && std::memcmp(&rec.uuid, &e.info.uuid, sizeof(rec.uuid)) == 0) {
            m_pList->Replace(i, CVSMMgrInfo::kFlagUpload, rec);
            ++i;
        } else if (loaded == 0 || SysPathExists(path) != 0) {
            // Still there though not readable now: the entry is kept.
            e.flags = CVSMMgrInfo::kFlagUpload;
            m_pList->SetModified();
            ++i;
        } else {
            // i is not advanced here: after the removal the next entry has this index, and
            // stepping on would skip it.
            m_pList->Remove(i);
        }
        tour->Release();
    }
}

int CVehicleSampleMgr::Uninit()
{
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return 0;
    }
    // Expiry comes before the sweep, so a file whose deletion failed there is already unlisted and
    // gets a second try below.
    ExpireTours();
    // Files are swept only if the list was trusted since Init, this save returned 0 and no change
    // is left unsaved. Otherwise the list on disk might not name a tour whose file would be
    // deleted.
    if (m_nListTrusted != 0 && m_pList->Save(1) == 0 && m_pList->IsModified() == 0) {
        SweepOrphans();
    }
    delete m_pCache;
    m_pCache = nullptr;
    delete m_pRecorder;
    m_pRecorder = nullptr;
    delete m_pList;
    m_pList = nullptr;
    delete m_pBuilder;
    m_pBuilder = nullptr;
    m_upload.clear();
    m_nUploadCursor = -1;
    m_nRegistered = 0;
    m_nOpen = 0;
    return 0;
}

void CVehicleSampleMgr::ExpireTours()
{
    int keep = m_pBox != nullptr ? m_pBox->m_nKeepDays : CGlobalSetting::kDefaultKeepDays;
    // Zero or a negative setting means the default number of days, not that every tour expires.
    if (keep <= 0) {
        keep = CGlobalSetting::kDefaultKeepDays;
    }
    const int64_t now = SysGetTime();
    int removed = 0;
    // Walks from the end, so that removing entry i does not shift the entries still to be visited.
    for (int i = m_pList->Count() - 1; i >= 0; --i) {
        const CVSMMgrInfo::tagSample_t& e = m_pList->At(i);
        // The division drops part days. With keep at 30, a tour begun 30 days and 23 hours ago
        // gives 30 and stays; at 31 full days it goes. A begin time in the future gives zero or
        // less and stays too.
        const int64_t days = (now - static_cast<int64_t>(e.info.nBeginTime)) / kSecondsPerDay;
        if (days > keep) {
            char path[SYS_MAX_PATH];
            TourFilePath(e.info.uuid, path);
            m_pCache->Remove(e.info.uuid);
            SysSafeFileDelete(path);
            // e refers into the list, so the entry is removed last, after its id has served the
            // cache and the path.
            m_pList->Remove(i);
            removed = 1;
        }
    }
    if (removed != 0) {
        m_pList->Save(1);
    }
}

void CVehicleSampleMgr::ListTourFiles(std::vector<_taguuid_t>& out) const
{
    _tagSysFindData_t data;
    std::memset(&data, 0, sizeof(data));
    sysHandle h = SysFindFirst(m_szFolder, &data);
    if (h == nullptr) {
        return;
    }
    do {
        if (data.dirFlag != 0) {
            // In a do-while loop, continue goes to the SysFindNext test, so a skipped name still
            // moves the search on.
            continue;
        }
        // The id is the text before the first dot, so a longer ending after \".db\" still yields
        // the same tour. \"mgr.db\" has a stem of three characters and is passed over, which keeps
        // the list file itself out of the sweep.
        const char* dot = std::strchr(data.name, '.');
        const size_t stem = dot != nullptr ? static_cast<size_t>(dot - data.name) : std::strlen(data.name);
        if (stem != kTourIdChars) {
            continue;
        }
        char text[kTourIdChars + 1];
        std::memcpy(text, data.name, kTourIdChars);
        text[kTourIdChars] = 0;
        if (SysIsUuidStr(text) == 0) {
            continue;
        }
        _taguuid_t id;
        if (SysStrToUuid(text, &id) != 0) {
            continue;
        }
        // Several files can share one id, such as a tour file and a companion with a longer
        // ending; each id is handed out once.
        bool seen = false;
        for (const _taguuid_t& known : out) {
            seen = seen || std::memcmp(&known, &id, sizeof(id)) == 0;
        }
        if (!seen) {
            out.push_back(id);
        }
    } while (SysFindNext(h, &data) == 0);
    SysFindClose(h);
}

void CVehicleSampleMgr::RebuildList()
{
    // Every tour file that still loads is listed again. Whether it was
    // uploaded is lost with the list: it waits for upload, which the cloud
    // takes again by its id.
    std::vector<_taguuid_t> ids;
    ListTourFiles(ids);
    int listed = 0;
    for (const _taguuid_t& id : ids) {
        CTourSample* tour = new CTourSample(m_pBox, 0);
        tagTourSample_t rec;
        std::memset(&rec, 0, sizeof(rec));
        // Only a tour whose record names its own file: another entry would
        // leave that file unlisted.
        if (tour->LoadFromFile(m_szFolder, &id) == 0 && tour->GetTourInfo(&rec) == 0 &&
            std::memcmp(&rec.uuid, &id, sizeof(id)) == 0 && m_pList->Find(rec.uuid) < 0) {
            m_pList->Insert(CVSMMgrInfo::kFlagUpload, rec);
            ++listed;
        }
        tour->Release();
    }
    m_pList->SetRebuilt();
    // The two numbers differ by the files that did not load or whose record names another tour.
    SysLog("CVehicleSampleMgr: %smgr.db is damaged; rebuilt from %d tour files (%d listed)\n", m_szFolder,
           static_cast<int>(ids.size()), listed);
}

void CVehicleSampleMgr::SweepOrphans()
{
    // Names first, deletions after: the listing is not changed under it.
    std::vector<_taguuid_t> names;
    ListTourFiles(names);
    std::vector<_taguuid_t> orphans;
    for (const _taguuid_t& id : names) {
        // Only the list decides: a file that cannot be read but still has an entry is not an
        // orphan.
        if (m_pList->Find(id) < 0) {
            orphans.push_back(id);
        }
    }
    for (const _taguuid_t& id : orphans) {
        char path[SYS_MAX_PATH];
        TourFilePath(id, path);
        SysSafeFileDelete(path);
    }
}

int CVehicleSampleMgr::Process()
{
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    // The recorder steps first, so the tour fetched next already reflects this round.
    m_pRecorder->Process();
    CTourSample* tour = nullptr;
    if (m_pRecorder->GetCurTourSample(&tour) != 0 || tour == nullptr) {
        // With no running tour the mark is cleared, so the next tour starts out unlisted.
        m_nRegistered = 0;
        return 0;
    }
    tagTourSample_t rec;
    std::memset(&rec, 0, sizeof(rec));
    tour->GetTourInfo(&rec);
    // m_nRegistered says that the running tour has been entered in the list. Until IsTour accepts
    // it, a tour stays unlisted.
    if (m_nRegistered != 0) {
        const int idx = m_pList->Find(rec.uuid);
        if (tour->IsRecording() == 0) {
            // The recorder lets go of the finished tour here; the reference fetched above keeps it
            // usable until the Release at the end.
            m_pRecorder->DropTour();
            if (idx >= 0) {
                // A kill between this save and the totals' own leaves the
                // totals behind the list; the next start catches them up.
                m_pList->Replace(idx, CVSMMgrInfo::kFlagUpload, rec);
                m_pList->Save(1);
            }
            m_nRegistered = 0;
        } else if (idx >= 0) {
            m_pList->Replace(idx, CVSMMgrInfo::kFlagRecording, rec);
            // The refresh on each step uses Save(0); Save(1) is kept for an entry that is added or
            // finished.
            m_pList->Save(0);
        } else {
            // The entry has gone from the list while the tour is still running, so it is entered
            // again.
            m_pList->Insert(CVSMMgrInfo::kFlagRecording, rec);
            m_pList->Save(1);
        }
    } else if (tour->IsTour() != 0) {
        m_pList->Insert(CVSMMgrInfo::kFlagRecording, rec);
        m_pList->Save(1);
        // The running tour joins the cache along with its list entry, because lookups by id go
        // through m_pCache.
        m_pCache->Add(tour);
        m_nRegistered = 1;
    }
    tour->Release();
    return 0;
}

int CVehicleSampleMgr::GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    if (first == nullptr || second == nullptr) {
        return -4;
    }
    std::memset(first, 0, sizeof(*first));
    CLock lock(m_hMutex);
    // Before Init and after Uninit there is no recorder; both requests are then cleared and the
    // call still succeeds. Otherwise the recorder fills only the second.
    if (m_pRecorder == nullptr) {
        std::memset(second, 0, sizeof(*second));
        return 0;
    }
    m_pRecorder->GetPollRequest(second);
    return 0;
}

int CVehicleSampleMgr::GetInstantRequest(_tagVSDAContentRequest_t* request)
{
    if (request != nullptr) {
        // Cleared even though the call is refused, so the caller is not left with old contents.
        std::memset(request, 0, sizeof(*request));
    }
    return -17;
}

int CVehicleSampleMgr::Pause()
{
    // The vehicle thread is paused; the list is saved under the mutex all the
    // same, since the online thread may still be reading or changing it.
    CLock lock(m_hMutex);
    // The running tour's file first, then the list whose entry points at it.
    CTourSample* tour = nullptr;
    if (m_pRecorder != nullptr && m_pRecorder->GetCurTourSample(&tour) == 0 && tour != nullptr) {
        tour->SaveNow();
        tour->Release();
    }
    if (m_pList != nullptr) {
        m_pList->Save(1);
    }
    return 0;
}

int CVehicleSampleMgr::ForceSaveToFileSys()
{
    CLock lock(m_hMutex);
    // The running tour's file first, then the list whose entry points at it.
    CTourSample* tour = nullptr;
    if (m_pRecorder != nullptr && m_pRecorder->GetCurTourSample(&tour) == 0 && tour != nullptr) {
        tour->SaveNow();
        tour->Release();
    }
    if (m_pList != nullptr) {
        m_pList->Save(1);
    }
    return 0;
}

int CVehicleSampleMgr::GetCurTourSample(ITourSample** out)
{
    if (out == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    CTourSample* tour = nullptr;
    // The reference obtained from the recorder passes to the caller, who must release it. On -17
    // out is left untouched.
    if (m_pRecorder == nullptr || m_pRecorder->GetCurTourSample(&tour) != 0 || tour == nullptr) {
        return -17;
    }
    *out = tour;
    return 0;
}

int CVehicleSampleMgr::GetRecordingTourSample(ITourSample** out)
{
    if (out == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    CTourSample* tour = nullptr;
    if (m_pRecorder == nullptr || m_pRecorder->GetCurTourSample(&tour) != 0 || tour == nullptr) {
        return -17;
    }
    if (tour->IsTour() == 0) {
        // A tour that does not count yet is not handed out, so its reference is given back here.
        tour->Release();
        return -17;
    }
    *out = tour;
    return 0;
}

int CVehicleSampleMgr::GetTourCount(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    *count = m_pList->Count();
    return 0;
}

int CVehicleSampleMgr::GetTourCountInTimeSpan(int begin, int end, int* first, int* count)
{
    if (first == nullptr || count == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    // CountInSpan takes the count before the first index, the reverse of this method's own order.
    m_pList->CountInSpan(begin, end, count, first);
    return 0;
}

int CVehicleSampleMgr::GetTourInfoByIdx(int idx, tagTourSample_t* out)
{
    if (out == nullptr || idx < 0) {
        return -4;
    }
    CLock lock(m_hMutex);
    // An index holds only as long as the list does not change. A negative one gives -4 above, one
    // past the end -1.
    if (m_nOpen == 0 || idx >= m_pList->Count()) {
        return -1;
    }
    *out = m_pList->At(idx).info;
    return 0;
}

int CVehicleSampleMgr::GetTourSampleById(const _taguuid_t& tour, ITourSample** out)
{
    if (out == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    *out = nullptr;
    // An unlisted tour gives -17, so the caller can tell it from a listed one that cannot be read,
    // which gives -1.
    if (m_pList->Find(tour) < 0) {
        return -17;
    }
    *out = m_pCache->Get(tour);
    if (*out == nullptr) {
        // The tour stays listed with its record and its file stays on disk
        // (never an orphan); only its samples cannot be had, which the caller
        // learns instead of a success without a tour.
        char text[33];
        SysUuidToStr(&tour, text);
        SysLog("CVehicleSampleMgr: tour %s of %s cannot be read; kept\n", text, m_szFolder);
        return -1;
    }
    return 0;
}

int CVehicleSampleMgr::GetTourSampleByIdx(int idx, ITourSample** out)
{
    if (out == nullptr) {
        return -4;
    }
    *out = nullptr;
    CLock lock(m_hMutex);
    if (m_nOpen == 0 || idx < 0 || idx >= m_pList->Count()) {
        return -1;
    }
    const _taguuid_t id = m_pList->At(idx).info.uuid;
    // The mutex is locked a second time inside this call. Holding it throughout means the index
    // and the id belong to the same state of the list.
    return GetTourSampleById(id, out);
}

int CVehicleSampleMgr::GetToursBeginTime(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    *out = m_pList->GetBeginTime();
    return 0;
}

int CVehicleSampleMgr::GetToursEndTime(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    *out = m_pList->GetEndTime();
    return 0;
}

int CVehicleSampleMgr::IsHasTour(const _taguuid_t* tour, int* has)
{
    if (tour == nullptr || has == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    *has = m_pList->Find(*tour) >= 0 ? 1 : 0;
    return 0;
}

int CVehicleSampleMgr::BeginUploadTours(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    // The waiting records are copied, so the cursor stays valid while Process or SetTourUploaded
    // changes the list. A tour that finishes later is picked up by the next BeginUploadTours.
    m_upload.clear();
    for (int i = 0; i < m_pList->Count(); ++i) {
        const CVSMMgrInfo::tagSample_t& e = m_pList->At(i);
        if ((e.flags & CVSMMgrInfo::kFlagUpload) != 0) {
            m_upload.push_back(e.info);
        }
    }
    m_nUploadCursor = -1;
    *count = static_cast<int>(m_upload.size());
    return m_upload.empty() ? 5 : 0;
}

int CVehicleSampleMgr::NextUploadTour(tagDataPack_t* pack, tagTourSample_t* info)
{
    if (pack == nullptr || info == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    const int n = static_cast<int>(m_upload.size());
    // The cursor starts at -1 and moves before it is used, stopping at n. With two tours it takes
    // 0, 1 and 2, then stays at 2 and returns 5 on each further call. Without a listing the first
    // call already returns 5.
    if (m_nUploadCursor < n) {
        ++m_nUploadCursor;
    }
    if (m_nUploadCursor >= n) {
        return 5;
    }
    CTourSample* tour = m_pCache->Get(m_upload[static_cast<size_t>(m_nUploadCursor)].uuid);
    if (tour == nullptr) {
        // The cursor has already moved past the unreadable tour, so the next call goes on with the
        // one after it.
        return 10;
    }
    int result = tour->GetTourInfo(info);
    if (result == 0) {
        // Sizing and packing in one step: the tour may still grow meanwhile.
        int size = tour->CalcPackDataSize();
        std::vector<uint8_t> buffer(size > 0 ? static_cast<size_t>(size) : 0);
        result = size > 0 ? tour->Pack(buffer.data(), &size) : -1;
        // If the tour outgrew the buffer, Pack answers -19 and size is taken as the room now
        // needed. There is one retry; its result stands.
        if (result == -19 && size > 0) {
            buffer.resize(static_cast<size_t>(size));
            result = tour->Pack(buffer.data(), &size);
        }
        if (result == 0) {
            result = PackDataPack(buffer.data(), size, pack);
        }
    }
    tour->Release();
    return result;
}

int CVehicleSampleMgr::SetTourUploaded(const _taguuid_t* tour)
{
    if (tour == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    const int idx = m_pList->Find(*tour);
    if (idx >= 0) {
        // The flag is changed in place through the reference, which the list cannot notice, hence
        // the explicit SetModified. An unknown id changes nothing and still returns 0.
        m_pList->At(idx).flags &= ~CVSMMgrInfo::kFlagUpload;
        m_pList->SetModified();
        m_pList->Save(1);
    }
    return 0;
}

int CVehicleSampleMgr::EndUploadTours()
{
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    m_upload.clear();
    m_nUploadCursor = -1;
    return 0;
}

int CVehicleSampleMgr::CreateTourSampleFromPack(const tagDataPack_t* pack, ITourSample** out)
{
    if (pack == nullptr || out == nullptr) {
        return -4;
    }
    CLock lock(m_hMutex);
    if (m_nOpen == 0) {
        return -1;
    }
    uint8_t* data = nullptr;
    int size = 0;
    const int unpacked = UnpackDataPack(pack, &data, &size);
    if (unpacked != 0) {
        return unpacked;
    }
    CTourSample* tour = new CTourSample(m_pBox, 0);
    const int result = tour->LoadFromBuffer(data, size);
    // The unpacked bytes belong to this method and are freed whether or not the load succeeded.
    // The new tour is passed out in both cases, so the caller has a reference to release even when
    // the result is not 0.
    delete[] data;
    *out = tour;
    return result;
}

CTourSample* CVehicleSampleMgr::AddDeviceTour(int count, const tagObd2DeviceValue_t* values)
{
    CVSMDeviceTourBuilder* builder = nullptr;
    {
        CLock lock(m_hMutex);
        if (m_nOpen == 0) {
            return nullptr;
        }
        builder = m_pBuilder;
    }
    // The tour is built without the lock (a long replay on the vehicle
    // thread); only entering it in the list needs it.
    CTourSample* tour = builder->Build(count, values);
    if (tour == nullptr) {
        return nullptr;
    }
    tagTourSample_t rec;
    std::memset(&rec, 0, sizeof(rec));
    tour->GetTourInfo(&rec);
    CLock lock(m_hMutex);
    if (m_pList != nullptr) {
        // An imported tour is already complete, so it is entered as waiting for upload without
        // passing through the recording state.
        m_pList->Insert(CVSMMgrInfo::kFlagUpload, rec);
        m_pList->Save(1);
    }
    return tour;
}

} // namespace Obd2Core
