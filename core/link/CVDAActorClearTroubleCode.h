#pragma once
// Clears the stored trouble codes (mode 04) and keeps the result.
#include <cstdint>

#include "core/link/CVDAActor.h"

class CVDAActorClearTroubleCode : public CVDAActor {
public:
    explicit CVDAActorClearTroubleCode(Obd2Core::CConfigCtrl* config) : CVDAActor(config), m_nResult(0) {}

    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Execute() override;
    int GetResult() const;

private:
    int32_t m_nResult;
};
