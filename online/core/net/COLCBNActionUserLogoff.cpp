/*
 * Chooses between the user sink's Logoff and finishing the request on the spot.
 */
#include "online/core/net/COLCBNActionUserLogoff.h"

#include "online/core/net/IOLCBNMgrSinkUser.h"
#include "online/core/net/OLOnlineLoginQuery.h"

int COLCBNActionUserLogoff::Request()
{
    if (OLIsOnlineLogined() != 1) {
        // Set before Finish, after which the request may be delivered and released.
        m_nRet = 0;
        Finish();
        return 0;
    }
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::Logoff);
}

int COLCBNActionUserLogoff::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
