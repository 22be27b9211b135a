/*
 * Collects the live values of one board's meters while a tour runs and keeps their statistics on
 * disk. Each Update first matches the meter list to the board, then compares the sample manager's
 * current tour with m_pTour to begin, feed or end a tour. While feeding, the shared calculation
 * tools take the new sample first, and each meter then takes its value from a sample or from those
 * tools. Changed meters gather in m_dirtyMeters until Save writes them. Nothing here locks;
 * CVehicleVIUnit calls these methods under its own mutex.
 */
#include "core/dashboard/CVehicleVIUnitInfo.h"

#include <cstring>
#include <vector>

#include "core/dashboard/DataItemOps.h"
#include "core/samples/IVehicleTourSampleSource.h"
#include "core/dashboard/VIPath.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/samples/ESItem.h"
#include "core/samples/PSItem.h"
#include "core/samples/VSItem.h"
#include "core/samples/VSSample.h"

namespace Obd2Core {

namespace {
using UnitHead = TBDSComHead<CVehicleVIUnitInfo::tagUnitTimes_t, 1u, 1u, 0u>;
using UnitTool = TBDSComDataTool<UnitHead, CVehicleVIUnitInfo::CVVIUnitBaseInfoBD, CVehicleVIUnitInfo::tagUnitTimes_t, 1>;

constexpr int kItemDriveTime = 4096;
constexpr int kItemIdleTime = 4097;
constexpr int kItemRunTime = 4098;
constexpr int kItemWarmUp = 4099;
// Both ends belong to the range. AddPollPids tests it as a span while DerivedValue has one case
// per number, so a new fuel item has to be added in both places.
constexpr int kItemFuelFirst = 4100;
constexpr int kItemFuelLast = 4108;
constexpr int kItemAccSpeed = 4109;
constexpr int kItemDistance = 4110;
constexpr int kItemPSAccSpeed = 4111;
constexpr int kItemPSDistance = 4112;

void DeleteFolder(const char* dir)
{
    SysDeleteDirTree(dir);
    SysDeleteDir(dir);
}
} // namespace

bool CVehicleVIUnitInfo::CVVIUMICompare::IsMatch(CVehicleVIUnitMeterInfo* item, const _taguuid_t& key)
{
    return item != nullptr && std::memcmp(&item->GetMeterUuid(), &key, sizeof(key)) == 0;
}

// The record is 8 bytes in the machine's byte order: begin time at 0, update time at 4. Read has
// to keep the same layout; it refuses anything shorter than 8 bytes and leaves the times cleared.
int CVehicleVIUnitInfo::CVVIUnitBaseInfoBD::Write(const char* base, uint8_t* buf)
{
    (void)base;
    std::memcpy(buf, &m_times.nBeginTime, 4);
    std::memcpy(buf + 4, &m_times.nUpdateTime, 4);
    return 8;
}

int CVehicleVIUnitInfo::CVVIUnitBaseInfoBD::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    Clear();
    if (buf == nullptr || len < 8) {
        return -1;
    }
    std::memcpy(&m_times.nBeginTime, buf, 4);
    std::memcpy(&m_times.nUpdateTime, buf + 4, 4);
    return 8;
}

int CVehicleVIUnitInfo::CVVIUnitBaseInfoBD::ToItem(const char* base, tagUnitTimes_t& item) const
{
    (void)base;
    item = m_times;
    return 0;
}

int CVehicleVIUnitInfo::CVVIUnitBaseInfoBD::FromItem(const char* base, const tagUnitTimes_t& item)
{
    (void)base;
    m_times = item;
    return 0;
}

