/*
 * Turns each diagnosis request into one call of the matching table entry. An operation casts the
 * request to its concrete class, reads the parameters through the getters and hands them to
 * OLNetSinkCall together with the owning bridge, the entry and the class's SetResult, which takes
 * the answer later. The operations keep no state between calls; they share just the constant table
 * and the owner. The template numbers run from 35 to 44 in the order of the methods.
 */
#include "online/core/net/COLNetSinkWrapperDiag.h"

#include "online/core/net/IOLCBNActionDiagDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionDiagDownloadReport.h"
#include "online/core/net/IOLCBNActionDiagDownloadUnit.h"
#include "online/core/net/IOLCBNActionDiagDownloadUnitPic.h"
#include "online/core/net/IOLCBNActionDiagGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionDiagSearchReports.h"
#include "online/core/net/IOLCBNActionDiagSearchUnit.h"
#include "online/core/net/IOLCBNActionDiagUploadMyUnits.h"
#include "online/core/net/IOLCBNActionDiagUploadReport.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/OLNetSinkCall.h"

// The sort type sits between the two paging values: a request with offset 20 and count 10 sends
// 20, the sort type, then 10.
int COLNetSinkWrapperDiag::SearchDiagUnit(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionDiagSearchUnit*>(request);
    return OLNetSinkCall<35, &IOLCBNActionDiagSearchUnit::SetResult>(m_pOwner, m_table.SearchDiagUnit, request, action->GetOffset(), action->GetSortType(), action->GetCount());
}

int COLNetSinkWrapperDiag::DownloadDiagUnitPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // The cast is unchecked, here and in the other operations, so the caller must pass a request
    // of exactly the kind the operation expects; another class would be read through the wrong
    // layout.
    auto* action = static_cast<IOLCBNActionDiagDownloadUnitPic*>(request);
    return OLNetSinkCall<36, &IOLCBNActionDiagDownloadUnitPic::SetResult>(m_pOwner, m_table.DownloadDiagUnitPic, request, action->GetPicName(), action->GetDstFile());
}

// Differs from the picture download in its key: a unit id selects what to fetch, not a picture
// name. The destination file comes last in both.
int COLNetSinkWrapperDiag::DownloadDiagUnit(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionDiagDownloadUnit*>(request);
    return OLNetSinkCall<37, &IOLCBNActionDiagDownloadUnit::SetResult>(m_pOwner, m_table.DownloadDiagUnit, request, action->GetUnitID(), action->GetDstFile());
}

// Uses a general two-parameter request class, so the values are passed by position, first then
// second, with no names to check them against.
int COLNetSinkWrapperDiag::UploadDiagUnitPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP2*>(request);
    return OLNetSinkCall<38, &IOLCBNActionOpaqueP2::SetResult>(m_pOwner, m_table.UploadDiagUnitPic, request, action->GetParam1(), action->GetParam2());
}

// Takes no parameters from the request, so nothing is dereferenced here and the pointer goes
// straight on to OLNetSinkCall.
int COLNetSinkWrapperDiag::DiagGetMyUnitsSyncTime(IOLCBNAction* request)
{
    return OLNetSinkCall<39, &IOLCBNActionDiagGetMyUnitsSyncTime::SetResult>(m_pOwner, m_table.DiagGetMyUnitsSyncTime, request);
}

int COLNetSinkWrapperDiag::DiagDownloadMyUnits(IOLCBNAction* request)
{
    return OLNetSinkCall<40, &IOLCBNActionDiagDownloadMyUnits::SetResult>(m_pOwner, m_table.DiagDownloadMyUnits, request);
}

int COLNetSinkWrapperDiag::DiagUploadMyUnits(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionDiagUploadMyUnits*>(request);
    return OLNetSinkCall<41, &IOLCBNActionDiagUploadMyUnits::SetResult>(m_pOwner, m_table.DiagUploadMyUnits, request, action->GetMyUnits());
}

// Vehicle and unit identify what the report belongs to; the report itself and its file follow as
// separate arguments.
int COLNetSinkWrapperDiag::UploadDiagReport(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionDiagUploadReport*>(request);
    return OLNetSinkCall<42, &IOLCBNActionDiagUploadReport::SetResult>(m_pOwner, m_table.UploadDiagReport, request, action->GetVehicleID(), action->GetUnitID(), action->GetReport(), action->GetReportFile());
}

// Paging comes before the time range here: offset, count, start, end. The group session queries
// use the opposite arrangement, so an argument list cannot be copied from one to the other.
int COLNetSinkWrapperDiag::SearchDiagReport(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionDiagSearchReports*>(request);
    return OLNetSinkCall<43, &IOLCBNActionDiagSearchReports::SetResult>(m_pOwner, m_table.SearchDiagReport, request, action->GetVehicleID(), action->GetUnitID(), action->GetOffset(), action->GetCount(), action->GetStartTime(), action->GetEndTime());
}

// Three ids narrow the choice from vehicle to unit to report before the destination file.
int COLNetSinkWrapperDiag::DownloadDiagReport(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionDiagDownloadReport*>(request);
    return OLNetSinkCall<44, &IOLCBNActionDiagDownloadReport::SetResult>(m_pOwner, m_table.DownloadDiagReport, request, action->GetVehicleID(), action->GetUnitID(), action->GetReportID(), action->GetDstFile());
}
