/*
 * Hands a page query to the group sink's QueryMaintainSessions through SendTo.
 */
#include "online/core/net/COLCBNActionGroupQueryMaintainSessions.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

int COLCBNActionGroupQueryMaintainSessions::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::QueryMaintainSessions);
}
