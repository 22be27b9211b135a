/*
 * Keeps copies of the inputs as members, so the pointers its getters return are valid only until
 * the request is released. SetParam fills them before Request, and SetResult adds nothing but the
 * code.
 */
#pragma once
// Uploads one tour record of a vehicle with the content of its sample file.
#include "online/core/net/IOLCBNActionSampleUploadSample.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionSampleUploadSample final : public TOLCBNAction<IOLCBNActionSampleUploadSample, 0x20001> {
public:
    COLCBNActionSampleUploadSample();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, const tagOLCBNTourInfo_t* tourInfo, const char* tourFile) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    const tagOLCBNTourInfo_t* GetTourInfo() override { return &m_tourInfo; }
    const char* GetTourFile() override { return m_tourFile; }
    int SetResult(int code) override;

private:
    // Private, so the request cannot be a local variable or be deleted through this type; it ends
    // through Release.
    ~COLCBNActionSampleUploadSample() override = default;

    _taguuid_t m_vehicleId;
    tagOLCBNTourInfo_t m_tourInfo;
    char m_tourFile[kOLCBNPathSize];
};