// Without a board the unit stays empty, with both times set to now and no file read. With one, the
// times come from mgr.db, or are set to now when it cannot be read, and each board meter loads its
// own stored statistics.
CVehicleVIUnitInfo::CVehicleVIUnitInfo(CVehicleToolBox* toolBox, IVIUnit* board)
    : m_pToolBox(toolBox), m_pBoard(board), m_uuid{}, m_nBeginTime(0), m_nUpdateTime(0), m_fuel(toolBox), m_pTour(nullptr),
      m_nLastSaveTick(0), m_nDirty(0)
{
    if (m_pBoard == nullptr) {
        m_nBeginTime = m_nUpdateTime = SysGetTime();
        return;
    }
    m_pBoard->AddRef();
    m_pBoard->GetUuid(&m_uuid);
    char path[SYS_MAX_PATH];
    GetUnitFolder(path);
    SysStrCat(path, SYS_MAX_PATH, "mgr.db");
    tagUnitTimes_t times{};
    if (UnitTool::Read("", path, times, 1) == 0) {
        m_nBeginTime = times.nBeginTime;
        m_nUpdateTime = times.nUpdateTime;
    } else {
        m_nBeginTime = m_nUpdateTime = SysGetTime();
    }
    int count = 0;
    m_pBoard->GetMeterCount(&count);
    for (int i = 0; i < count; ++i) {
        IVIMeter* meter = nullptr;
        if (m_pBoard->GetMeterByIdx(i, &meter) != 0 || meter == nullptr) {
            continue;
        }
        auto* info = new CVehicleVIUnitMeterInfo(m_pToolBox, m_uuid, meter);
        meter->Release();
        info->ReadFile();
        if (m_meters.InsertItem(m_meters.GetCount(), info) != 0) {
            delete info;
        }
    }
}

CVehicleVIUnitInfo::~CVehicleVIUnitInfo()
{
    // These three steps need the board and the meter list, so they must come before the releases
    // and the Clear below. With the board already gone, Save would skip mgr.db and no stale folder
    // would be found.
    Save();
    RemoveStaleMeterFolders();
    PruneOldTours();
    if (m_pBoard != nullptr) {
        m_pBoard->Release();
        m_pBoard = nullptr;
    }
    if (m_pTour != nullptr) {
        m_pTour->Release();
        m_pTour = nullptr;
    }
    m_meters.Clear(0);
}

// The path is the vehicle folder, then vi, then the board uuid, and it ends with a slash so that
// callers can append a file or meter folder name directly. out512 needs room for that addition as
// well.
void CVehicleVIUnitInfo::GetUnitFolder(char* out512) const
{
    char unit[33];
    SysUuidToStr(&m_uuid, unit);
    VIPathJoin(out512, {m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", "vi/", unit, "/"});
}

CVehicleVIUnitMeterInfo* CVehicleVIUnitInfo::GetMeterById(const _taguuid_t& uuid) const
{
    return m_meters.GetItemPtrByIdx(m_meters.FindIdxByKey(uuid));
}

// A missing toolbox or manager reads as state 0. CollectValues and AddPollPids use both pointers
// unchecked once the state equals VEHICLE_STATE_CONNECTED, so that constant must not be 0.
int CVehicleVIUnitInfo::ConnectionState() const
{
    CVDAMgr* vda = m_pToolBox != nullptr ? m_pToolBox->m_pVDAMgr : nullptr;
    return vda != nullptr ? vda->GetState() : 0;
}

// Does one step per call, judged by the identity of the tour sample. When tour A gives way to tour
// B, the first call ends and saves A, the second begins B, and the third collects B's first
// values. The result is 10 when there is no tour or no meter got a value, otherwise 0. During a
// tour values stay in memory; this method saves only when a tour ends.
int CVehicleVIUnitInfo::Update()
{
    SyncMeters();
    ITourSample* cur = nullptr;
    IVehicleTourSampleSource* source =
        m_pToolBox != nullptr ? IVehicleTourSampleSource::FromSampleMgr(m_pToolBox->m_pSampleMgr) : nullptr;
    if (source != nullptr && source->GetCurTourSample(&cur) != 0) {
        cur = nullptr;
    }
    m_nUpdateTime = SysGetTime();
    // Set in every step, tour or not, because the update time has moved; the next Save therefore
    // rewrites mgr.db.
    m_nDirty = 1;
    int ret = 0;
    if (cur == nullptr && m_pTour == nullptr) {
        ret = 10;
    } else if (cur == nullptr) {
        EndTour();
        Save();
    } else if (m_pTour == nullptr) {
        BeginTour(cur);
    } else if (cur == m_pTour) {
        ret = CollectValues();
    } else {
        // The next step takes up the new tour.
        EndTour();
        Save();
    }
    if (cur != nullptr) {
        cur->Release();
    }
    return ret;
}

void CVehicleVIUnitInfo::StartTools()
{
    uint8_t support[kVSDAPidBitmapSize] = {};
    CVDAMgr* vda = m_pToolBox != nullptr ? m_pToolBox->m_pVDAMgr : nullptr;
    if (vda != nullptr && vda->GetSensor() != nullptr) {
        vda->GetSensor()->GetSupportedPids(support);
    }
    m_distance.Begin(support);
    m_driveTime.Begin(support);
    m_idleTime.Begin(support);
    m_warmUp.Begin(support);
    m_fuel.Begin(support);
    m_acc.Begin(support);
    m_psAcc.Begin();
    m_psDistance.Begin();
}

void CVehicleVIUnitInfo::BeginTour(ITourSample* sample)
{
    // Update releases its own reference at the end of the step, so m_pTour needs one of its own;
    // EndTour gives it back.
    sample->AddRef();
    m_pTour = sample;
    tagTourSample_t tour;
    std::memset(&tour, 0, sizeof(tour));
    sample->GetTourInfo(&tour);
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        m_meters.GetItemPtrByIdx(i)->BeginTour(&tour);
    }
    StartTools();
}

void CVehicleVIUnitInfo::EndTour()
{
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        CVehicleVIUnitMeterInfo* m = m_meters.GetItemPtrByIdx(i);
        // Read before the meter's EndTour, which may change it. Only meters that had a value are
        // marked for writing, and the caller has to Save afterwards.
        const int had = m->m_nHasValue;
        m->EndTour();
        if (had != 0) {
            MarkDirty(m->GetMeterUuid());
        }
    }
    m_distance.End();
    m_driveTime.End();
    m_idleTime.End();
    m_warmUp.End();
    m_fuel.End();
    m_acc.End();
    m_psAcc.End();
    m_psDistance.End();
    if (m_pTour != nullptr) {
        m_pTour->Release();
        m_pTour = nullptr;
    }
}

