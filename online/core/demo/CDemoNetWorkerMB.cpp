/*
 * Answers the skin and meter-board requests, mostly by handing them to the shared templates of
 * DemoNetUnitOps. The request methods pass the action to the manager, and ProcessAction picks the
 * operation by kind. The unit kind given to a template, DEMO_UNIT_SKIN or DEMO_UNIT_VI, tells it
 * which store to work on, so skins and meter-board units go through the same code. Only the
 * picture upload is written out here, because it must keep a list entry and a picture file in
 * step.
 */
#include "online/core/demo/CDemoNetWorkerMB.h"

#include "online/core/demo/DemoNetUnitOps.h"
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

using namespace DemoNetUnitOps;

// These return what PushAction returns; the answer itself is made in ProcessAction.
int CDemoNetWorkerMB::SearchSkin(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::DownloadSkinPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::DownLoadSkin(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::SearchMBUnit(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::DownloadMBUnitPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::DownloadMBUnit(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::UploadMBUnitPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::VIGetMyUnitsSyncTime(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::VIDownloadMyUnits(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerMB::VIUploadMyUnits(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

int CDemoNetWorkerMB::ProcessAction(IOLCBNAction* request)
{
    // The first three kinds work on skins and the rest on meter-board units. A case must pair the
    // right unit kind with the right request class, as the casts are not checked at run time.
    switch (request->GetType()) {
    case 0x30001:
        Search<tagOLCBNUnitIdxWithPic_t>(m_pMgr, DEMO_UNIT_SKIN, static_cast<IOLCBNActionMBSearchSkin*>(request));
        return 0;
    case 0x30002:
        DownloadPic(m_pMgr, DEMO_UNIT_SKIN, static_cast<IOLCBNActionMBDownloadSkinPic*>(request));
        return 0;
    case 0x30003:
        DownloadFile(m_pMgr, DEMO_UNIT_SKIN, static_cast<IOLCBNActionMBDownLoadSkin*>(request));
        return 0;
    case 0x30004:
        Search<tagOLCBNUnitIdxWithPic_t>(m_pMgr, DEMO_UNIT_VI, static_cast<IOLCBNActionMBSearchUnit*>(request));
        return 0;
    case 0x30005:
        DownloadPic(m_pMgr, DEMO_UNIT_VI, static_cast<IOLCBNActionMBDownloadUnitPic*>(request));
        return 0;
    case 0x30006:
        DownloadFile(m_pMgr, DEMO_UNIT_VI, static_cast<IOLCBNActionMBDownloadUnit*>(request));
        return 0;
    case 0x30007:
        DoUploadPic(request);
        return 0;
    case 0x30008:
        SyncTime(m_pMgr, DEMO_UNIT_VI, static_cast<IOLCBNActionMBGetMyUnitsSyncTime*>(request));
        return 0;
    case 0x30009:
        DownloadMyUnits<tagOLCBNUnitIdxWithPic_t>(m_pMgr, DEMO_UNIT_VI, static_cast<IOLCBNActionMBDownloadMyUnits*>(request));
        return 0;
    case 0x3000a:
        UploadMyUnits<tagOLCBNUnitIdxWithPic_t>(
            m_pMgr, DEMO_UNIT_VI, kPicKeepOld, static_cast<IOLCBNActionMBUploadMyUnits*>(request));
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}

// A new picture for a shared meter-board unit: copied under a fresh name, the
// old picture file deleted once the list names the new one. A unit that is
// not in the list answers -17 (the list is never written outside its entries).
void CDemoNetWorkerMB::DoUploadPic(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionMBUploadMyUnitPic*>(request);
    if (!m_pMgr->HasCurUser()) {
        req->SetResult(-7, nullptr);
        return;
    }
    char list[512];
    TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> shared;
    if (m_pMgr->GetUnitListFile(DEMO_UNIT_VI, list) != 0) {
        req->SetResult(-1, nullptr);
        return;
    }
    shared.Load(list);
    // A missing unit id is treated like an unknown one: both give -1 here and -17 to the
    // requester.
    int at = req->GetUnitID() != nullptr ? shared.Find(req->GetUnitID()) : -1;
    if (at < 0) {
        req->SetResult(-17, nullptr);
        return;
    }
    // A reference into the loaded list, so the change to picName below is what Save writes.
    tagOLCBNUnitIdxWithPic_t& rec = shared.At(at).record;
    // The old path is taken now, before picName is overwritten. It stays empty when the unit had
    // no picture, and nothing is deleted at the end.
    char oldPath[512] = {};
    if (rec.picName[0] != 0) {
        m_pMgr->GetUnitPicFile(DEMO_UNIT_VI, rec.picName, oldPath);
    }
    char16_t name[64];
    m_pMgr->NewPicName(name);
    char newPath[512];
    const char* src = req->GetPicFile();
    // The tests run from left to right, so the copy starts only with a valid target and a named
    // source. A failure here leaves the list file as it was.
    if (m_pMgr->GetUnitPicFile(DEMO_UNIT_VI, name, newPath) != 0 || src == nullptr || src[0] == 0
        || SysCopyFile(src, newPath) != 0) {
        req->SetResult(-1, nullptr);
        return;
    }
    std::memcpy(rec.picName, name, sizeof(rec.picName));
    rec.picName[63] = 0;
    // If the list cannot be saved, its file was not updated to the new picture, so the new copy is
    // removed and the old picture is kept.
    if (!shared.Save(list)) {
        SysDeleteFile(newPath);
        req->SetResult(-1, nullptr);
        return;
    }
    // Deleted only after the save; earlier, a failed save would leave the list naming a picture
    // that is gone.
    if (oldPath[0] != 0) {
        SysDeleteFile(oldPath);
    }
    req->SetResult(0, name);
}
