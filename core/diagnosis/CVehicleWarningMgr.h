#pragma once
// The warning sub-manager of one vehicle: one evaluator per warning unit of
// the vehicle's list in the warning-unit controller, evaluated on every new
// set of live values while the vehicle records a tour; a rule that fires goes
// to the listener. It asks the vehicle manager for the PIDs the rules need
// and keeps ten statistic tools of its own (counting from the tour's start)
// for the derived items. No thread of its own: the protocol calls come on
// "Obd2CoreThread", the listener calls on the online logic's thread, the list
// events on the thread that changed the vehicle's list.
//
// Locks: the state mutex, then the listener mutex. The controller calls the
// list events holding its listener lock and they take the state mutex, so
// the manager registers and unregisters with the controller outside its
// state mutex.
#include <cstdint>

#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolContinueDriveTime.h"
#include "core/samples/CVSAssistToolContinueIdleTime.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/diagnosis/CVehicleWarningUnit.h"
#include "core/diagnosis/IVehicleWarningMgr.h"
#include "core/foundation/IVehicleUnitsListen.h"
#include "core/foundation/TObjectContainer.h"
#include "core/link/IKestrovanePrototal.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CWarningUnitCtrl;
class ITourSample;

class CVehicleWarningMgr : public IVehicleWarningMgr, public IKestrovanePrototal, public IVehicleUnitsListen {
public:
    CVehicleWarningMgr();
    virtual ~CVehicleWarningMgr();
    CVehicleWarningMgr(const CVehicleWarningMgr&) = delete;
    CVehicleWarningMgr& operator=(const CVehicleWarningMgr&) = delete;

    // IVehicleWarningMgr
    int SetListener(IVehicleWarningMgrListen* listener) override;
    int ClearListener() override;

    // IKestrovanePrototal
    int Init(CVehicleToolBox* toolBox) override;
    int Uninit() override;
    int Process() override;
    int GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) override;
    int OnContentUpdated(const _tagVSDAContentRequest_t* request) override;
    int GetInstantRequest(_tagVSDAContentRequest_t* request) override;
    int Pause() override;
    int Resume() override;
    int ForceSaveToFileSys() override;
    int IsNeedUpdate() override;

    // IVehicleUnitsListen
    void OnUpdated(const _taguuid_t& vehicle, const _taguuid_t& unit) override;
    void OnAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index) override;
    void OnRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit) override;
    void OnExchangeUnit(const _taguuid_t& vehicle, int a, int b) override;
    void OnReplaceUnit(const _taguuid_t& vehicle, int from, int to) override;
    void OnUpdatedAll() override;

    // For tests and tools: the evaluated units in order.
    int GetUnitCount();
    int GetUnitUuidByIdx(int idx, _taguuid_t* unit);

private:
    using UnitList = TObjectContainer<CVehicleWarningUnit, _taguuid_t, CVehicleWarningUnit>;

    CWarningUnitCtrl* UnitCtrl() const;
    int IsForMe(const _taguuid_t& vehicle) const;
    // A new evaluator for the controller's unit, or null when it cannot give it.
    CVehicleWarningUnit* MakeUnit(CWarningUnitCtrl* ctrl, const _taguuid_t& unit);
    void BeginTools();
    void EndTools();
    void EndTour();
    int EvaluationTurn();

    CVehicleToolBox* m_pToolBox;
    IVehicleWarningMgrListen* m_pListen;
    sysHandle m_hListenMutex;
    sysHandle m_hMutex;
    int32_t m_nInited;
    // The ten statistic tools, in this order; the fuel tool is made again
    // by Init with the vehicle's tool box.
    CPSAssistToolDriveDistance m_psDistance;
    CPSAssistToolAccSpeed m_psAccSpeed;
    CVSAssistToolFuel* m_pFuel;
    CVSAssistToolContinueDriveTime m_continueDrive;
    CVSAssistToolContinueIdleTime m_continueIdle;
    CVSAssistToolAccSpeed m_accSpeed;
    CVSAssistToolHeartCarTime m_warmUp;
    CVSAssistToolDriveTime m_driveTime;
    CVSAssistToolIdleTime m_idleTime;
    CVSAssistToolDriveDistance m_distance;
    UnitList* m_pUnits;
    ITourSample* m_pTour;
};

} // namespace Obd2Core
