#pragma once
// The freeze frame (mode 02): read only when the car has stored trouble codes
// and reports the code that froze the frame.
#include <cstdint>

#include "core/link/CVDAActor.h"
#include "core/link/CVDAPidReader.h"

class CVDAActorFreezeFrame : public CVDAActor {
public:
    explicit CVDAActorFreezeFrame(Obd2Core::CConfigCtrl* config);
    ~CVDAActorFreezeFrame() override;

    int Start() override;
    int Stop() override;
    int Execute() override;

    // Takes over a copy of the sensor's reader (given at each initialisation).
    void SetSensorReader(CVDAPidReader* reader);
    void GetSupportedPids(uint8_t out[CVDAPidReader::kBitmapSize]) const;
    void GetValues(tagVSDAValues_t* out) const;
    // 1 when the last run ended without reading the freeze frame.
    int GetSkipFlag() const;
    int16_t GetTroubleCode() const;

private:
    CVDAPidReader* m_pSensorReader;  // service 1 copy
    CVDAPidReader* m_pReader;        // service 2
    int16_t m_sTroubleCode;
    int32_t m_nSkip;
    int32_t m_nStarted;
};
