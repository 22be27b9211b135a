#pragma once
// Downloads one report's file. The cloud finds a report by its id alone; every
// back end still receives vehicle, unit and report id and the destination.
#include "online/core/net/IOLCBNActionDiagDownloadReport.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionDiagnoseDownloadReport final : public TOLCBNAction<IOLCBNActionDiagDownloadReport, 0x4000a> {
public:
    COLCBNActionDiagnoseDownloadReport();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId, const _taguuid_t* reportId,
                 const char* dstFile) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    const _taguuid_t* GetUnitID() override { return &m_unitId; }
    const _taguuid_t* GetReportID() override { return &m_reportId; }
    const char* GetDstFile() override { return m_dstFile; }
    int SetResult(int code) override;

private:
    ~COLCBNActionDiagnoseDownloadReport() override = default;

    _taguuid_t m_vehicleId;
    _taguuid_t m_unitId;
    _taguuid_t m_reportId;
    char m_dstFile[kOLCBNPathSize];
};
