/*
 * Forwards the drive-tour requests to the back end's table: a null request ends with -1, otherwise
 * the request is cast to its concrete type, its parameters are read and OLNetSinkCall gets them
 * with the table entry and that type's SetResult.
 */
#include "online/core/net/COLNetSinkWrapperSample.h"

#include "online/core/net/IOLCBNActionSampleDownloadSample.h"
#include "online/core/net/IOLCBNActionSampleSearchSamples.h"
#include "online/core/net/IOLCBNActionSampleUploadSample.h"
#include "online/core/net/OLNetSinkCall.h"

int COLNetSinkWrapperSample::UploadSample(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionSampleUploadSample*>(request);
    return OLNetSinkCall<22, &IOLCBNActionSampleUploadSample::SetResult>(m_pOwner, m_table.UploadSample, request, action->GetVehicleID(), action->GetTourInfo(), action->GetTourFile());
}

int COLNetSinkWrapperSample::SearchSamples(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionSampleSearchSamples*>(request);
    // The time range goes before the paging pair, offset then count; the values are matched by
    // position, so the order must stay that of the table entry.
    return OLNetSinkCall<23, &IOLCBNActionSampleSearchSamples::SetResult>(m_pOwner, m_table.SearchSamples, request, action->GetVehicleID(), action->GetStartTime(), action->GetEndTime(), action->GetOffset(), action->GetCount());
}

int COLNetSinkWrapperSample::DownloadSample(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionSampleDownloadSample*>(request);
    return OLNetSinkCall<24, &IOLCBNActionSampleDownloadSample::SetResult>(m_pOwner, m_table.DownloadSample, request, action->GetTourID(), action->GetDstFile());
}
