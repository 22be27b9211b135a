#pragma once
// Facade of the vehicles' skin lists: every slot is a locked call on the
// current meter-board manager's vehicle skin manager.
#include "online/dashboards/IOLIFVIVehicleSkinMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperVIMgrSkinVehicle final : public IOLIFVIVehicleSkinMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperVIMgrSkinVehicle(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetSkinCntInVehicle(const _taguuid_t* vehicle, int* out) override;
    int GetSkinIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out) override;
    int HasSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int* out) override;
    int InsertSkinToVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int position) override;
    int RemoveSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin) override;
    int ExchangeSkinInVehicle(const _taguuid_t* vehicle, int a, int b) override;
    int ReplaceSkinInVehicle(const _taguuid_t* vehicle, int from, int to) override;
};
