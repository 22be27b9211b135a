/*
 * Answers the two statistics requests for one vehicle by collecting the current account's tours in
 * a time range and writing them to the requester's file. The two entry points only pass the
 * request to PushAction; ProcessAction does the work and reports through the request's SetResult.
 * Its own return value says just whether the kind belonged here.
 */
#include "online/core/demo/CDemoNetWorkerStat.h"

#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/CDemoNetWorkerSample.h"
#include "online/core/demo/DemoNetStatistics.h"
#include "online/core/net/IOLCBNActionStatGetFuelSamples.h"
#include "online/core/net/IOLCBNActionStatGetTourSamples.h"

int CDemoNetWorkerStat::GetFuelSamples(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerStat::GetTourSamples(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

int CDemoNetWorkerStat::ProcessAction(IOLCBNAction* request)
{
    switch (request->GetType()) {
    case 0x60001: {
        auto* req = static_cast<IOLCBNActionStatGetFuelSamples*>(request);
        if (!m_pMgr->HasCurUser()) {
            req->SetResult(-7, 0.0f, 0.0f);
            return 0;
        }
        std::vector<tagOLCBNTourInfo_t> tours;
        m_pMgr->GetSampleWorker()->GetVehicleTours(req->GetVehicleID(), req->GetStartTime(), req->GetEndTime(), tours);
        // The last argument tells the fuel form (true) from the tour form (false). A fuel request
        // reports every failure as -1, while the tour case below passes the writer's own code on.
        if (DemoNetWriteTourStatistics(
                req->GetStartTime(), req->GetEndTime(), req->GetTimeSpan(), tours, req->GetDstFile(), true)
            != 0) {
            req->SetResult(-1, 0.0f, 0.0f);
        } else {
            // The two figures are fixed demo values, not computed from the tours.
            req->SetResult(0, 8.0f, 6.0f);
        }
        return 0;
    }
    case 0x60002: {
        auto* req = static_cast<IOLCBNActionStatGetTourSamples*>(request);
        if (!m_pMgr->HasCurUser()) {
            req->SetResult(-7);
            return 0;
        }
        std::vector<tagOLCBNTourInfo_t> tours;
        m_pMgr->GetSampleWorker()->GetVehicleTours(req->GetVehicleID(), req->GetStartTime(), req->GetEndTime(), tours);
        req->SetResult(DemoNetWriteTourStatistics(
            req->GetStartTime(), req->GetEndTime(), req->GetTimeSpan(), tours, req->GetDstFile(), false));
        return 0;
    }
    default:
        return DEMO_NET_NOT_MINE;
    }
}
