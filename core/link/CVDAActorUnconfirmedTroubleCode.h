#pragma once
// Pending trouble codes (mode 07). The code actors have no started state: they always run.
#include <cstdint>

#include "core/link/CVDAActor.h"

class CVDAActorUnconfirmedTroubleCode : public CVDAActor {
public:
    explicit CVDAActorUnconfirmedTroubleCode(Obd2Core::CConfigCtrl* config);
    ~CVDAActorUnconfirmedTroubleCode() override;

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
