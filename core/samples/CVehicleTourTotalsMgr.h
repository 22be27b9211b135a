#pragma once
// What the drive-record and fuel managers of a vehicle share: they present
// the vehicle's stored tours as tours of their kind, watch the running tour
// on every processing turn of "Obd2CoreThread" and fold its figures into the
// accumulated totals and into a running-tour record the user can restart,
// and fold stored tours into per-period statistics.
//
// Locks: the state mutex guards the tool box, the remembered tour, both
// running records and the totals; the totals have their own mutex, taken
// after it. The listener mutex is never held with the state mutex:
// notifications go out after the state mutex is released.
#include <atomic>

#include "core/link/IKestrovanePrototal.h"
#include "core/samples/DriveFuelRecords.h"
#include "core/samples/IVehicleTourContainer.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVDRAddInfo;
class IVehicleTourListSource;

class CVehicleTourTotalsMgr : public IVehicleTourContainer, public IKestrovanePrototal {
public:
    CVehicleTourTotalsMgr();
    virtual ~CVehicleTourTotalsMgr();
    CVehicleTourTotalsMgr(const CVehicleTourTotalsMgr&) = delete;
    CVehicleTourTotalsMgr& operator=(const CVehicleTourTotalsMgr&) = delete;

    // IVehicleTourContainer: the tour sample manager's list.
    int GetTourCount(int* count) override;
    int GetTourCountInTimeSpan(int begin, int end, int* first, int* count) override;
    int GetTourInfoByIdx(int idx, tagTourSample_t* out) override;
    int GetTourById(const _taguuid_t& tour, IVehicleTour** out) override;
    int GetTourByIdx(int idx, IVehicleTour** out) override;
    int CreateTour(ITourSample* sample, IVehicleTour** out) override;

    // IKestrovanePrototal
    int Init(CVehicleToolBox* toolBox) override;
    int Uninit() override;
    int Process() override;
    int GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) override;
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 0; }
    int GetInstantRequest(_tagVSDAContentRequest_t* request) override;
    int Pause() override;
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override;
    int IsNeedUpdate() override { return 0; }

protected:
    virtual CVDRAddInfo* NewAddInfo(CVehicleToolBox* box) = 0;
    virtual IVehicleTour* NewTour(CVehicleToolBox* box, ITourSample* sample) = 0;
    // Tells the listener; called under the listener mutex.
    virtual void NotifyListener() = 0;
    virtual void OnInit() {}
    virtual void OnUninit() {}

    // The totals plus the running share; the running-tour record. -1 before Init.
    int GetAddTotals(tagVDRTourInfo_t* out);
    int GetCurTotals(tagVDRTourInfo_t* out);
    int ClearAddTotals();
    int ClearCurTotals();
    // The stored tours of [begin, end] folded into periods by add (a new
    // array of Item, delete[]). -4 end < begin or a refused time span.
    template <class Item>
    int Search(int begin, int end, int timeSpan, int* count, Item** samples, void (*add)(Item*, const tagTourSample_t*));

    IVehicleTourListSource* TourList() const;
    void Notify();

    CVehicleToolBox* m_pBox = nullptr;
    sysHandle m_hListenMutex;
    sysHandle m_hMutex;
    std::atomic<int> m_nInit{0};

private:
    void EndTour();
    // Rebuilds damaged totals from the stored tours, or raises totals a stop
    // left behind them.
    void CheckTotals();

    ITourSample* m_pTour = nullptr;
    tagVDRRunningTour_t* m_pRunning = nullptr;
    CVDRAddInfo* m_pAddInfo = nullptr;
};

} // namespace Obd2Core

#include "core/samples/CVehicleTourTotalsMgr.inl"
