/*
 * Keeps a report upload's input inside the request object, where the back end can read it through
 * const getters after SetParam has returned. The getters return pointers into the object, so these
 * are valid only while it exists.
 */
#pragma once
// Uploads one diagnosis report: its index record and the content of its file.
#include "online/core/net/IOLCBNActionDiagUploadReport.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionDiagnoseUploadReport final : public TOLCBNAction<IOLCBNActionDiagUploadReport, 0x40008> {
public:
    COLCBNActionDiagnoseUploadReport();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId, const tagOLCBNDiagReport_t* report,
                 const char* reportFile) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    const _taguuid_t* GetUnitID() override { return &m_unitId; }
    const tagOLCBNDiagReport_t* GetReport() override { return &m_report; }
    const char* GetReportFile() override { return m_reportFile; }
    int SetResult(int code) override;

private:
    // Private, so outside code can neither delete the request through this type nor create it on
    // the stack.
    ~COLCBNActionDiagnoseUploadReport() override = default;

    _taguuid_t m_vehicleId;
    _taguuid_t m_unitId;
    tagOLCBNDiagReport_t m_report;
    char m_reportFile[kOLCBNPathSize];
};