void CVehicleVIUnitInfo::MarkDirty(const _taguuid_t& meter)
{
    if (m_dirtyMeters.FindIdxByKey(meter) < 0) {
        m_dirtyMeters.InsertItem(m_dirtyMeters.GetCount(), meter);
    }
}

int CVehicleVIUnitInfo::CollectValues()
{
    if (ConnectionState() != VEHICLE_STATE_CONNECTED) {
        return 10;
    }
    CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
    // Vehicle values count only if the last exchange was a successful PID request. Otherwise the
    // sample's value table stays zeroed, and TakeValue must not mistake those zeros for readings.
    const int fresh = vda->GetLastKind() == VSDA_REQ_PIDS && vda->GetLastResult() == 0 ? 1 : 0;
    uint8_t bitmap[kVSDAPidBitmapSize];
    std::memcpy(bitmap, vda->GetLastParam(), kVSDAPidBitmapSize);
    // The turn's vehicle sample: the wall time and the decoded value table.
    tagVSSample_t sample;
    std::memset(&sample, 0, sizeof(sample));
    // Seconds become milliseconds. The widening comes before the multiplication because
    // 1,700,000,000 times 1000 does not fit in 32 bits.
    sample.u64Time = static_cast<uint64_t>(static_cast<int64_t>(SysGetTime()) * 1000);
    if (fresh != 0) {
        if (vda->GetSensor() != nullptr) {
            vda->GetSensor()->GetValues(&sample.stValues);
        }
        // The tools are fed before the meter loop, so the derived meters read totals that already
        // include this sample.
        m_distance.AddSample(&sample, bitmap, 0, 0);
        m_driveTime.AddSample(&sample, bitmap, 0, 0);
        m_idleTime.AddSample(&sample, bitmap, 0, 0);
        m_warmUp.AddSample(&sample, bitmap, 0, 0);
        m_fuel.AddSample(&sample, bitmap, 0, 0);
        m_acc.AddSample(&sample, bitmap, 0, 0);
    }
    IPSChunnel* ps = m_pToolBox->m_pPSChunnel;
    if (ps != nullptr) {
        tagPSSample_t rec;
        std::memset(&rec, 0, sizeof(rec));
        if (ps->GetData(&rec) == 0) {
            m_psAcc.AddSample(&rec, 0);
            m_psDistance.AddSample(&rec, 0);
        }
    }
    int result = 10;
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        CVehicleVIUnitMeterInfo* m = m_meters.GetItemPtrByIdx(i);
        tagMonitorValue_t v;
        std::memset(&v, 0, sizeof(v));
        if (TakeValue(m, fresh, &sample, bitmap, &v) != 0) {
            continue;
        }
        if (m->SetValue(&v) == 0) {
            MarkDirty(m->GetMeterUuid());
        }
        result = 0;
    }
    return result;
}

