/*
 * Keeps a vehicle's drive totals in two parts: m_totals for what is booked and m_pRunning for the
 * tour under way. Sum joins them for readers and for the file, and OnTourEnd folds the running
 * part into m_totals. The constructor loads the file through AddTool and CBDBaseInfo; a damaged
 * file blocks Save until Rebuild or Clear supplies new totals. Once constructed, the totals are
 * read and changed under m_hMutex.
 */
#include "core/samples/CVDRAddInfo.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/VDRRunningTour.h"

namespace Obd2Core {

namespace {

using AddHead = TBDSComHead<tagVDRTourInfo_t, 1u, 1u, 0u>;
using AddTool = TBDSComDataTool<AddHead, CVDRAddInfo::CBDBaseInfo, tagVDRTourInfo_t, 1>;

// Holds the mutex for one scope. Rebuild, CatchUp, OnTourUpdate, OnTourEnd and Clear call Save
// while holding it, so the mutex has to let its own thread lock it again.
class CLock {
public:
    explicit CLock(sysHandle h) : m_h(h) { SysLockMutex(m_h); }
    ~CLock() { SysUnlockMutex(m_h); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    sysHandle m_h;
};

} // namespace

void CVDRAddInfo::CBDBaseInfo::Clear() { std::memset(&m_info, 0, sizeof(m_info)); }

int CVDRAddInfo::CBDBaseInfo::Write(const char*, uint8_t* buf)
{
    std::memcpy(buf, &m_info, sizeof(m_info));
    // Has to equal sizeof(tagVDRTourInfo_t): the copy follows the struct, but this count, Size and
    // the length check in Read are fixed numbers.
    return 32;
}

int CVDRAddInfo::CBDBaseInfo::Read(const char*, const uint8_t* buf, int len)
{
    // Runs before the length check, so a failed read leaves zeros and not an earlier record.
    Clear();
    // A base info shorter than the record: the file is unreadable.
    if (buf == nullptr || len < 32) {
        return -1;
    }
    tagVDRTourInfo_t info;
    std::memcpy(&info, buf, sizeof(info));
    if (KeepInRange(&info) != 0) {
        SysLog("CVDRAddInfo: stored totals hold a figure out of range; it restarts from the stored tours\n");
    }
    m_info = info;
    return 32;
}

int CVDRAddInfo::KeepInRange(tagVDRTourInfo_t* info)
{
    int set = 0;
    for (int32_t* n : {&info->driveDistance, &info->driveTime, &info->idlingTime}) {
        if (*n < 0) {
            *n = 0;
            ++set;
        }
    }
    for (float* f : {&info->idlingFuel, &info->driveFuel, &info->idlingFuelSpend, &info->driveFuelSpend}) {
        // NaN compares false with everything, so the sign test alone would let it through. A
        // driveTime of -5 and a NaN driveFuel together return 2.
        if (!std::isfinite(*f) || *f < 0.0f) {
            *f = 0.0f;
            ++set;
        }
    }
    return set;
}

int CVDRAddInfo::CBDBaseInfo::ToItem(const char*, tagVDRTourInfo_t& item) const
{
    item = m_info;
    return 0;
}

int CVDRAddInfo::CBDBaseInfo::FromItem(const char*, const tagVDRTourInfo_t& item)
{
    m_info = item;
    return 0;
}

CVDRAddInfo::CVDRAddInfo(CVehicleToolBox* box, const char* fileInVehicleDir) : m_pBox(box)
{
    // No separator is added between the two parts, so the vehicle folder has to end with one.
    // Without a box the path is the bare file name.
    SysStrCpy(m_szPath, SYS_MAX_PATH, box != nullptr ? box->GetVehicleDir() : "");
    SysStrCat(m_szPath, SYS_MAX_PATH, fileInVehicleDir);
    m_totals.beginTime = static_cast<uint32_t>(SysGetTime());
    m_hMutex = SysCreateMutex();
    tagVDRTourInfo_t stored{};
    const int read = AddTool::Read("", m_szPath, stored, 1);
    if (read == 0) {
        m_totals = stored;
    } else if (BDSReadIsDamaged(read)) {
        m_nDamaged = 1;
        SysLog("CVDRAddInfo: %s is damaged (%d); the totals wait to be rebuilt\n", m_szPath, read);
    }
}

void CVDRAddInfo::Rebuild(const tagVDRTourInfo_t& totals)
{
    CLock lock(m_hMutex);
    m_totals = totals;
    m_nDamaged = 0;
    SysLog("CVDRAddInfo: %s rebuilt from the stored tours (%d m, %d s)\n", m_szPath, totals.driveDistance,
           totals.driveTime);
    Save(1);
}

CVDRAddInfo::~CVDRAddInfo()
{
    // Comes before the delete, so the file still gets the running tour's share.
    Save(1);
    delete m_pRunning;
    SysCloseMutex(m_hMutex);
}

void CVDRAddInfo::Sum(tagVDRTourInfo_t* out) const
{
    *out = m_totals;
    if (m_pRunning != nullptr) {
        VDRAddValues(out, m_pRunning->values);
    }
}

int CVDRAddInfo::CatchUp(const tagVDRTourInfo_t& stored)
{
    CLock lock(m_hMutex);
    tagVDRTourInfo_t t = m_totals;
    // Float sums of the same tours differ in their last digits: only a real
    // shortfall counts.
    auto raise = [](auto& have, auto at_least) {
        using T = std::remove_reference_t<decltype(have)>;
        T slack = 0;
        if constexpr (std::is_floating_point_v<T>) {
            // With 100.0 held, a stored 100.05 is within the slack of about 0.1 and changes
            // nothing, while 100.2 raises the total to 100.2. Whole numbers keep a slack of 0, so
            // a shortfall of 1 counts.
            slack = static_cast<T>(0.001) * std::max(static_cast<T>(1), std::fabs(at_least));
        }
        if (have + slack < at_least) {
            have = at_least;
            return 1;
        }
        return 0;
    };
    // The |= runs raise for each figure; a short-circuiting || would stop at the first shortfall
    // and leave the later ones low.
    int behind = 0;
    behind |= raise(t.driveDistance, stored.driveDistance);
    behind |= raise(t.driveTime, stored.driveTime);
    behind |= raise(t.idlingTime, stored.idlingTime);
    behind |= raise(t.idlingFuel, stored.idlingFuel);
    behind |= raise(t.driveFuel, stored.driveFuel);
    behind |= raise(t.idlingFuelSpend, stored.idlingFuelSpend);
    behind |= raise(t.driveFuelSpend, stored.driveFuelSpend);
    if (behind == 0) {
        return 0;
    }
    m_totals = t;
    SysLog("CVDRAddInfo: %s was behind the stored tours; raised to %d m, %d s\n", m_szPath, t.driveDistance,
           t.driveTime);
    Save(1);
    return 1;
}

uint32_t CVDRAddInfo::GetBeginTime()
{
    CLock lock(m_hMutex);
    return m_totals.beginTime;
}

void CVDRAddInfo::GetAddTourInfo(tagVDRTourInfo_t* out)
{
    CLock lock(m_hMutex);
    Sum(out);
}

int CVDRAddInfo::Save(int force)
{
    CLock lock(m_hMutex);
    if (m_nDamaged != 0) {
        // Never over the damaged file: it is replaced by rebuilt totals only.
        return -1;
    }
    const uint32_t now = SysGetTickCount();
    // The unsigned difference survives the tick's wrap: from 0xFFFFFFF0 to 5 is 21 ms. m_nWritten
    // lets the first save through, when m_uLastWrite is not yet a real time.
    if (force == 0 && m_nWritten != 0 && now - m_uLastWrite < kSaveSpanMs) {
        return 0;
    }
    tagVDRTourInfo_t sum;
    Sum(&sum);
    const int r = AddTool::Write("", m_szPath, sum, 1);
    // The tick moves whatever the outcome: a failing flash is not hammered.
    m_nWritten = 1;
    m_uLastWrite = now;
    return r == 0 ? 0 : -1;
}

void CVDRAddInfo::OnTourBegin(const tagTourSample_t& tour)
{
    CLock lock(m_hMutex);
    // Only OnTourEnd moves the running share into m_totals, so it has to come before the next
    // begin for that tour to count.
    delete m_pRunning;
    m_pRunning = new tagVDRRunningTour_t();
    VDRRunningStart(m_pRunning, tour);
}

void CVDRAddInfo::OnTourUpdate(const tagTourSample_t& tour)
{
    CLock lock(m_hMutex);
    if (m_pRunning != nullptr) {
        VDRRunningUpdate(m_pRunning, tour);
    }
    Save(0);
}

void CVDRAddInfo::OnTourEnd()
{
    CLock lock(m_hMutex);
    if (m_pRunning != nullptr) {
        // Booking and dropping the share under one lock keeps Sum from counting the tour twice or
        // not at all.
        VDRAddValues(&m_totals, m_pRunning->values);
        delete m_pRunning;
        m_pRunning = nullptr;
    }
    Save(1);
}

void CVDRAddInfo::Clear()
{
    CLock lock(m_hMutex);
    if (m_pRunning != nullptr) {
        VDRRunningRestart(m_pRunning);
    }
    std::memset(&m_totals, 0, sizeof(m_totals));
    // Set after the memset, which also wipes the begin time.
    m_totals.beginTime = static_cast<uint32_t>(SysGetTime());
    m_nDamaged = 0;  // the user restarted the totals: they may replace the file
    Save(1);
}

} // namespace Obd2Core
