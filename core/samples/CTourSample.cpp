/*
 * Holds one tour in memory and writes it to its file as samples arrive. An object starts empty and
 * is filled once, by creating a new tour, reading a file or reading a buffer; m_nInit blocks a
 * second filling. Each added sample goes through its container, the tour record, Pushed and then
 * Save, which decides whether a write is due. Public calls take the mutex, while the private
 * helpers Pushed, Counts and Save leave locking to their caller.
 */
#include "core/samples/CTourSample.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/link/CVehicleToolBox.h"
#include "core/samples/CTourSampleInfo.h"
#include "core/samples/TourSampleFile.h"
#include "systemlib/system/SysSafeRead.h"

namespace Obd2Core {

// The count starts at 1, so the creator already holds a reference and ends it with Release. The
// other calls report failure until a tour is created or loaded.
CTourSample::CTourSample(CVehicleToolBox* box, int ownsToolBox)
    : m_nRef(1),
      m_nInit(0),
      m_pBox(box),
      m_nOwnsBox(ownsToolBox),
      m_pInfo(nullptr),
      m_nDirty(0),
      m_nSaved(0),
      m_nSavedCounting(0),
      m_uLastSaveTick(0),
      m_hMutex(SysCreateMutex())
{
    std::memset(m_szPath, 0, sizeof(m_szPath));
}

CTourSample::~CTourSample()
{
    // The last write needs the tour data, so it comes before the delete. The box goes last, and
    // only when owned, because the tour data was built with it.
    if (m_pInfo != nullptr && m_nDirty != 0) {
        Save(1);
    }
    delete m_pInfo;
    SysCloseMutex(m_hMutex);
    if (m_nOwnsBox != 0) {
        delete m_pBox;
    }
}

int CTourSample::Release()
{
    // The count is kept in a local because the members are gone after the delete.
    const int left = --m_nRef;
    if (left == 0) {
        delete this;
    }
    return left;
}

int CTourSample::AddRef()
{
    return ++m_nRef;
}

int CTourSample::GetTourId(_taguuid_t* out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr || out == nullptr) {
        return -1;
    }
    *out = m_pInfo->m_rec.uuid;
    return 0;
}

int CTourSample::GetTourInfo(tagTourSample_t* out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr || out == nullptr) {
        return -1;
    }
    // While recording, the record is refreshed before it is copied; afterwards it is handed out as
    // it stands.
    if (m_pInfo->m_nRecording != 0) {
        m_pInfo->RefreshSetting();
    }
    *out = m_pInfo->m_rec;
    return 0;
}

// The pointer handed out leads into m_pInfo and adds no reference, so the caller must keep the
// tour sample alive while using it. The lock covers the lookup, not the later use. Without a tour,
// *out is set to null and -1 returned.
#define KV_TOUR_CONTAINER(Name, Iface, member)      \
    int CTourSample::Name(Iface** out)              \
    {                                               \
        CSysAutoLock lock(m_hMutex);                \
        if (out == nullptr) {                       \
            return -1;                              \
        }                                           \
        *out = m_pInfo != nullptr ? &m_pInfo->member : nullptr; \
        return m_pInfo != nullptr ? 0 : -1;         \
    }
KV_TOUR_CONTAINER(GetESContainer, IESSampleContainer, m_es)
KV_TOUR_CONTAINER(GetPSContainer, IPSSampleContainer, m_ps)
KV_TOUR_CONTAINER(GetVSContainer, IVSSampleContainer, m_vs)
KV_TOUR_CONTAINER(GetApplyContainer, IApplySampleContainer, m_apply)
#undef KV_TOUR_CONTAINER

int CTourSample::IsRecording()
{
    CSysAutoLock lock(m_hMutex);
    return m_pInfo != nullptr && m_pInfo->m_nRecording != 0 ? 1 : 0;
}

int CTourSample::MakeNew(const char* folder)
{
    if (m_nInit != 0 || folder == nullptr) {
        return -1;
    }
    m_pInfo = new CTourSampleInfo(m_pBox);
    // The file name comes from the id the new tour data already carries. Nothing is written here;
    // the first save creates the file.
    SysMakeUuidPath(folder, "%s.db", &m_pInfo->m_rec.uuid, m_szPath);
    m_nInit = 1;
    return 0;
}

int CTourSample::InitNew(const char* folder)
{
    return MakeNew(folder);
}

int CTourSample::InitNewDevice(const char* folder)
{
    const int r = MakeNew(folder);
    if (r == 0) {
        // Zero is what Pushed takes as not yet set.
        m_pInfo->m_rec.nBeginTime = m_pInfo->m_rec.nEndTime = 0;
    }
    return r;
}

