/*
 * Declares the worker for diagnosis requests, which is a CDemoNetWorker and a diagnosis sink in
 * one object. The sink's request methods and ProcessAction all take the same IOLCBNAction type.
 * The account's reports have private Do methods of their own, and ReportFolder gives the path that
 * belongs to one vehicle and unit.
 */
#pragma once
// Diagnosis units (kinds 0x40001-0x40007, shared unit store and own list) and
// the account's diagnosis reports (0x40008-0x4000a).
#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkDiag.h"

struct _taguuid_t;

class CDemoNetWorkerDiag final : public CDemoNetWorker, public IOLCBNMgrSinkDiag {
public:
    // Explicit, so that a manager pointer never turns into a worker by silent conversion.
    explicit CDemoNetWorkerDiag(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;

    int SearchDiagUnit(IOLCBNAction* r) override;
    int DownloadDiagUnitPic(IOLCBNAction* r) override;
    int DownloadDiagUnit(IOLCBNAction* r) override;
    int UploadDiagUnitPic(IOLCBNAction* r) override;
    int DiagGetMyUnitsSyncTime(IOLCBNAction* r) override;
    int DiagDownloadMyUnits(IOLCBNAction* r) override;
    int DiagUploadMyUnits(IOLCBNAction* r) override;
    int UploadDiagReport(IOLCBNAction* r) override;
    int SearchDiagReport(IOLCBNAction* r) override;
    int DownloadDiagReport(IOLCBNAction* r) override;

private:
    // The folder "diagunit/vechile<V>/unit<U>/" of the current account.
    int ReportFolder(const _taguuid_t* vehicle, const _taguuid_t* unit, char* out512);
    // These return nothing, so an outcome cannot be read from the call itself.
    void DoUploadReport(IOLCBNAction* request);
    void DoSearchReports(IOLCBNAction* request);
    void DoDownloadReport(IOLCBNAction* request);
};
