/*
 * Walks the account's vehicles on each Run, packs the first waiting tour that can be packed into
 * one staging file and sends it. The sample manager that gave the tour stays open in m_pSampleMgr
 * after Run returns, so that Done can mark the tour uploaded and then close the list. Run, Done
 * and OnVehicleLeaving share this state under m_hMutex. When a walk finds only tours that will not
 * pack, their number is kept, and later turns compare it before loading any again.
 */
#include "online/accounts/COLWorkerDRUploadTour.h"

#include <cstring>

#include "core/foundation/DataPack.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/IVehicleSampleMgr.h"
#include "online/accounts/IOLDRHost.h"
#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLDRVehicleLookup.h"
#include "online/accounts/OLDRWorkerTools.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionSampleUploadSample.h"

using namespace Obd2Core;

COLWorkerDRUploadTour::COLWorkerDRUploadTour(IOLDRHost* host)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_nRequestId(0), m_pHost(host), m_fileId{}, m_tour{},
      m_pSampleMgr(nullptr), m_vehicle{}, m_nStuckWaiting(-1)
{
    // One id per worker names the file every pack is written to; this works because a second tour
    // is not packed while an upload is pending.
    SysUuidGenerate(&m_fileId);
    OLAddVehicleLeaveListen(this);
}

COLWorkerDRUploadTour::~COLWorkerDRUploadTour()
{
    // First: an announcement running on the deleting thread ends before this goes on.
    OLRemoveVehicleLeaveListen(this);
    // Cancelled before the listing and the mutex go, because Done uses both.
    OLDRCancel(m_nRequestId);
    EndListing();
    SysCloseMutex(m_hMutex);
}

int COLWorkerDRUploadTour::GetState()
{
    COLDRLock lock(m_hMutex);
    return m_nState;
}

void COLWorkerDRUploadTour::OnVehicleLeaving(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return;
    }
    COLDRLock lock(m_hMutex);
    // Noted even when no list of this vehicle is open, so that Run starts no walk while the
    // vehicle is still listed.
    m_leaving.Note(*vehicle);
    if (m_pSampleMgr != nullptr && COLLeavingVehicle::Same(m_vehicle, *vehicle)) {
        // Its managers still exist here and go right after: the list is
        // closed now, and the completion, whenever it comes, touches nothing.
        EndListing();
    }
}

// The null check makes a second call harmless: Done calls it again after OnVehicleLeaving has
// already closed the list.
void COLWorkerDRUploadTour::EndListing()
{
    if (m_pSampleMgr != nullptr) {
        m_pSampleMgr->EndUploadTours();
        m_pSampleMgr = nullptr;
    }
    std::memset(&m_vehicle, 0, sizeof(m_vehicle));
    std::memset(&m_tour, 0, sizeof(m_tour));
}

// Opens and closes the upload list of each vehicle in turn, so it must not run while m_pSampleMgr
// holds one open; Run calls it only when no upload is pending.
int COLWorkerDRUploadTour::CountWaiting()
{
    IVehicleCtrl* vehicles = OLDRVehicleCtrlOf(m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr);
    int n = 0;
    if (vehicles == nullptr || vehicles->GetCount(&n) != 0) {
        return -1;
    }
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        IKestrovane* vehicle = nullptr;
        IVehicleSampleMgr* samples = nullptr;
        if (vehicles->GetByIndex(i, &vehicle) != 0 || OLDRGetSampleMgr(vehicle, &samples) != 0) {
            continue;
        }
        int count = 0;
        if (samples->BeginUploadTours(&count) == 0) {
            sum += count;
        }
        samples->EndUploadTours();
    }
    return sum;
}

