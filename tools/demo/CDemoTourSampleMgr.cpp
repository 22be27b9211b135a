/*
 * Keeps one current tour for a vehicle and hands out counted references to it. Process compares
 * the connection state with the tour it holds and starts or ends one when they differ, provided
 * that auto tours are on and Init has supplied a tool box. The pointer, the flag and the counter
 * are shared under one mutex.
 */
#include "tools/demo/CDemoTourSampleMgr.h"

#include <cstring>

#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"

namespace kv_demo {

using namespace Obd2Core;

CDemoTourSampleMgr::~CDemoTourSampleMgr() { EndTour(); }

int CDemoTourSampleMgr::Init(CVehicleToolBox* toolBox)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_pToolBox = toolBox;
    return 0;
}

int CDemoTourSampleMgr::Uninit()
{
    EndTour();
    std::lock_guard<std::mutex> lock(m_mu);
    m_pToolBox = nullptr;
    return 0;
}

int CDemoTourSampleMgr::Process()
{
    bool connected = false;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        if (!m_auto || m_pToolBox == nullptr) return 0;
        CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
        connected = vda != nullptr && vda->GetState() == VEHICLE_STATE_CONNECTED;
        // Connected with a tour, or disconnected without one, is already the wanted state, so
        // repeated calls do not restart the tour.
        if (connected == (m_pTour != nullptr)) return 0;
    }
    // The lock is released by now because StartTour and EndTour take the same mutex, which is not
    // recursive.
    if (connected) {
        StartTour();
    } else {
        EndTour();
    }
    return 0;
}

int CDemoTourSampleMgr::GetPollRequest(_tagVSDAContentRequest_t* fast, _tagVSDAContentRequest_t* slow)
{
    std::memset(fast, 0, sizeof(*fast));
    std::memset(slow, 0, sizeof(*slow));
    return -17;
}

int CDemoTourSampleMgr::GetInstantRequest(_tagVSDAContentRequest_t* request)
{
    std::memset(request, 0, sizeof(*request));
    return -17;
}

int CDemoTourSampleMgr::GetCurTourSample(ITourSample** out)
{
    std::lock_guard<std::mutex> lock(m_mu);
    if (m_pTour == nullptr) return -17;
    // The reference is added under the lock, before EndTour could drop the manager's own; the
    // caller must Release it.
    m_pTour->AddRef();
    *out = m_pTour;
    return 0;
}

int CDemoTourSampleMgr::GetRecordingTourSample(ITourSample** out)
{
    std::lock_guard<std::mutex> lock(m_mu);
    if (m_pTour == nullptr || m_pTour->IsRecording() == 0) return -17;
    m_pTour->AddRef();
    *out = m_pTour;
    return 0;
}

void CDemoTourSampleMgr::SetAutoTour(bool on)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_auto = on;
}

void CDemoTourSampleMgr::StartTour()
{
    CDemoTourSample* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        old = m_pTour;
        m_pTour = new CDemoTourSample(SysGetTime());
        ++m_nTours;
    }
    if (old != nullptr) {
        // A caller may still hold the old tour, so it is finished first and then only this
        // manager's reference is given up.
        old->Finish();
        old->Release();
    }
}

void CDemoTourSampleMgr::EndTour()
{
    CDemoTourSample* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        old = m_pTour;
        m_pTour = nullptr;
    }
    if (old != nullptr) {
        old->Finish();
        old->Release();
    }
}

int CDemoTourSampleMgr::TourCount() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_nTours;
}

} // namespace kv_demo