// Answers 0 with a value or -1 when the meter has none in this step, in which case the caller
// leaves its old value alone. PS and ES items read their own channels and do not depend on fresh.
// VS items need a fresh answer, their PID in the last request's bitmap and a value in the decoded
// sample.
int CVehicleVIUnitInfo::TakeValue(CVehicleVIUnitMeterInfo* meter, int fresh, const tagVSSample_t* sample,
                                  const uint8_t* bitmap, tagMonitorValue_t* out)
{
    const int item = meter->GetItemId();
    int type = 0;
    int sub = 0;
    if (IsPSItem(item)) {
        IPSChunnel* ps = m_pToolBox->m_pPSChunnel;
        tagPSSample_t rec;
        std::memset(&rec, 0, sizeof(rec));
        if (ps == nullptr || ps->GetData(&rec) != 0) {
            return -1;
        }
        ItemToPSType(item, &type, &sub);
        if (PSItemIsInSample(type, sub, &rec) == 0) {
            return -1;
        }
        PSItemGetValue(type, sub, &rec, out);
        return 0;
    }
    if (IsESItem(item)) {
        IOSChunnel* os = m_pToolBox->m_pOSChunnel;
        tagESSample_t rec;
        std::memset(&rec, 0, sizeof(rec));
        if (os == nullptr || os->GetData(&rec) != 0) {
            return -1;
        }
        ItemToESType(item, &type, &sub);
        if (ESItemIsInSample(type, sub, &rec) == 0) {
            return -1;
        }
        ESItemGetValue(type, sub, &rec, out);
        return 0;
    }
    if (IsVSItem(item)) {
        if (fresh == 0) {
            return -1;
        }
        ItemToVSType(item, &type, &sub);
        if (IsPidSupportBit(bitmap, type) == 0 || VSItemHasValue(type, sub, sample) == 0) {
            return -1;
        }
        VSItemGetValue(type, sub, sample, out);
        return 0;
    }
    if (IsApplyItem(item)) {
        if (fresh == 0) {
            return -1;
        }
        return DerivedValue(item, out);
    }
    return -1;
}

// The first switch answers the integer items and returns; what it does not know falls through to
// the second, which yields real numbers. Integer division drops the remainder: a drive time of
// 12,999 gives 12, and a distance of 12,345 gives 123.
int CVehicleVIUnitInfo::DerivedValue(int item, tagMonitorValue_t* out) const
{
    std::memset(out, 0, sizeof(*out));
    out->iKind = MONITOR_VALUE_INT;
    switch (item) {
    case kItemDriveTime:
        out->iValue = static_cast<int32_t>(m_driveTime.m_i64DriveTime / 1000);
        return 0;
    case kItemIdleTime:
        out->iValue = static_cast<int32_t>(m_idleTime.m_i64IdleTime / 1000);
        return 0;
    case kItemRunTime:
        // The sum is taken before the division, so this can exceed the two separate items added
        // up: 1600 and 1700 give 3 here, but 1 and 1 on their own.
        out->iValue = static_cast<int32_t>((m_driveTime.m_i64DriveTime + m_idleTime.m_i64IdleTime) / 1000);
        return 0;
    case kItemWarmUp:
        out->iValue = static_cast<int32_t>(m_warmUp.m_i64HeartTime / 1000);
        return 0;
    case kItemDistance:
        out->iValue = m_distance.m_nDistance / 100;
        return 0;
    case kItemPSDistance:
        out->iValue = m_psDistance.m_nDistance / 100;
        return 0;
    default:
        break;
    }
    double v = 0;
    switch (item) {
    case 4100:
        // Items 4100 and 4101 share one consumption figure, split by m_nMoving: with 1, item 4100
        // reads 0.0 and 4101 gets the figure.
        v = m_fuel.m_nMoving == 0 ? m_fuel.m_fCurConsumption : 0.0;
        break;
    case 4101:
        v = m_fuel.m_nMoving == 1 ? m_fuel.m_fCurConsumption : 0.0;
        break;
    case 4102:
        v = m_fuel.m_fAvgConsumption;
        break;
    case 4103:
        v = m_fuel.m_dIdleFuel;
        break;
    case 4104:
        v = m_fuel.m_dDriveFuel;
        break;
    case 4105:
        v = m_fuel.m_dIdleFuel + m_fuel.m_dDriveFuel;
        break;
    case 4106:
        v = m_fuel.m_dIdleCost;
        break;
    case 4107:
        v = m_fuel.m_dDriveCost;
        break;
    case 4108:
        v = m_fuel.m_dIdleCost + m_fuel.m_dDriveCost;
        break;
    case kItemAccSpeed:
        v = m_acc.m_fAccSpeed;
        break;
    case kItemPSAccSpeed:
        v = m_psAcc.m_fAccSpeed;
        break;
    default:
        return -1;
    }
    out->iKind = MONITOR_VALUE_REAL;
    out->dValue = v;
    return 0;
}

