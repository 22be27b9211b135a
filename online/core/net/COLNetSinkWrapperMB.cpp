/*
 * Turns each skin and unit request of this group into one call of the matching table entry.
 * Operations with parameters refuse null, cast the request and read its getters; the two without
 * parameters pass the pointer straight to OLNetSinkCall. SetResult of the request class is bound
 * to the call at compile time and receives the answer. The template numbers run from 25 to 34 in
 * the order of the methods.
 */
#include "online/core/net/COLNetSinkWrapperMB.h"

#include "online/core/net/IOLCBNActionMBDownLoadSkin.h"
#include "online/core/net/IOLCBNActionMBDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionMBDownloadSkinPic.h"
#include "online/core/net/IOLCBNActionMBDownloadUnit.h"
#include "online/core/net/IOLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/IOLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionMBSearchSkin.h"
#include "online/core/net/IOLCBNActionMBSearchUnit.h"
#include "online/core/net/IOLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/IOLCBNActionMBUploadMyUnits.h"
#include "online/core/net/OLNetSinkCall.h"

// Arguments go out as offset, sort type, count: offset 30 and count 15 become 30, the sort type,
// 15. SearchMBUnit uses the same order.
int COLNetSinkWrapperMB::SearchSkin(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionMBSearchSkin*>(request);
    return OLNetSinkCall<25, &IOLCBNActionMBSearchSkin::SetResult>(m_pOwner, m_table.SearchSkin, request, action->GetOffset(), action->GetSortType(), action->GetCount());
}

int COLNetSinkWrapperMB::DownloadSkinPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionMBDownloadSkinPic*>(request);
    return OLNetSinkCall<26, &IOLCBNActionMBDownloadSkinPic::SetResult>(m_pOwner, m_table.DownloadSkinPic, request, action->GetPicName(), action->GetDstFile());
}

// The skin is selected by the value of GetUnitID, the same getter name the unit download uses,
// whereas its picture is selected by name.
int COLNetSinkWrapperMB::DownLoadSkin(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionMBDownLoadSkin*>(request);
    return OLNetSinkCall<27, &IOLCBNActionMBDownLoadSkin::SetResult>(m_pOwner, m_table.DownLoadSkin, request, action->GetUnitID(), action->GetDstFile());
}

int COLNetSinkWrapperMB::SearchMBUnit(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // A skin search has the same three getters but is a different class, so the two requests are
    // not interchangeable despite the identical argument lists.
    auto* action = static_cast<IOLCBNActionMBSearchUnit*>(request);
    return OLNetSinkCall<28, &IOLCBNActionMBSearchUnit::SetResult>(m_pOwner, m_table.SearchMBUnit, request, action->GetOffset(), action->GetSortType(), action->GetCount());
}

int COLNetSinkWrapperMB::DownloadMBUnitPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionMBDownloadUnitPic*>(request);
    return OLNetSinkCall<29, &IOLCBNActionMBDownloadUnitPic::SetResult>(m_pOwner, m_table.DownloadMBUnitPic, request, action->GetPicName(), action->GetDstFile());
}

int COLNetSinkWrapperMB::DownloadMBUnit(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionMBDownloadUnit*>(request);
    return OLNetSinkCall<30, &IOLCBNActionMBDownloadUnit::SetResult>(m_pOwner, m_table.DownloadMBUnit, request, action->GetUnitID(), action->GetDstFile());
}

// An upload: the second argument is the request's picture file, not a destination file as in the
// downloads above.
int COLNetSinkWrapperMB::UploadMBUnitPic(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionMBUploadMyUnitPic*>(request);
    return OLNetSinkCall<31, &IOLCBNActionMBUploadMyUnitPic::SetResult>(m_pOwner, m_table.UploadMBUnitPic, request, action->GetUnitID(), action->GetPicFile());
}

// No null check is needed before the call because no getter is read; the request pointer is only
// passed along.
int COLNetSinkWrapperMB::VIGetMyUnitsSyncTime(IOLCBNAction* request)
{
    return OLNetSinkCall<32, &IOLCBNActionMBGetMyUnitsSyncTime::SetResult>(m_pOwner, m_table.VIGetMyUnitsSyncTime, request);
}

int COLNetSinkWrapperMB::VIDownloadMyUnits(IOLCBNAction* request)
{
    return OLNetSinkCall<33, &IOLCBNActionMBDownloadMyUnits::SetResult>(m_pOwner, m_table.VIDownloadMyUnits, request);
}

// Unlike the sync time and download operations beside it, this one reads the unit list from the
// request, hence the null check.
int COLNetSinkWrapperMB::VIUploadMyUnits(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionMBUploadMyUnits*>(request);
    return OLNetSinkCall<34, &IOLCBNActionMBUploadMyUnits::SetResult>(m_pOwner, m_table.VIUploadMyUnits, request, action->GetMyUnits());
}
