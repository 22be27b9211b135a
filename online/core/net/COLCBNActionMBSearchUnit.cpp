/*
 * Hands one unit search page to the MB sink's SearchMBUnit.
 */
#include "online/core/net/COLCBNActionMBSearchUnit.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBSearchUnit::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::SearchMBUnit);
}
