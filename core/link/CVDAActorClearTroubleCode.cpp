/*
 * Runs the driver's clear request under the actor's mutex and keeps its return code for GetResult
 * until the next Execute.
 */
#include "core/link/CVDAActorClearTroubleCode.h"

#include "core/link/driver/Obd2Lib.h"

int CVDAActorClearTroubleCode::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_nResult = Obd2LibClearTroubleCodes();
    return m_nResult;
}

int CVDAActorClearTroubleCode::GetResult() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nResult;
}
