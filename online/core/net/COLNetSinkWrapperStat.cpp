/*
 * Passes the two statistics requests on to their table entries, after a null check and an
 * unchecked cast to the request type that holds the parameters.
 */
#include "online/core/net/COLNetSinkWrapperStat.h"

#include "online/core/net/IOLCBNActionStatGetFuelSamples.h"
#include "online/core/net/IOLCBNActionStatGetTourSamples.h"
#include "online/core/net/OLNetSinkCall.h"

int COLNetSinkWrapperStat::GetFuelSamples(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionStatGetFuelSamples*>(request);
    return OLNetSinkCall<52, &IOLCBNActionStatGetFuelSamples::SetResult>(m_pOwner, m_table.GetFuelSamples, request, action->GetVehicleID(), action->GetStartTime(), action->GetEndTime(), action->GetTimeSpan(), action->GetDstFile());
}

int COLNetSinkWrapperStat::GetTourSamples(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // Both statistics requests have getters of the same names but are separate types with their
    // own SetResult; cast, table entry and template arguments must therefore change together.
    auto* action = static_cast<IOLCBNActionStatGetTourSamples*>(request);
    return OLNetSinkCall<53, &IOLCBNActionStatGetTourSamples::SetResult>(m_pOwner, m_table.GetTourSamples, request, action->GetVehicleID(), action->GetStartTime(), action->GetEndTime(), action->GetTimeSpan(), action->GetDstFile());
}
