#pragma once
// Vehicle information (mode 09): VIN, calibration ids and calibration
// verification numbers of all ECUs.
#include <cstdint>

#include "core/link/CVDAActor.h"
#include "core/link/driver/Obd2ResultDefine.h"

class CVDAActorVehicleInfo : public CVDAActor {
public:
    explicit CVDAActorVehicleInfo(Obd2Core::CConfigCtrl* config);
    ~CVDAActorVehicleInfo() override;

    int Start() override;
    int Stop() override;
    int Execute() override;
    virtual void Reset();

    // Each: -1 not started, -4 null out, -20 the vehicle does not supply it.
    int GetVin(char out[20]) const;
    int GetCalId(tagObd2CalIdValue_t* out) const;
    int GetCvn(tagObd2CvnValue_t* out) const;
    int GetIpt(tagObd2IptValue_t* out) const;

private:
    int Supports(int infoType) const;

    int32_t m_nStarted;
    tagObd2PidResult_t m_support;
    char m_vin[20];
    tagObd2CalIdValue_t m_calIds;
    tagObd2CvnValue_t m_cvns;
};
