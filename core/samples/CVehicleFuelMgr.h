#pragma once
// A vehicle's fuel manager: the fuel twin of the drive-record manager
// (totals in "fuel/mgr.db", running-tour totals, fuel items, per-period fuel
// statistics, stored tours as fuel tours), and the vehicle's live fuel
// computation: while connected it asks for the fuel formulas' PIDs and feeds
// every decoded set of values to its own fuel tool.
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVehicleTourTotalsMgr.h"
#include "core/samples/IVehicleFuelMgr.h"

namespace Obd2Core {

class CVehicleFuelMgr final : public CVehicleTourTotalsMgr, public IVehicleFuelMgr {
public:
    static constexpr float kAvgGasCap = 50.0f;

    CVehicleFuelMgr() = default;
    ~CVehicleFuelMgr() override;

    int SetListener(IVehicleFuelMgrListen* listener) override;
    int ClearListener() override;
    int GetMonitorItemById(int itemId, tagMonitorItem_t* out) override;
    int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) override;
    int GetAddTourInfo(tagVFuelTourInfo_t* out) override;
    int GetCurTourInfo(tagVFuelTourInfo_t* out) override;
    int ClearAddTourInfo() override { return ClearAddTotals(); }
    int ClearCurTourInfo() override { return ClearCurTotals(); }
    int SearchSamples(int begin, int end, int timeSpan, int* count, tagVFuelSampleItem_t** samples) override;
    int UnpackSearchSamples(const tagDataPack_t* pack, int* count, void** samples) override;

    int Process() override;
    int GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) override;

    // The average consumption of totals: litres per 100 km, 50 without
    // distance once any time was counted, capped at 50.
    static float AvgGas(const tagVDRTourInfo_t& totals, int hasTime);

private:
    CVDRAddInfo* NewAddInfo(CVehicleToolBox* box) override;
    IVehicleTour* NewTour(CVehicleToolBox* box, ITourSample* sample) override;
    void NotifyListener() override;
    void OnInit() override;
    void OnUninit() override;
    void FuelStep();
    void ToFuelInfo(const tagVDRTourInfo_t& totals, int hasTime, tagVFuelTourInfo_t* out) const;

    IVehicleFuelMgrListen* m_pListener = nullptr;
    int m_nWasConnected = 0;
    CVSAssistToolFuel* m_pFuel = nullptr;
};

} // namespace Obd2Core
