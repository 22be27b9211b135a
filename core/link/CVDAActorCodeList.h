#pragma once
// Common part of the stored- and pending-code actors: one read of the
// driver's code list, whose result the actor keeps until the next run. The
// code actors have no started state: they always run.
#include <cstdint>

#include "core/link/CVDAActor.h"

class CVDAActorCodeList : public CVDAActor {
public:
    // The driver read that fills count and a new code array (the caller frees it).
    using ReadCodesFn = int (*)(int32_t* count, uint16_t** codes);

    ~CVDAActorCodeList() override;

    int Start() override;
    int Stop() override;
    int Execute() override;
    // Drops the last result.
    virtual void Reset();

    int GetCount() const;
    // The code at index, 0 outside 0..count-1.
    uint16_t GetCode(int index) const;

protected:
    CVDAActorCodeList(Obd2Core::CConfigCtrl* config, ReadCodesFn read);

private:
    ReadCodesFn m_pRead;
    int32_t m_nCount;
    uint16_t* m_pCodes;
};