// Only adds bits to the request and clears none, so several boards can fill the same one. When not
// connected it answers -17 and leaves the request as it was.
int CVehicleVIUnitInfo::AddPollPids(_tagVSDAContentRequest_t* request)
{
    if (ConnectionState() != VEHICLE_STATE_CONNECTED) {
        return -17;
    }
    uint8_t support[kVSDAPidBitmapSize] = {};
    CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
    if (vda->GetSensor() != nullptr) {
        vda->GetSensor()->GetSupportedPids(support);
    }
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        const int item = m_meters.GetItemPtrByIdx(i)->GetItemId();
        request->nKind = VSDA_REQ_PIDS;
        if (IsVSItem(item)) {
            int pid = 0;
            int sub = 0;
            ItemToVSType(item, &pid, &sub);
            SetPidSupportBit(request->ucPids, pid);
        } else if (item >= kItemFuelFirst && item <= kItemFuelLast) {
            AddFuelCalcPids(support, request->ucPids);
            // PID 0x0D is the vehicle speed in the OBD-II standard. It is requested beside the
            // fuel PIDs, whose choice depends on what the vehicle supports.
            SetPidSupportBit(request->ucPids, 0x0D);
        } else if ((item >= kItemDriveTime && item <= kItemWarmUp) || item == kItemAccSpeed || item == kItemDistance) {
            SetPidSupportBit(request->ucPids, 0x0D);
        }
    }
    return 0;
}

void CVehicleVIUnitInfo::DeleteMeterFolder(const _taguuid_t& meter) const
{
    char unit[SYS_MAX_PATH];
    char text[33];
    char dir[SYS_MAX_PATH];
    GetUnitFolder(unit);
    SysUuidToStr(&meter, text);
    VIPathJoin(dir, {unit, text, "/"});
    DeleteFolder(dir);
}

// Makes the meter list equal to the board's in content and order. The first pass drops meters the
// board no longer has, together with their folders; the second adds new ones and moves each to its
// board position.
void CVehicleVIUnitInfo::SyncMeters()
{
    if (m_pBoard == nullptr) {
        return;
    }
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        CVehicleVIUnitMeterInfo* m = m_meters.GetItemPtrByIdx(i);
        IVIMeter* meter = nullptr;
        if (m_pBoard->GetMeterById(m->GetMeterUuid(), &meter) == 0 && meter != nullptr) {
            meter->Release();
            continue;
        }
        // Copied by value, because the meter may be gone after its removal while its uuid is still
        // needed for the folder.
        const _taguuid_t gone = m->GetMeterUuid();
        m->ResetStat();
        m_dirtyMeters.RemoveItemByKey(gone);
        m_meters.RemoveItemByIdx(i, 0);
        DeleteMeterFolder(gone);
        // The next meter has moved into slot i; without stepping back the loop would skip it.
        --i;
    }
    int count = 0;
    m_pBoard->GetMeterCount(&count);
    for (int j = 0; j < count; ++j) {
        IVIMeter* meter = nullptr;
        if (m_pBoard->GetMeterByIdx(j, &meter) != 0 || meter == nullptr) {
            continue;
        }
        _taguuid_t id{};
        meter->GetUuid(&id);
        if (m_meters.FindIdxByKey(id) < 0) {
            auto* info = new CVehicleVIUnitMeterInfo(m_pToolBox, m_uuid, meter);
            // A meter added in the middle of a recording joins the running tour, as BeginTour has
            // already passed over the list.
            if (m_pTour != nullptr && m_pTour->IsRecording() != 0) {
                tagTourSample_t tour;
                std::memset(&tour, 0, sizeof(tour));
                m_pTour->GetTourInfo(&tour);
                info->BeginTour(&tour);
            }
            if (m_meters.InsertItem(m_meters.GetCount(), info) != 0) {
                delete info;
            }
        }
        meter->Release();
        const int at = m_meters.FindIdxByKey(id);
        // Index calls rely on this order. With the list A, B, C and the board A, C, B, step j = 1
        // finds C at 2 and brings it to 1, and step 2 finds B already in place.
        if (at >= 0 && at != j) {
            m_meters.ReplaceItemByIdx(at, j);
        }
    }
}

