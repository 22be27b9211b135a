/*
 * Serves the warning-unit requests by handing them to the shared DemoNetUnitOps templates and
 * functions, with DEMO_UNIT_WARN choosing the kind of unit. The entry points only pass requests to
 * PushAction. ProcessAction picks the operation by kind and casts the request to the class that
 * kind stands for, so a kind and its cast must change together.
 */
#include "online/core/demo/CDemoNetWorkerWarn.h"

#include "online/core/demo/DemoNetUnitOps.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNActionWarnDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionWarnDownloadUnit.h"
#include "online/core/net/IOLCBNActionWarnGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionWarnSearchUnit.h"
#include "online/core/net/IOLCBNActionWarnUploadMyUnits.h"

using namespace DemoNetUnitOps;

int CDemoNetWorkerWarn::SearchWarnUnit(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerWarn::DownloadWarnUnitPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerWarn::DownloadWarnUnit(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerWarn::UploadWarnUnitPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerWarn::WarnGetMyUnitsSyncTime(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerWarn::WarnDownloadMyUnits(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerWarn::WarnUploadMyUnits(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

int CDemoNetWorkerWarn::ProcessAction(IOLCBNAction* request)
{
    switch (request->GetType()) {
    case 0x50001:
        Search<tagOLCBNUnitIdx_t>(m_pMgr, DEMO_UNIT_WARN, static_cast<IOLCBNActionWarnSearchUnit*>(request));
        return 0;
    case 0x50002:
    case 0x50004:
        // Both picture kinds, download and upload, are answered at once with -1 and no data; the
        // request still counts as handled, hence the 0 below.
        static_cast<IOLCBNActionOpaqueP2*>(request)->SetResult(-1, nullptr);
        return 0;
    case 0x50003:
        DownloadFile(m_pMgr, DEMO_UNIT_WARN, static_cast<IOLCBNActionWarnDownloadUnit*>(request));
        return 0;
    case 0x50005:
        SyncTime(m_pMgr, DEMO_UNIT_WARN, static_cast<IOLCBNActionWarnGetMyUnitsSyncTime*>(request));
        return 0;
    case 0x50006:
        DownloadMyUnits<tagOLCBNUnitIdx_t>(m_pMgr, DEMO_UNIT_WARN, static_cast<IOLCBNActionWarnDownloadMyUnits*>(request));
        return 0;
    case 0x50007:
        // kPicNone goes with the refusal of the picture kinds above: the upload is told that these
        // units carry no pictures.
        UploadMyUnits<tagOLCBNUnitIdx_t>(
            m_pMgr, DEMO_UNIT_WARN, kPicNone, static_cast<IOLCBNActionWarnUploadMyUnits*>(request));
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}
