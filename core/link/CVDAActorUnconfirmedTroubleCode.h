/*
 * Declares the pending-code variant of the code-list actor, which overrides nothing but the
 * destructor.
 */
#pragma once
// Pending trouble codes (mode 07).
#include "core/link/CVDAActorCodeList.h"

class CVDAActorUnconfirmedTroubleCode : public CVDAActorCodeList {
public:
    explicit CVDAActorUnconfirmedTroubleCode(Obd2Core::CConfigCtrl* config);
    ~CVDAActorUnconfirmedTroubleCode() override;
};
