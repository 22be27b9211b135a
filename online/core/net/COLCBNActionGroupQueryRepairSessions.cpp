/*
 * Hands a page query to the group sink's QueryRepairSessions through SendTo.
 */
#include "online/core/net/COLCBNActionGroupQueryRepairSessions.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

int COLCBNActionGroupQueryRepairSessions::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::QueryRepairSessions);
}
