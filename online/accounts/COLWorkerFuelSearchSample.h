/*
 * Fits the shared sample search template to fuel samples: the traits name the record, manager and
 * request types, the staging file and the storage, and the worker adds only the inherited
 * constructors.
 */
#pragma once
// The fuel statistic-sample search ("logic_net/fuel/download.sample"); End
// without a running search answers -1.
#include "core/samples/IVehicleFuelMgr.h"
#include "online/accounts/TOLWorkerSearchSample.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionStatGetFuelSamples.h"
#include "online/storage/IOLCBSMgrSinkFuel.h"

// Holds only types, a constant and static functions, so no object of it is needed.
struct tagOLFuelSampleTraits_t {
    using Item = Obd2Core::tagVFuelSampleItem_t;
    using Mgr = Obd2Core::IVehicleFuelMgr;
    using Request = COLCBNActionStatGetFuelSamples;
    static constexpr int kIdleEnd = -1;
    static int StagingFile(char* out) { return OLNetGetFuelSampleDownloadFile(out); }
    static int GetMgr(Obd2Core::IKestrovane* v, Mgr** out) { return OLDRGetFuelMgr(v, out); }
    static IOLCBSMgrSinkFuel* GetSto(IOLDRHost* host) { return host != nullptr ? host->GetStoFuel() : nullptr; }
};

class COLWorkerFuelSearchSample final : public TOLWorkerSearchSample<tagOLFuelSampleTraits_t> {
public:
    using TOLWorkerSearchSample::TOLWorkerSearchSample;
};
