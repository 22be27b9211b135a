/*
 * Searches a vehicle's tours as a state machine driven by repeated calls to Run. BeginSearch
 * stores the query and marks a page wanted; Run either sends one request or lists the phone's own
 * tours; Done merges an arrived page and settles on kMore or kComplete; NextSearch turns kMore
 * back into wanted. EndSearch hands the list to the account storage and returns to idle. The
 * getters follow the state: they read the live search while there is one, and the storage's cached
 * search when idle.
 */
#include "online/accounts/COLWorkerDRSearchTour.h"

#include <cstring>

#include "core/samples/IVehicleTourContainer.h"
#include "online/accounts/IOLDRHost.h"
#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLDRVehicleLookup.h"
#include "online/accounts/OLDRWorkerTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionSampleSearchSamples.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "online/storage/IOLCBSMgrSinkDriveRecord.h"

using namespace Obd2Core;


COLWorkerDRSearchTour::COLWorkerDRSearchTour(IOLDRHost* host)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_vehicle{}, m_nReceived(0), m_nBegin(0), m_nEnd(0),
      m_nRecvCnt(0), m_pSink(nullptr), m_nUpdateTime(0), m_nRequestId(0), m_nLastResult(0), m_nTotal(0),
      m_pHost(host)
{
}

COLWorkerDRSearchTour::~COLWorkerDRSearchTour()
{
    OLDRCancel(m_nRequestId);
    SysCloseMutex(m_hMutex);
}

void COLWorkerDRSearchTour::Clear()
{
    m_nState = kIdle;
    m_vehicle = _taguuid_t{};
    m_nReceived = 0;
    m_nBegin = 0;
    m_nEnd = 0;
    m_nRecvCnt = 0;
    m_pSink = nullptr;
    m_nUpdateTime = 0;
    m_nRequestId = 0;
    m_nLastResult = 0;
    m_nTotal = 0;
    m_tours.clear();
}

int COLWorkerDRSearchTour::GetState()
{
    COLDRLock lock(m_hMutex);
    return m_nState;
}

// Sets only the query, the sink and the time. The list and the counters must already be empty,
// which holds because a used worker gets back to idle through Clear.
int COLWorkerDRSearchTour::BeginSearch(const _taguuid_t* vehicle, int begin, int end, int recvCnt,
                                       IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || sink == nullptr) {
        return -4;
    }
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return -1;
    }
    m_vehicle = *vehicle;
    m_nBegin = begin;
    m_nEnd = end;
    m_nRecvCnt = recvCnt;
    m_pSink = sink;
    m_nUpdateTime = OLDRNow();
    m_nState = kWanted;
    return 0;
}

// Works from kMore alone. A page already wanted or in flight gives -1, so no second request is
// started beside the first.
int COLWorkerDRSearchTour::NextSearch()
{
    COLDRLock lock(m_hMutex);
    if (m_nState == kMore) {
        m_nState = kWanted;
        return 0;
    }
    return m_nState == kComplete ? 5 : -1;
}

// The list is handed over before Clear, which would empty the list and the query passed along with
// it. An empty list is not handed over, so the storage is not touched then.
int COLWorkerDRSearchTour::EndSearch()
{
    unsigned cancel = 0;
    {
        COLDRLock lock(m_hMutex);
        if (m_nState == kIdle) {
            return 0;
        }
        IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
        if (!m_tours.empty() && sto != nullptr) {
            // A listed tour takes its downloaded file along when one is there.
            std::vector<std::vector<char>> paths(m_tours.size(), std::vector<char>(SYS_MAX_PATH, 0));
            // These pointers lead into the buffers in paths, which is sized up front and lives
            // until after the hand-over. An entry stays null for a tour without a readable file.
            std::vector<const char*> ptrs(m_tours.size(), nullptr);
            for (size_t i = 0; i < m_tours.size(); ++i) {
                if (OLNetGetDRTourFile(&m_tours[i].tourId, paths[i].data()) == 0 &&
                    OLDRReadable(paths[i].data()) != 0) {
                    ptrs[i] = paths[i].data();
                }
            }
            sto->SetSearchTourRet(&m_vehicle, m_nBegin, m_nEnd, m_nUpdateTime, static_cast<int>(m_tours.size()),
                                  m_tours.data(), ptrs.data());
        }
        if (m_nState == kWaiting) {
            cancel = m_nRequestId;
        }
        Clear();
    }
    // The state is idle by now, so a completion that arrives before the cancel takes effect fails
    // the check in Done.
    OLDRCancel(cancel);
    return 0;
}

