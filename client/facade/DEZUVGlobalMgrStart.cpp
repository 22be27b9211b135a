// Start and stop of the online logic.
#include <cstring>

#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetWorkPath.h"
#include "client/cloud/OBDAPIClient.h"
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/accounts/OLVehicleRecords.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/net/OLCBNSinkMgr.h"

bool DEZUVGlobalMgr::globalInitWithWorkPath(const std::string& workPath, const std::string& srcFilePath,
                                            int language) {
  {
    std::lock_guard<std::mutex> lock(m_propLock);
    m_workPath = workPath;
  }
  // The unit-list downloads of the cloud client write under the work folder.
  DEZUVNetSetWorkPath(workPath);
  SysSetLogHook(&DEZUVGlobalMgr::logHook);

  // A path that does not fit its 512-byte field goes empty, never cut.
  char work[SYS_MAX_PATH];
  char src[SYS_MAX_PATH];
  memset(work, 0, sizeof(work));
  memset(src, 0, sizeof(src));
  SysStrCpy(work, SYS_MAX_PATH, workPath.c_str());
  SysStrCpy(src, SYS_MAX_PATH, srcFilePath.c_str());

  tagOLIFGobalSink_t globalSink;
  fillGlobalSink(&globalSink);
  tagOLCBNSinkMgr_t netTable;
  memset(&netTable, 0, sizeof(netTable));
  buildNetIF(&netTable);
  // Without a cloud address every entry would fail as an unsupported URL;
  // the logic's own demo back end answers instead.
  const bool cloud = !OBDAPIClient::BaseURLString().empty();

  if (OLGlobalInit(work, src, language, cloud ? &netTable : nullptr, &globalSink) != 0) return false;
  SysWaitEvent(m_beginEvent, -1);
  selectFirstVehicleWhenNone();
  m_bIsInited.store(true);
  return true;
}

void DEZUVGlobalMgr::buildNetIF(tagOLCBNSinkMgr_t* table) const { DEZUVNetFillSinkMgr(table); }

void DEZUVGlobalMgr::selectFirstVehicleWhenNone() {
  static const _taguuid_t kNone{};
  _taguuid_t current{};
  if (OLUserVehicleSelGetCurSelVehicle(&current) != 0) memset(&current, 0, sizeof(current));
  if (SysMemCmp(&current, &kNone, sizeof(current)) != 0) return;
  // With no vehicle at all the record stays zero and the zero id is selected.
  tagOLVehicleInfo_t first;
  memset(&first, 0, sizeof(first));
  if (OLUserInfoGetVehicleAtIdx(0, &first) != 0) memset(&first, 0, sizeof(first));
  // Through the user manager: listeners added before the start hear that
  // the selection changed, as they do for every later selection.
  if (m_userMgr) {
    m_userMgr->selCurVehicle(DEZUVUuidFromRecord(first.id));
  } else {
    OLUserVehicleSelSelCurVehicle(&first.id);
  }
}

bool DEZUVGlobalMgr::globalUninit() { return uninit(-1); }

void DEZUVGlobalMgr::globalUninitNoWait() { uninit(4000); }

bool DEZUVGlobalMgr::uninit(int32_t waitMs) {
  endLocationTracking();
  const int rc = OLGlobalUninit();
  if (rc == 0) {
    SysWaitEvent(m_exitEvent, waitMs);
    OLGlobalRelease();
  }
  m_bIsInited.store(false);
  return rc == 0;
}
