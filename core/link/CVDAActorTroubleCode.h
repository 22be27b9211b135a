/*
 * Declares a code-list actor that adds only construction and destruction to its base.
 */
#pragma once
// Stored trouble codes (mode 03).
#include "core/link/CVDAActorCodeList.h"

class CVDAActorTroubleCode : public CVDAActorCodeList {
public:
    explicit CVDAActorTroubleCode(Obd2Core::CConfigCtrl* config);
    ~CVDAActorTroubleCode() override;
};