namespace {

// One copy of a tour file: the whole file through the tour form.
struct tagTourFileRead_t {
    CVehicleToolBox* box;
    CTourSampleInfo* info;
};

// Reader callback: returns 0 only after handing a complete tour to the context, whose owner must
// then take it over. On failure the half-read tour is deleted and the context stays untouched.
int32_t ParseTourFile(FILE* file, void* ctx)
{
    tagTourFileRead_t* read = static_cast<tagTourFileRead_t*>(ctx);
    if (SysFSeek(file, 0, 2) != 0) {
        return -20;
    }
    const int32_t size = SysFTell(file);
    // An empty file or an unknown size is treated as damaged.
    if (size <= 0 || SysFSeek(file, 0, 0) != 0) {
        return -20;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (SysFRead(bytes.data(), size, file) != size) {
        return -20;
    }
    CTourSampleInfo* info = new CTourSampleInfo(read->box);
    const int r = TourFormRead(bytes.data(), size, 1, *info);
    if (r != 0) {
        delete info;
        // A positive code is turned into -20, so a failure is negative here.
        return r < 0 ? r : -20;
    }
    read->info = info;
    return 0;
}

} // namespace

int CTourSample::LoadFromFile(const char* folder, const _taguuid_t* tourId)
{
    if (m_nInit != 0 || folder == nullptr || tourId == nullptr) {
        return -1;
    }
    char path[SYS_MAX_PATH];
    SysMakeUuidPath(folder, "%s.db", tourId, path);
    tagTourFileRead_t read{m_pBox, nullptr};
    const int32_t r = SysSafeFileRead(path, &ParseTourFile, &read);
    if (r != 0 || read.info == nullptr) {
        // A missing file becomes -1; other failure codes pass through unchanged.
        return r == SYS_SAFE_READ_MISSING ? -1 : (r != 0 ? r : -1);
    }
    CSysAutoLock lock(m_hMutex);
    m_pInfo = read.info;
    // Later saves go back to the file the tour was read from.
    std::memcpy(m_szPath, path, sizeof(m_szPath));
    m_nInit = 1;
    return 0;
}

// Leaves the path empty, so Save returns 0 without writing for a tour that came from a buffer.
int CTourSample::LoadFromBuffer(const uint8_t* data, int size)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInit != 0 || data == nullptr || size <= 0) {
        return -1;
    }
    CTourSampleInfo* info = new CTourSampleInfo(m_pBox);
    const int r = TourFormRead(data, size, 0, *info);
    if (r != 0) {
        delete info;
        return r;
    }
    m_pInfo = info;
    m_nInit = 1;
    return 0;
}

int CTourSample::CalcPackDataSize()
{
    CSysAutoLock lock(m_hMutex);
    return m_pInfo != nullptr ? TourFormSize(*m_pInfo, 0) : -1;
}

int CTourSample::Pack(uint8_t* buffer, int* size)
{
    if (size == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr) {
        return -1;
    }
    const int need = TourFormSize(*m_pInfo, 0);
    if (need < 0) {
        return -1;
    }
    // The room is read before *size is overwritten with the need. With a need of 500 and a room of
    // 400, the call returns -19 and *size is 500, so the caller can allocate and call again.
    const int room = *size;
    *size = need;
    if (buffer == nullptr || room < need) {
        return -19;
    }
    return TourFormWrite(*m_pInfo, 0, buffer, room);
}

// Requires the mutex and an existing tour. Every sample kind passes here after its container has
// taken it.
void CTourSample::Pushed(uint64_t timeMs)
{
    tagTourSample_t& rec = m_pInfo->m_rec;
    // Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
    const int32_t s = static_cast<int32_t>((timeMs + 500) / 1000);
    if (rec.nBeginTime == 0) {
        rec.nBeginTime = s;
    }
    // A sample that arrives late with an older time does not pull the end back.
    rec.nEndTime = rec.nEndTime == 0 ? s : std::max(rec.nEndTime, s);
    m_pInfo->RefreshSetting();
    m_nDirty = 1;
}

int CTourSample::AddESSample(const tagESSample_t& sample)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr) {
        return -1;
    }
    m_pInfo->m_es.PushSample(sample);
    Pushed(sample.u64Time);
    // The result is not passed on: the sample is in memory, and a failed write leaves the tour
    // dirty for a later attempt.
    Save(0);
    return 0;
}

int CTourSample::AddPSSample(const tagPSSample_t& sample)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr) {
        return -1;
    }
    m_pInfo->m_ps.PushSample(sample);
    tagTourSample_t& rec = m_pInfo->m_rec;
    const tagPoint_t& p = sample.ptPos;
    // A begin position of 0, 0 stands for none yet, so the first point sets both corners as well.
    if (rec.stBeginPos.x == 0 && rec.stBeginPos.y == 0) {
        rec.stBeginPos = rec.stLeftTop = rec.stRightBottom = p;
    } else {
        // The y axis points up: the left top corner takes the smallest x and largest y, the right
        // bottom the opposite. Points (10, 20) and (15, 12) give corners (10, 20) and (15, 12).
        rec.stLeftTop.x = std::min(rec.stLeftTop.x, p.x);
        rec.stLeftTop.y = std::max(rec.stLeftTop.y, p.y);
        rec.stRightBottom.x = std::max(rec.stRightBottom.x, p.x);
        rec.stRightBottom.y = std::min(rec.stRightBottom.y, p.y);
    }
    rec.stEndPos = p;
    Pushed(sample.u64Time);
    Save(0);
    return 0;
}

