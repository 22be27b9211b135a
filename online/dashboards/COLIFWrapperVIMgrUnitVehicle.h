/*
 * Lets callers work with the units on a vehicle's board through the same interface the manager
 * itself offers, IOLIFVIVehicleUnitMgr, without holding a pointer to that manager. The class
 * declares no fields of its own; the controller given at construction goes to COLIFWrapper.
 * Answers come back through the out pointers, with the int as the result code.
 */
#pragma once
// Facade of the meter boards of vehicles: every slot is a locked call on the
// current meter-board manager's vehicle-unit part.
#include "online/core/COLIFWrapper.h"
#include "online/dashboards/IOLIFVIVehicleUnitMgr.h"

class COLIFWrapperVIMgrUnitVehicle final : public IOLIFVIVehicleUnitMgr, public COLIFWrapper {
public:
    // Only passes the controller on; no manager is looked up here, so the facade can be built
    // before one exists.
    explicit COLIFWrapperVIMgrUnitVehicle(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetUnitCntInVehicle(const _taguuid_t* vehicle, int* count) override;
    int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* unit) override;
    int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* has) override;
    int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position) override;
    int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;
    int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int position1, int position2) override;
    int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to) override;
    int IsUnitItemSupport(int itemId, int* supported) override;
    // Carries no vehicle, and its EndMonitorUnit takes no argument at all, so the manager has to
    // know what is being monitored.
    int BeginMonitorUnit(const _taguuid_t* unit, IOLIFDataUpdateSink* sink) override;
    int EndMonitorUnit() override;
    int GetUnitMeterStatValueInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter,
                                       int statKind, tagOLMonitorValue_t* value) override;
    int GetUnitBeginTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time) override;
    int GetUnitEndTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time) override;
    int ClearUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;
};