void CVehicleVIUnitInfo::Save()
{
    if (m_nDirty == 0 && m_dirtyMeters.GetCount() == 0) {
        return;
    }
    if (m_nDirty != 0 && m_pBoard != nullptr) {
        char path[SYS_MAX_PATH];
        GetUnitFolder(path);
        SysStrCat(path, SYS_MAX_PATH, "mgr.db");
        tagUnitTimes_t times{m_nBeginTime, m_nUpdateTime};
        UnitTool::Write("", path, times, 1);
    }
    for (int i = 0; i < m_dirtyMeters.GetCount(); ++i) {
        _taguuid_t id{};
        m_dirtyMeters.GetItemByIdx(i, id);
        CVehicleVIUnitMeterInfo* m = GetMeterById(id);
        // A marked meter may have left the list since; it is then passed over.
        if (m != nullptr) {
            m->WriteFile();
        }
    }
    m_nDirty = 0;
    m_dirtyMeters.Clear();
    m_nLastSaveTick = SysGetTickCount();
}

void CVehicleVIUnitInfo::ResetStat()
{
    EndTour();
    m_nBeginTime = m_nUpdateTime = SysGetTime();
    // Drops the marks EndTour has just made; the loop then marks every meter, so Save writes the
    // emptied statistics of all of them.
    m_dirtyMeters.Clear();
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        CVehicleVIUnitMeterInfo* m = m_meters.GetItemPtrByIdx(i);
        m->ResetStat();
        MarkDirty(m->GetMeterUuid());
    }
    m_nDirty = 1;
    Save();
}

void CVehicleVIUnitInfo::RemoveStaleMeterFolders() const
{
    // Without a board the meter list is empty, and every meter folder would count as stale.
    if (m_pBoard == nullptr) {
        return;
    }
    char dir[SYS_MAX_PATH];
    GetUnitFolder(dir);
    std::vector<_taguuid_t> stale;
    for (const _taguuid_t& id : VIUuidSubFolders(dir)) {
        if (m_meters.FindIdxByKey(id) < 0) {
            stale.push_back(id);
        }
    }
    for (const _taguuid_t& id : stale) {
        DeleteMeterFolder(id);
    }
}

void CVehicleVIUnitInfo::PruneOldTours()
{
    int keepDays = CGlobalSetting::kDefaultKeepDays;
    CToolBox* core = m_pToolBox != nullptr ? m_pToolBox->GetCoreTools() : nullptr;
    if (core != nullptr && core->GetGlobalSetting() != nullptr) {
        keepDays = core->GetGlobalSetting()->GetKeepDays();
    }
    // With 30 days the limit lies 2,592,000 seconds back, and a tour that began exactly then is
    // kept. The 64-bit product matters from 24,856 days on, where 32 bits would overflow.
    const int64_t limit = static_cast<int64_t>(SysGetTime()) - static_cast<int64_t>(keepDays) * 86400;
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        CVehicleVIUnitMeterInfo* m = m_meters.GetItemPtrByIdx(i);
        CVVIMDataBase* d = m->GetData();
        if (d == nullptr) {
            continue;
        }
        // The uuids are gathered first and removed afterwards, since removing a record during the
        // walk would shift the indexes.
        std::vector<_taguuid_t> old;
        for (int k = 0; k < d->GetTourRecordCount(); ++k) {
            const CVVIMTourRecordBase* r = d->GetTourRecordByIdx(k);
            if (static_cast<int64_t>(r->m_nBeginTime) < limit) {
                old.push_back(r->m_uuid);
            }
        }
        if (old.empty()) {
            continue;
        }
        char folder[SYS_MAX_PATH];
        m->GetFolder(folder);
        for (const _taguuid_t& t : old) {
            d->RemoveTourRecord(t);
            char text[33];
            char path[SYS_MAX_PATH];
            SysUuidToStr(&t, text);
            VIPathJoin(path, {folder, text, ".db"});
            SysSafeFileDelete(path);
        }
        // Written directly because the destructor's Save has already run, and the meter's file
        // would otherwise still hold the removed records.
        m->WriteFile();
    }
}

} // namespace Obd2Core
