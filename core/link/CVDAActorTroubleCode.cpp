/*
 * Binds the shared code-list actor to the driver's stored-code read, adding no other behaviour.
 */
#include "core/link/CVDAActorTroubleCode.h"

#include "core/link/driver/Obd2Lib.h"

CVDAActorTroubleCode::CVDAActorTroubleCode(Obd2Core::CConfigCtrl* config)
    : CVDAActorCodeList(config, Obd2LibReadTroubleCodes)
{
}

CVDAActorTroubleCode::~CVDAActorTroubleCode() = default;
