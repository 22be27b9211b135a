/*
 * Runs one tour download at a time as a small state machine. BeginDownload stores the order and
 * moves idle to wanted; Run turns wanted into a finished result or a network request; the
 * request's completion comes back through OnDone and Done to Finish, which tells the sink. A
 * finished download keeps its result and path until EndDownload or TakeUnended clears it, and
 * BeginDownload refuses a new one until then. TakeUnended and Adopt carry a download from one
 * worker to another. These steps share their state under one mutex.
 */
#include "online/accounts/COLWorkerDRDownloadTour.h"

#include <cstring>

#include "core/samples/IVehicleTourContainer.h"
#include "online/accounts/IOLDRHost.h"
#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLDRVehicleLookup.h"
#include "online/accounts/OLDRWorkerTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionSampleDownloadSample.h"

using namespace Obd2Core;

COLWorkerDRDownloadTour::COLWorkerDRDownloadTour(IOLDRHost* host)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_szFile{}, m_nRequestId(0), m_nResult(0), m_vehicle{}, m_tour{},
      m_pSink(nullptr), m_pHost(host)
{
}

COLWorkerDRDownloadTour::~COLWorkerDRDownloadTour()
{
    // The cancel comes before the mutex is closed, since a completion that still arrived would
    // lock it in Done.
    OLDRCancel(m_nRequestId);
    SysCloseMutex(m_hMutex);
}

void COLWorkerDRDownloadTour::Clear()
{
    m_nState = kIdle;
    std::memset(m_szFile, 0, sizeof(m_szFile));
    m_nRequestId = 0;
    m_nResult = 0;
    m_vehicle = _taguuid_t{};
    m_tour = _taguuid_t{};
    m_pSink = nullptr;
}

int COLWorkerDRDownloadTour::BeginDownload(const _taguuid_t* vehicle, const _taguuid_t* tour, IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || tour == nullptr || sink == nullptr) {
        return -4;
    }
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return -1;
    }
    // The path goes straight into m_szFile, but the state is still idle, so a failure here leaves
    // the worker free for another try.
    if (OLNetGetDRTourFile(tour, m_szFile) != 0) {
        return -1;
    }
    m_vehicle = *vehicle;
    m_tour = *tour;
    m_pSink = sink;
    m_nState = kWanted;
    return 0;
}

int COLWorkerDRDownloadTour::EndDownload()
{
    unsigned cancel = 0;
    {
        COLDRLock lock(m_hMutex);
        if (m_nState == kIdle) {
            return 0;
        }
        if (m_nState == kWaiting) {
            cancel = m_nRequestId;
        }
        Clear();
    }
    // Clear has already made the worker idle, so a completion that slips in before this cancel is
    // dropped by Done. The id was copied out first because Clear zeroes it.
    OLDRCancel(cancel);
    return 0;
}

bool COLWorkerDRDownloadTour::TakeUnended(tagUnended_t* out)
{
    unsigned cancel = 0;
    {
        COLDRLock lock(m_hMutex);
        if (m_nState == kIdle) {
            return false;
        }
        out->state = m_nState;
        out->vehicle = m_vehicle;
        out->tour = m_tour;
        out->sink = m_pSink;
        out->result = m_nResult;
        std::memcpy(out->file, m_szFile, sizeof(out->file));
        cancel = m_nState == kWaiting ? m_nRequestId : 0;
        Clear();
    }
    OLDRCancel(cancel);
    return true;
}

int COLWorkerDRDownloadTour::Adopt(const tagUnended_t& unended)
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kIdle || unended.state == kIdle) {
        return -1;
    }
    m_vehicle = unended.vehicle;
    m_tour = unended.tour;
    m_pSink = unended.sink;
    std::memcpy(m_szFile, unended.file, sizeof(m_szFile));
    m_szFile[sizeof(m_szFile) - 1] = 0;
    if (unended.state == kDone) {
        m_nResult = unended.result;
        m_nState = kDone;
    } else {
        m_nResult = 0;
        // TakeUnended cancels a request in flight, so there is nothing to wait for here; as
        // wanted, it makes Run send a new one.
        m_nState = kWanted;
    }
    return 0;
}

// Called with the mutex held. State and result are set before the sink is called, so a sink that
// asks for them from inside OnFinished sees the finished values.
void COLWorkerDRDownloadTour::Finish(int result)
{
    m_nResult = result;
    m_nState = kDone;
    m_nRequestId = 0;
    if (m_pSink != nullptr) {
        m_pSink->OnFinished(result);
    }
}

int COLWorkerDRDownloadTour::Run()
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kWanted) {
        return 10;
    }
    // A vehicle the core does not know is reported, never looked into.
    IKestrovane* vehicle = nullptr;
    IVehicleTourContainer* tours = nullptr;
    int ret = OLDRFindVehicle(OLDRVehicleCtrlOf(m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr), &m_vehicle,
                              &vehicle);
    if (ret == 0) {
        ret = OLDRGetTourContainer(vehicle, 0, &tours);
    }
    if (ret != 0) {
        Finish(-17);
        return 0;
    }
    IVehicleTour* local = nullptr;
    if (tours->GetTourById(m_tour, &local) == 0 && local != nullptr) {
        local->Release();
        Finish(0);
        return 0;
    }
    auto* request = new COLCBNActionSampleDownloadSample;
    request->SetParam(&m_tour, m_szFile);
    m_nState = kWaiting;
    // The mutex is held across the send, so a completion on another thread waits in Done until the
    // id is stored and can be compared.
    m_nRequestId = OLSendAction(request, this, &OnDone);
    if (m_nRequestId == 0) {
        Finish(-1);
    }
    return 0;
}

void COLWorkerDRDownloadTour::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerDRDownloadTour*>(param)->Done(request);
}

void COLWorkerDRDownloadTour::Done(IOLCBNAction* request)
{
    COLDRLock lock(m_hMutex);
    // Drops a late completion: if request 7 was cancelled and 8 is now in flight, id 7 does not
    // match.
    if (m_nState != kWaiting || request->GetID() != m_nRequestId) {
        return;
    }
    Finish(request->GetRet());
}

int COLWorkerDRDownloadTour::GetDoneFile(const _taguuid_t* tour, char* path)
{
    // Clears SYS_MAX_PATH bytes, so the caller's buffer must be that large; after -1 it holds an
    // empty string.
    std::memset(path, 0, SYS_MAX_PATH);
    COLDRLock lock(m_hMutex);
    if (tour == nullptr || m_nState != kDone || m_nResult != 0 ||
        std::memcmp(tour, &m_tour, sizeof(_taguuid_t)) != 0) {
        return -1;
    }
    std::memcpy(path, m_szFile, sizeof(m_szFile));
    return 0;
}

int COLWorkerDRDownloadTour::GetState()
{
    COLDRLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerDRDownloadTour::GetResult()
{
    COLDRLock lock(m_hMutex);
    return m_nResult;
}
