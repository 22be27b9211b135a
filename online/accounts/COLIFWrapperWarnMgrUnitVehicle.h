#pragma once
// Facade of the vehicles' warning-unit lists: every slot is a locked call on
// the current warning manager's vehicle lists.
#include "online/accounts/IOLIFWarnVehicleUnitMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperWarnMgrUnitVehicle final : public IOLIFWarnVehicleUnitMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperWarnMgrUnitVehicle(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetUnitCntInVehicle(const _taguuid_t* vehicle, int* out) override;
    int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out) override;
    int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* out) override;
    int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position) override;
    int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;
    int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int a, int b) override;
    int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to) override;
};