int CTourSample::AddVSSample(const tagVSSample_t& sample)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr) {
        return -1;
    }
    m_pInfo->m_vs.PushSample(sample);
    Pushed(sample.u64Time);
    Save(0);
    return 0;
}

int CTourSample::AddApplySample(const tagApplySample_t& sample, int toContainer)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr) {
        return -1;
    }
    if (toContainer != 0) {
        m_pInfo->m_apply.PushSample(sample);
    }
    // The sample's values replace the record's totals instead of being added, so it must carry
    // totals for the whole tour. This happens even when the container is skipped.
    tagTourSample_t& rec = m_pInfo->m_rec;
    rec.nDriveDistance = sample.iVSDistance;
    rec.nDriveTime = sample.iDriveTime;
    rec.nIdleTime = sample.iIdleTime;
    rec.nHeartTime = sample.iHeartTime;
    rec.fIdleFuel = sample.fIdleFuel;
    rec.fDriveFuel = sample.fDriveFuel;
    rec.nUrgentAccCount = sample.iUrgentAccCount;
    rec.nUrgentDecCount = sample.iUrgentDecCount;
    Pushed(sample.u64Time);
    Save(0);
    return 0;
}

int CTourSample::SetFuelCalcKind(int kind)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr) {
        return -1;
    }
    if (m_pInfo->m_rec.nFuelCalcKind != kind) {
        // Only a change needs saving: the recorder sets it at every answer.
        m_pInfo->m_rec.nFuelCalcKind = kind;
        m_nDirty = 1;
    }
    // Runs without a change too, so samples already waiting are written once due.
    Save(0);
    return 0;
}

int CTourSample::Finish()
{
    CSysAutoLock lock(m_hMutex);
    if (m_pInfo == nullptr) {
        return -1;
    }
    // A second call finds the recording over and returns 0 without another write.
    if (m_pInfo->m_nRecording == 0) {
        return 0;
    }
    // The containers are closed before the save, so the file holds their finished state.
    m_pInfo->m_es.CurTourFinish();
    m_pInfo->m_ps.CurTourFinish();
    m_pInfo->m_vs.CurTourFinish();
    m_pInfo->m_apply.CurTourFinish();
    m_pInfo->m_nRecording = 0;
    m_pInfo->RefreshSetting();
    m_nDirty = 1;
    // Forced, since no later push may come to trigger it. Its result is not returned; after a
    // failure IsDirty still gives 1.
    Save(1);
    return 0;
}

int CTourSample::IsTour()
{
    CSysAutoLock lock(m_hMutex);
    return Counts();
}

int CTourSample::SaveNow()
{
    CSysAutoLock lock(m_hMutex);
    return Save(1);
}

int CTourSample::Counts() const
{
    if (m_pInfo == nullptr) {
        return 0;
    }
    int rows = 0;
    m_pInfo->m_vs.GetCount(&rows);
    // Widened so that the subtraction cannot overflow. With vehicle rows present, 100 to 109 spans
    // 9 and does not count, 100 to 110 does.
    const int64_t span = static_cast<int64_t>(m_pInfo->m_rec.nEndTime) - m_pInfo->m_rec.nBeginTime;
    return span >= 10 && rows > 0 ? 1 : 0;
}

int CTourSample::Save(int force)
{
    // Nothing to write is a success, not an error.
    if (m_nDirty == 0 || m_pInfo == nullptr || m_szPath[0] == 0) {
        return 0;
    }
    const uint32_t now = SysGetTickCount();
    // The write at the first push holds a tour too short to count: the one
    // when it first counts is not held back by the rate, or a kill in the
    // next 20 s would leave nothing to restore.
    const int counts = Counts();
    const int firstCounting = counts != 0 && m_nSavedCounting == 0;
    // The unsigned difference stays right when the tick counter wraps: a last save at 4294967291
    // and a current tick of 5 give 10 ms.
    if (force == 0 && m_nSaved != 0 && now - m_uLastSaveTick < kSaveSpanMs && firstCounting == 0) {
        return 0;
    }
    const int size = TourFormSize(*m_pInfo, 1);
    if (size < 0) {
        return -1;
    }
    // The whole form is built in memory first, because opening with w+b empties an existing file;
    // a formatting error returns before that.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (TourFormWrite(*m_pInfo, 1, bytes.data(), size) != 0) {
        return -1;
    }
    FILE* file = SysFOpen(m_szPath, "w+b");
    if (file == nullptr) {
        return -1;
    }
    int r = SysFWrite(bytes.data(), size, file) == size ? 0 : -1;
    // Buffered data may reach the disk only at the close, so a failing close counts as a failed
    // write.
    if (SysFClose(file) != 0) {
        r = -1;
    }
    if (r != 0 || SysSafeFileCommit(m_szPath) != 1) {
        // The file is not (completely) written: stay dirty, so the next push
        // or the finish writes it again.
        return -1;
    }
    // Reached only after a commit. A failed write keeps the old tick, so a save that was due stays
    // due.
    m_nDirty = 0;
    m_nSaved = 1;
    m_nSavedCounting = counts;
    m_uLastSaveTick = now;
    return 0;
}

} // namespace Obd2Core
