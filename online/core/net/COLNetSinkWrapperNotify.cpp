/*
 * Turns a generic notification request into a call of the matching table entry, passing along its
 * two parameters and the SetResult of its own request type.
 */
#include "online/core/net/COLNetSinkWrapperNotify.h"

#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNActionOpaqueP2R13.h"
#include "online/core/net/OLNetSinkCall.h"

int COLNetSinkWrapperNotify::SearchNotify(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP2*>(request);
    return OLNetSinkCall<65, &IOLCBNActionOpaqueP2::SetResult>(m_pOwner, m_table.SearchNotify, request, action->GetParam1(), action->GetParam2());
}

int COLNetSinkWrapperNotify::NotifyRequest2(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // This operation has its own request type, unlike SearchNotify, whose type other groups share;
    // the cast is unchecked, so the two must not be swapped.
    auto* action = static_cast<IOLCBNActionOpaqueP2R13*>(request);
    return OLNetSinkCall<66, &IOLCBNActionOpaqueP2R13::SetResult>(m_pOwner, m_table.NotifyRequest2, request, action->GetParam1(), action->GetParam2());
}
