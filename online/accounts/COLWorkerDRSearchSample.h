/*
 * Fits the shared sample-search template to the drive-record side: a traits struct names the item,
 * manager and request types and supplies the staging path and the lookups, and the worker class
 * only inherits the template's constructors.
 */
#pragma once
// The drive-record statistic-sample search ("logic_net/dr/download.sample").
#include "core/samples/IVehicleDriveRecordMgr.h"
#include "online/accounts/TOLWorkerSearchSample.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionStatGetTourSamples.h"
#include "online/storage/IOLCBSMgrSinkDriveRecord.h"

struct tagOLDRSampleTraits_t {
    using Item = Obd2Core::tagVDRSampleItem_t;
    using Mgr = Obd2Core::IVehicleDriveRecordMgr;
    using Request = COLCBNActionStatGetTourSamples;
    static constexpr int kIdleEnd = 0;
    static int StagingFile(char* out) { return OLNetGetDRSampleDownloadFile(out); }
    static int GetMgr(Obd2Core::IKestrovane* v, Mgr** out) { return OLDRGetDriveRecordMgr(v, out); }
    // A null host gives a null storage, so callers must test the result before using it.
    static IOLCBSMgrSinkDriveRecord* GetSto(IOLDRHost* host)
    {
        return host != nullptr ? host->GetStoDriveRecord() : nullptr;
    }
};

class COLWorkerDRSearchSample final : public TOLWorkerSearchSample<tagOLDRSampleTraits_t> {
public:
    using TOLWorkerSearchSample::TOLWorkerSearchSample;
};
