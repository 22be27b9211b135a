#pragma once
// The online logic's fuel manager: the drive-record manager's twin over the
// nine fuel items and the vehicles' fuel managers, with its own tour search
// and download workers (they share the drive-record side's tour cache and
// staging folder), no position, no partition estimate and no upload.
#include "core/samples/IFuelCtrl.h"
#include "core/samples/IVehicleFuelMgr.h"
#include "online/accounts/COLWorkerFuelSearchSample.h"
#include "online/accounts/COLWorkerFuelTourRel.h"
#include "online/accounts/IOLIFFuelMgr.h"
#include "online/accounts/TOLMgrTourRecords.h"

struct tagOLMgrFuelTraits_t {
    using Iface = IOLIFFuelMgr;
    using Ctrl = Obd2Core::IFuelCtrl;
    using VehicleMgr = Obd2Core::IVehicleFuelMgr;
    using Summary = tagOLFuelTourSummary_t;
    using CoreSummary = Obd2Core::tagVFuelTourInfo_t;
    using Sample = Obd2Core::tagVFuelSampleItem_t;
    using SampleWorker = COLWorkerFuelSearchSample;
    using RelWorker = COLWorkerFuelTourRel;
    static constexpr bool kOwnItemOrder = false;
    static int GetCtrl(Obd2Core::ICtrl* core, Ctrl** out) { return core->GetFuelCtrl(out); }
    static int GetVehicleMgr(Obd2Core::IKestrovane* v, VehicleMgr** out) { return OLDRGetFuelMgr(v, out); }
    static int ItemIdAt(int, int*) { return -4; }
};

class COLMgrFuel final : public TOLMgrTourRecords<tagOLMgrFuelTraits_t> {
public:
    explicit COLMgrFuel(IOLDRHost* host) : TOLMgrTourRecords(host) {}
    ~COLMgrFuel() override { Close(); }

    // The fuel side has no online state of its own.
    int SetOnline(const tagOLUserLoginResult_t*) override { return 0; }
};
