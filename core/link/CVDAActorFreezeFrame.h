#pragma once
// The freeze frame (mode 02): read only when the car has stored trouble codes
// and reports the code that froze the frame.
#include <cstdint>

#include "core/link/CVDAActorPidTable.h"

class CVDAActorFreezeFrame : public CVDAActorPidTable {
public:
    explicit CVDAActorFreezeFrame(Obd2Core::CConfigCtrl* config);
    ~CVDAActorFreezeFrame() override;

    int Start() override;
    int Stop() override;
    int Execute() override;

    // Takes over a copy of the sensor's reader (given at each initialisation).
    void SetSensorReader(CVDAPidReader* reader);
    // 1 when the last run ended without reading the freeze frame.
    int GetSkipFlag() const;
    int16_t GetTroubleCode() const;

private:
    CVDAPidReader* m_pSensorReader;  // service 1 copy
    int16_t m_sTroubleCode;
    int32_t m_nSkip;
};
