#pragma once
// Each vehicle's ordered list of skins, kept by the core's skin controller of
// the open account; every slot passes one call on.
#include "online/core/COLMgr.h"
#include "online/dashboards/IOLIFVIVehicleSkinMgr.h"

namespace Obd2Core {
class ICtrl;
class IVISkinCtrl;
}

class COLMgrVIVehicleSkin final : public COLMgr, public IOLIFVIVehicleSkinMgr {
public:
    COLMgrVIVehicleSkin();
    ~COLMgrVIVehicleSkin() override = default;
    COLMgrVIVehicleSkin(const COLMgrVIVehicleSkin&) = delete;
    COLMgrVIVehicleSkin& operator=(const COLMgrVIVehicleSkin&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override { return 10; }
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int GetSkinCntInVehicle(const _taguuid_t* vehicle, int* out) override;
    int GetSkinIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out) override;
    int HasSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int* out) override;
    int InsertSkinToVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int position) override;
    int RemoveSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin) override;
    int ExchangeSkinInVehicle(const _taguuid_t* vehicle, int a, int b) override;
    int ReplaceSkinInVehicle(const _taguuid_t* vehicle, int from, int to) override;

    // The core control used; by default the controller's. Set before Open.
    void SetCoreCtrl(Obd2Core::ICtrl* core) { m_pCoreOverride = core; }

private:
    int m_bOpened;
    Obd2Core::IVISkinCtrl* m_pCtrl;  // borrowed while open
    Obd2Core::ICtrl* m_pCoreOverride;
};
