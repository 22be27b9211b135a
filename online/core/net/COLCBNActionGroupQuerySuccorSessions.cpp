/*
 * Hands a page query to the group sink's QuerySuccorSessions through SendTo.
 */
#include "online/core/net/COLCBNActionGroupQuerySuccorSessions.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

int COLCBNActionGroupQuerySuccorSessions::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::QuerySuccorSessions);
}
