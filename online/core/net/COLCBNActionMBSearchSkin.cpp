/*
 * Hands one skin search page to the MB sink's SearchSkin.
 */
#include "online/core/net/COLCBNActionMBSearchSkin.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBSearchSkin::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::SearchSkin);
}
