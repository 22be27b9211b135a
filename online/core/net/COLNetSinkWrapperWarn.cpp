/*
 * Forwards warning-unit requests to the back end's function table. Requests with parameters are
 * tested for null, cast to their concrete type and unpacked; the two without parameters go
 * straight to OLNetSinkCall. In both cases the call carries the owner, the table entry, the
 * request and the SetResult of the request's type.
 */
#include "online/core/net/COLNetSinkWrapperWarn.h"

#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNActionWarnDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionWarnDownloadUnit.h"
#include "online/core/net/IOLCBNActionWarnGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionWarnSearchUnit.h"
#include "online/core/net/IOLCBNActionWarnUploadMyUnits.h"
#include "online/core/net/OLNetSinkCall.h"

int COLNetSinkWrapperWarn::SearchWarnUnit(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionWarnSearchUnit*>(request);
    // The sort type sits between offset and count, so the paging values are not adjacent as they
    // are in SearchSamples.
    return OLNetSinkCall<45, &IOLCBNActionWarnSearchUnit::SetResult>(m_pOwner, m_table.SearchWarnUnit, request, action->GetOffset(), action->GetSortType(), action->GetCount());
}

int COLNetSinkWrapperWarn::DownloadWarnUnitPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // UploadWarnUnitPic casts to the same type and reads the same two getters; only the number and
    // the table entry tell the two operations apart.
    auto* action = static_cast<IOLCBNActionOpaqueP2*>(request);
    return OLNetSinkCall<46, &IOLCBNActionOpaqueP2::SetResult>(m_pOwner, m_table.DownloadWarnUnitPic, request, action->GetParam1(), action->GetParam2());
}

int COLNetSinkWrapperWarn::DownloadWarnUnit(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionWarnDownloadUnit*>(request);
    return OLNetSinkCall<47, &IOLCBNActionWarnDownloadUnit::SetResult>(m_pOwner, m_table.DownloadWarnUnit, request, action->GetUnitID(), action->GetDstFile());
}

int COLNetSinkWrapperWarn::UploadWarnUnitPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP2*>(request);
    return OLNetSinkCall<48, &IOLCBNActionOpaqueP2::SetResult>(m_pOwner, m_table.UploadWarnUnitPic, request, action->GetParam1(), action->GetParam2());
}

int COLNetSinkWrapperWarn::WarnGetMyUnitsSyncTime(IOLCBNAction* request)
{
    // Nothing is read from the request here or in WarnDownloadMyUnits; the concrete type only
    // supplies SetResult, and null is passed on.
    return OLNetSinkCall<49, &IOLCBNActionWarnGetMyUnitsSyncTime::SetResult>(m_pOwner, m_table.WarnGetMyUnitsSyncTime, request);
}

int COLNetSinkWrapperWarn::WarnDownloadMyUnits(IOLCBNAction* request)
{
    return OLNetSinkCall<50, &IOLCBNActionWarnDownloadMyUnits::SetResult>(m_pOwner, m_table.WarnDownloadMyUnits, request);
}

int COLNetSinkWrapperWarn::WarnUploadMyUnits(IOLCBNAction* request)
{
    // Unlike the other two my-units operations, this one reads a parameter, so null must be
    // stopped before GetMyUnits.
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionWarnUploadMyUnits*>(request);
    return OLNetSinkCall<51, &IOLCBNActionWarnUploadMyUnits::SetResult>(m_pOwner, m_table.WarnUploadMyUnits, request, action->GetMyUnits());
}