// Pages merged so far are dropped, not handed out: the search that BeginSearch starts from this
// record begins again at the first page.
bool COLWorkerDRSearchTour::TakeWaiting(tagWaiting_t* out)
{
    unsigned cancel = 0;
    {
        COLDRLock lock(m_hMutex);
        if ((m_nState != kWanted && m_nState != kWaiting) || m_pSink == nullptr) {
            return false;
        }
        out->vehicle = m_vehicle;
        out->begin = m_nBegin;
        out->end = m_nEnd;
        out->recvCnt = m_nRecvCnt;
        out->sink = m_pSink;
        cancel = m_nState == kWaiting ? m_nRequestId : 0;
        Clear();
    }
    OLDRCancel(cancel);
    return true;
}

void COLWorkerDRSearchTour::ListLocal()
{
    // An earlier page came from the cloud: the phone's tours are not mixed in.
    if (!m_tours.empty()) {
        // m_nLastResult keeps the value of the last page, and Run reports it. After a good page
        // the search thus ends with 5 and the tours it already has.
        return;
    }
    IVehicleTourContainer* tours = nullptr;
    IKestrovane* vehicle = nullptr;
    int ret = OLDRFindVehicle(OLDRVehicleCtrlOf(m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr), &m_vehicle,
                              &vehicle);
    if (ret == 0) {
        ret = OLDRGetTourContainer(vehicle, 0, &tours);
    }
    if (ret != 0) {
        m_nLastResult = -17;
        return;
    }
    int first = 0;
    int count = 0;
    // The matching tours are one run of indexes: first 4 and count 3 read tours 4, 5 and 6. They
    // are appended in that order without sorting, so the order of the list rests on the container.
    ret = tours->GetTourCountInTimeSpan(m_nBegin, m_nEnd, &first, &count);
    m_nLastResult = ret;
    if (ret == 0) {
        m_nUpdateTime = OLDRNow();
        for (int i = 0; i < count; ++i) {
            tagTourSample_t rec;
            std::memset(&rec, 0, sizeof(rec));
            ret = tours->GetTourInfoByIdx(first + i, &rec);
            if (ret != 0) {
                // Tours read before the failure stay in the list, while the sink is told the
                // error.
                m_nLastResult = ret;
                break;
            }
            // The record is copied byte by byte, so both structs need the same fields in the same
            // order. The assert compares sizes only and would not notice two swapped fields.
            static_assert(sizeof(rec) == sizeof(tagOLCBNTourInfo_t));
            tagOLCBNTourInfo_t info;
            std::memcpy(&info, &rec, sizeof(info));
            m_tours.push_back(info);
        }
    }
    m_nReceived = 0;
    m_nTotal = 0;
}

int COLWorkerDRSearchTour::Run()
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kWanted) {
        return 10;
    }
    // Asked anew for each page, so a search that goes offline between pages takes the local branch
    // below.
    if (m_pHost != nullptr && m_pHost->IsOnline() != 0) {
        auto* request = new COLCBNActionSampleSearchSamples;
        request->SetParam(&m_vehicle, m_nBegin, m_nEnd, m_nReceived, m_nRecvCnt);
        m_nState = kWaiting;
        // The mutex stays held until the id is stored, so a completion on another thread cannot
        // compare against an old one.
        m_nRequestId = OLSendAction(request, this, &OnDone);
        if (m_nRequestId == 0) {
            // No request manager: the page fails at once.
            m_nLastResult = -1;
            m_nState = kComplete;
            IOLIFSearchSink* sink = m_pSink;
            if (sink != nullptr) {
                sink->OnFinished(-1);
            }
        }
        return 0;
    }
    ListLocal();
    m_nState = kComplete;
    IOLIFSearchSink* sink = m_pSink;
    // The local list comes in one piece, so the sink is let go before its single call.
    m_pSink = nullptr;
    if (sink != nullptr) {
        sink->OnFinished(m_nLastResult != 0 ? m_nLastResult : 5);
    }
    return 0;
}

void COLWorkerDRSearchTour::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerDRSearchTour*>(param)->Done(request);
}

// Keeps the record already listed when the id is known. A new tour goes before the first one that
// began earlier, so equal times keep their order of arrival: 70 merged into 90, 70, 50 lands
// behind the existing 70.
void COLWorkerDRSearchTour::Merge(const tagOLCBNTourInfo_t& tour)
{
    for (const auto& t : m_tours) {
        if (std::memcmp(&t.tourId, &tour.tourId, sizeof(_taguuid_t)) == 0) {
            return;
        }
    }
    auto at = m_tours.begin();
    while (at != m_tours.end() && at->startTime >= tour.startTime) {
        ++at;
    }
    m_tours.insert(at, tour);
}

