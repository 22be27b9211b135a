#pragma once
// Stored trouble codes (mode 03). The code actors have no started state: they always run.
#include <cstdint>

#include "core/link/CVDAActor.h"

class CVDAActorTroubleCode : public CVDAActor {
public:
    explicit CVDAActorTroubleCode(Obd2Core::CConfigCtrl* config);
    ~CVDAActorTroubleCode() override;

    int Start() override;
    int Stop() override;
    int Execute() override;
    // Drops the last result.
    virtual void Reset();

    int GetCount() const;
    // The code at index, 0 outside 0..count-1.
    uint16_t GetCode(int index) const;

private:
    int32_t m_nCount;
    uint16_t* m_pCodes;
};