int COLWorkerDRUploadTour::Run()
{
    COLDRLock lock(m_hMutex);
    if (m_nState == kPending) {
        return 0;
    }
    IVehicleCtrl* listed = OLDRVehicleCtrlOf(m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr);
    if (m_leaving.Holds([&](const _taguuid_t& id) {
            IKestrovane* v = nullptr;
            return OLDRFindVehicle(listed, &id, &v) == 0;
        })) {
        return 10;  // a vehicle is being deleted: no walk until it is gone
    }
    if (m_nStuckWaiting >= 0) {
        // Only unpackable tours waited at the last walk: walk again only when
        // the waiting tours changed.
        if (CountWaiting() == m_nStuckWaiting) {
            return 10;
        }
        m_nStuckWaiting = -1;
    }
    IVehicleCtrl* vehicles = OLDRVehicleCtrlOf(m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr);
    int n = 0;
    if (vehicles == nullptr || vehicles->GetCount(&n) != 0) {
        return 10;
    }
    char file[SYS_MAX_PATH];
    if (OLNetGetDRTourFile(&m_fileId, file) != 0) {
        return 10;
    }
    int waiting = 0;
    int skipped = 0;
    int lastCode = 10;
    for (int i = 0; i < n; ++i) {
        IKestrovane* vehicle = nullptr;
        IVehicleSampleMgr* samples = nullptr;
        if (vehicles->GetByIndex(i, &vehicle) != 0 || OLDRGetSampleMgr(vehicle, &samples) != 0) {
            continue;
        }
        int count = 0;
        if (samples->BeginUploadTours(&count) != 0 || count <= 0) {
            samples->EndUploadTours();
            continue;
        }
        waiting += count;
        // Set before packing, so that EndListing can close this list on every way out.
        m_pSampleMgr = samples;
        vehicle->GetUuid(&m_vehicle);
        for (int k = 0; k < count; ++k) {
            tagDataPack_t pack;
            std::memset(&pack, 0, sizeof(pack));
            pack.isFile = 1;
            std::memcpy(pack.path, file, std::strlen(file));
            tagTourSample_t info;
            std::memset(&info, 0, sizeof(info));
            const int packed = samples->NextUploadTour(&pack, &info);
            // Code 5 ends this vehicle's list; the walk goes on with the next vehicle.
            if (packed == 5) {
                break;
            }
            if (packed != 0) {
                // Passed over: it stays waiting, the next listed tour goes.
                ++skipped;
                lastCode = packed;
                continue;
            }
            const _taguuid_t vehicleId = m_vehicle;
            // The two records are copied byte for byte; the check catches a difference in size,
            // not in the order of fields.
            static_assert(sizeof(info) == sizeof(m_tour));
            std::memcpy(&m_tour, &info, sizeof(m_tour));
            auto* request = new COLCBNActionSampleUploadSample;
            request->SetParam(&vehicleId, &m_tour, file);
            m_nState = kPending;
            m_nRequestId = OLSendAction(request, this, &OnDone);
            if (m_nRequestId == 0) {
                m_nState = kIdle;
                EndListing();
                return -1;
            }
            // The list stays open on purpose; Done or OnVehicleLeaving closes it.
            return 0;
        }
        EndListing();
    }
    if (skipped > 0) {
        // Keeps the sum of the list counts, not skipped, because CountWaiting adds up the same
        // counts. Two vehicles with 2 and 1 unpackable tours give 3.
        m_nStuckWaiting = waiting;
        return lastCode;
    }
    return 10;
}

void COLWorkerDRUploadTour::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerDRUploadTour*>(param)->Done(request);
}

void COLWorkerDRUploadTour::Done(IOLCBNAction* request)
{
    COLDRLock lock(m_hMutex);
    if (m_nState != kPending || request->GetID() != m_nRequestId) {
        return;
    }
    // A failed upload is left unmarked. The stuck mark is -1 whenever a tour was sent, so the next
    // Run walks again.
    if (request->GetRet() == 0 && m_pSampleMgr != nullptr) {
        m_pSampleMgr->SetTourUploaded(&m_tour.tourId);
    }
    EndListing();
    m_nRequestId = 0;
    m_nState = kIdle;
}