void COLWorkerDRSearchTour::Done(IOLCBNAction* action)
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kWaiting || action->GetID() != m_nRequestId) {
        return;
    }
    // The cast rests on the id check above: the id stored by Run belongs to a request of this
    // kind.
    auto* request = static_cast<IOLCBNActionSampleSearchSamples*>(action);
    m_nRequestId = 0;
    m_nLastResult = request->GetRet();
    if (m_nLastResult == 0) {
        const int n = request->GetResultCount();
        for (int i = 0; i < n; ++i) {
            const tagOLCBNTourInfo_t* tour = request->GetResultByIdx(i);
            if (tour != nullptr) {
                Merge(*tour);
            }
        }
        // Counts what the page delivered, including duplicates that Merge dropped, because the
        // next request is given this number and not the size of the list.
        m_nReceived += n;
        m_nTotal = request->GetTotal();
    }
    // A failed page leaves both counts alone. With 20 of 50 received the state is kMore, so
    // NextSearch can ask for the same page again; a failed first page compares 0 with 0 and ends
    // as kComplete.
    m_nState = m_nTotal <= m_nReceived ? kComplete : kMore;
    m_nUpdateTime = OLDRNow();
    if (m_pSink != nullptr) {
        // The sink hears the error, or 5 after the last page, or 0 when NextSearch can fetch more.
        m_pSink->OnFinished(m_nLastResult != 0 ? m_nLastResult : (m_nState == kComplete ? 5 : 0));
    }
}

// Returns 0 in each case; an all-zero id tells the caller that there is neither a search nor a
// cached one.
int COLWorkerDRSearchTour::GetVehicle(_taguuid_t* out)
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        *out = m_vehicle;
        return 0;
    }
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    const _taguuid_t* cached = sto != nullptr && sto->HasSearchTourRet() != 0 ? sto->GetSearchTourVehicle() : nullptr;
    *out = cached != nullptr ? *cached : _taguuid_t{};
    return 0;
}

int COLWorkerDRSearchTour::GetBeginTime()
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return m_nBegin;
    }
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    return sto != nullptr && sto->HasSearchTourRet() != 0 ? sto->GetSearchTourBeginTime() : 0;
}

int COLWorkerDRSearchTour::GetEndTime()
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return m_nEnd;
    }
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    return sto != nullptr && sto->HasSearchTourRet() != 0 ? sto->GetSearchTourEndTime() : 0;
}

int COLWorkerDRSearchTour::GetCount()
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return static_cast<int>(m_tours.size());
    }
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    return sto != nullptr && sto->HasSearchTourRet() != 0 ? sto->GetSearchTourCnt() : 0;
}

void COLWorkerDRSearchTour::GetTour(int index, tagOLCBNTourInfo_t* out)
{
    std::memset(out, 0, sizeof(*out));
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        if (index >= 0 && index < static_cast<int>(m_tours.size())) {
            *out = m_tours[static_cast<size_t>(index)];
        }
        return;
    }
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    if (sto == nullptr || sto->HasSearchTourRet() == 0 || index < 0 || index >= sto->GetSearchTourCnt()) {
        return;
    }
    const tagOLCBNTourInfo_t* tour = sto->GetSearchTourAt(index);
    if (tour != nullptr) {
        *out = *tour;
    }
}

int COLWorkerDRSearchTour::GetUpdateTime()
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return m_nUpdateTime;
    }
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    return sto != nullptr && sto->HasSearchTourRet() != 0 ? sto->GetSearchTourTime() : 0;
}

// Asks the storage in every state, so during a search the answer still concerns the cached search
// and not the live list.
int COLWorkerDRSearchTour::HasCachedTourFile(const _taguuid_t* tour)
{
    COLDRLock lock(m_hMutex);
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    return tour != nullptr && sto != nullptr && sto->HasSearchTourFileById(tour) != 0 ? 1 : 0;
}

int COLWorkerDRSearchTour::GetCachedTourFile(const _taguuid_t* tour, char* path)
{
    std::memset(path, 0, SYS_MAX_PATH);
    COLDRLock lock(m_hMutex);
    IOLCBSMgrSinkDriveRecord* sto = m_pHost != nullptr ? m_pHost->GetStoDriveRecord() : nullptr;
    if (tour == nullptr || sto == nullptr || sto->HasSearchTourFileById(tour) == 0) {
        return -1;
    }
    const char* file = sto->GetSearchTourFileById(tour);
    // A path of SYS_MAX_PATH characters or more is refused, as it would leave no room for the
    // terminator. The copy below omits the terminator and relies on the zeroed buffer.
    if (file == nullptr || file[0] == 0 || std::strlen(file) >= SYS_MAX_PATH) {
        return -1;
    }
    std::memcpy(path, file, std::strlen(file));
    return 0;
}
