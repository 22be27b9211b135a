/*
 * Hands the driver's pending-code read to the shared code-list actor and adds nothing else.
 */
#include "core/link/CVDAActorUnconfirmedTroubleCode.h"

#include "core/link/driver/Obd2Lib.h"

CVDAActorUnconfirmedTroubleCode::CVDAActorUnconfirmedTroubleCode(Obd2Core::CConfigCtrl* config)
    : CVDAActorCodeList(config, Obd2LibReadPendingTroubleCodes)
{
}

CVDAActorUnconfirmedTroubleCode::~CVDAActorUnconfirmedTroubleCode() = default;
