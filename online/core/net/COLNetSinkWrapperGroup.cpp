/*
 * Turns each service-provider group request into one call of the matching table entry. The
 * operations share one pattern: refuse a null request with -1, cast it to its concrete class, read
 * its parameters and pass them to OLNetSinkCall with the owner and the class's SetResult. The
 * return value is whatever OLNetSinkCall answers, while the result itself reaches the request
 * through SetResult. The template numbers run from 54 to 64 in the order of the methods.
 */
#include "online/core/net/COLNetSinkWrapperGroup.h"

#include "online/core/net/IOLCBNActionGroupCommitMaintainSession.h"
#include "online/core/net/IOLCBNActionGroupCommitRepairSession.h"
#include "online/core/net/IOLCBNActionGroupCommitSuccorSession.h"
#include "online/core/net/IOLCBNActionGroupDownloadBulletinPic.h"
#include "online/core/net/IOLCBNActionGroupDownloadLogo.h"
#include "online/core/net/IOLCBNActionGroupDownloadMemberPhoto.h"
#include "online/core/net/IOLCBNActionGroupGetBulletins.h"
#include "online/core/net/IOLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/IOLCBNActionGroupQueryRepairSessions.h"
#include "online/core/net/IOLCBNActionGroupQuerySuccorSessions.h"
#include "online/core/net/IOLCBNActionGroupSearchMyGroups.h"
#include "online/core/net/OLNetSinkCall.h"

int COLNetSinkWrapperGroup::SearchMyGroups(IOLCBNAction* request)
{
    // Each operation here reads at least two getters from the request, so null must be turned away
    // before the cast result is used; no call is opened then and nothing is finished.
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupSearchMyGroups*>(request);
    // The template number, the SetResult and the table member belong to one operation and must be
    // changed together; a SetResult of another class would store the answer in an object of the
    // wrong type.
    return OLNetSinkCall<54, &IOLCBNActionGroupSearchMyGroups::SetResult>(m_pOwner, m_table.SearchMyGroups, request, action->GetText(), action->GetVehicleID());
}

int COLNetSinkWrapperGroup::GroupDownloadLogo(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupDownloadLogo*>(request);
    return OLNetSinkCall<55, &IOLCBNActionGroupDownloadLogo::SetResult>(m_pOwner, m_table.GroupDownloadLogo, request, action->GetPicName(), action->GetDstFile());
}

// Sends the same two parameters as the logo download, picture name then destination file; the
// table entry and the request class are what tell the two apart.
int COLNetSinkWrapperGroup::GroupDownloadMemberPhoto(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupDownloadMemberPhoto*>(request);
    return OLNetSinkCall<56, &IOLCBNActionGroupDownloadMemberPhoto::SetResult>(m_pOwner, m_table.GroupDownloadMemberPhoto, request, action->GetPicName(), action->GetDstFile());
}

// Paging precedes the time range: offset 0 and count 20 go out as provider, 0, 20, start, end.
int COLNetSinkWrapperGroup::GroupGetBulletins(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupGetBulletins*>(request);
    return OLNetSinkCall<57, &IOLCBNActionGroupGetBulletins::SetResult>(m_pOwner, m_table.GroupGetBulletins, request, action->GetProviderID(), action->GetOffset(), action->GetCount(), action->GetStartTime(), action->GetEndTime());
}

// The entry is named as a get, but its request is the download class and carries a destination
// file like the other picture operations.
int COLNetSinkWrapperGroup::GroupGetBulletinPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupDownloadBulletinPic*>(request);
    return OLNetSinkCall<58, &IOLCBNActionGroupDownloadBulletinPic::SetResult>(m_pOwner, m_table.GroupGetBulletinPic, request, action->GetPicName(), action->GetDstFile());
}

// The three commit operations send provider, vehicle and session in the same order. They differ in
// the request class, and so in what GetSession returns, which is why each has its own cast.
int COLNetSinkWrapperGroup::CommitMaintainSession(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupCommitMaintainSession*>(request);
    return OLNetSinkCall<59, &IOLCBNActionGroupCommitMaintainSession::SetResult>(m_pOwner, m_table.CommitMaintainSession, request, action->GetProviderID(), action->GetVehicleID(), action->GetSession());
}

// A maintain request must not be passed here even though its getters have the same names; the cast
// would accept it without complaint.
int COLNetSinkWrapperGroup::CommitRepairSession(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupCommitRepairSession*>(request);
    return OLNetSinkCall<60, &IOLCBNActionGroupCommitRepairSession::SetResult>(m_pOwner, m_table.CommitRepairSession, request, action->GetProviderID(), action->GetVehicleID(), action->GetSession());
}

int COLNetSinkWrapperGroup::CommitSuccorSession(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupCommitSuccorSession*>(request);
    return OLNetSinkCall<61, &IOLCBNActionGroupCommitSuccorSession::SetResult>(m_pOwner, m_table.CommitSuccorSession, request, action->GetProviderID(), action->GetVehicleID(), action->GetSession());
}

// The three session queries put the time range first and then count before offset, the reverse of
// GroupGetBulletins. A request with offset 40 and count 20 ends its argument list with 20, 40.
// Swapping the two would ask for the wrong page, and the compiler may not notice if their types
// convert.
int COLNetSinkWrapperGroup::QueryMaintainSessions(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupQueryMaintainSessions*>(request);
    return OLNetSinkCall<62, &IOLCBNActionGroupQueryMaintainSessions::SetResult>(m_pOwner, m_table.QueryMaintainSessions, request, action->GetProviderID(), action->GetVehicleID(), action->GetStartTime(), action->GetEndTime(), action->GetCount(), action->GetOffset());
}

// Same argument order as the maintain query; a change to the order in one table entry does not
// carry over to the others, since each list is written out separately.
int COLNetSinkWrapperGroup::QueryRepairSessions(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupQueryRepairSessions*>(request);
    return OLNetSinkCall<63, &IOLCBNActionGroupQueryRepairSessions::SetResult>(m_pOwner, m_table.QueryRepairSessions, request, action->GetProviderID(), action->GetVehicleID(), action->GetStartTime(), action->GetEndTime(), action->GetCount(), action->GetOffset());
}

// Start and end time are passed on as the request holds them; no check is made here that they are
// in order.
int COLNetSinkWrapperGroup::QuerySuccorSessions(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionGroupQuerySuccorSessions*>(request);
    return OLNetSinkCall<64, &IOLCBNActionGroupQuerySuccorSessions::SetResult>(m_pOwner, m_table.QuerySuccorSessions, request, action->GetProviderID(), action->GetVehicleID(), action->GetStartTime(), action->GetEndTime(), action->GetCount(), action->GetOffset());
}
