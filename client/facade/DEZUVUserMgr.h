// DEZUVUserMgr.h - the screens' entry to the user side of the online logic:
// the logged-in user's profile, statistics and password, the account's
// vehicles, the current vehicle and its connection, notifications, the
// service provider of a vehicle with its bulletins and the maintenance,
// repair and rescue sessions, the adapter's checks and its tour files.
//
// Every method runs on the main thread and wraps one function of the online
// logic's flat interface: true exactly when it answered 0 (setSecondaryInfo
// also takes 10), counts 0 and objects nil on failure; an object passed in to
// be filled is filled only on success and a null one answers false.
//
// Asynchronous requests keep one slot per kind (delegate, not owned, and
// request id); an outcome reaches its delegate on the main thread only while
// its id is the slot's. The password change and the commits are one-shot: the
// delivery closes the slot. Searches and the tour-file session stay open
// until their end.
//
// Account and vehicles in DEZUVUserMgr.cpp, notifications and providers in
// DEZUVUserMgrProviders.cpp, the adapter in DEZUVUserMgrDevice.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVCommitSlot.h"
#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVDeviceFileOptDelegate.h"
#include "client/facade/DEZUVDeviceFileOptRet.h"
#include "client/facade/DEZUVSPSessionKinds.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/IOLIOSDelegate.h"
#include "client/facade/TDEZUVRequestSlot.h"
#include "client/facade/TDEZUVSPSessionFamily.h"

class DEZUVConnectStatusContent;
class DEZUVDeviceTourRecordIdx;
class DEZUVNotify;
class DEZUVUserSecondaryInfo;
class DEZUVUserStatusInfo;
class DEZUVVehicleBaseInfo;
class DEZUVVehicleDeviceInfo;
class DEZUVVehicleDynaInfo;
class DEZUVVehicleInfo;
class DEZUVVehicleMaintainInfo;
class OLIOSSPBulletin;
class OLIOSSPGroup;

class DEZUVUserMgr : public std::enable_shared_from_this<DEZUVUserMgr> {
 public:
  // Every slot empty, every id 1.
  DEZUVUserMgr();
  DEZUVUserMgr(const DEZUVUserMgr&) = delete;
  DEZUVUserMgr& operator=(const DEZUVUserMgr&) = delete;

  // ----- The user
  std::shared_ptr<DEZUVUserSecondaryInfo> getSecondaryInfo();
  bool setSecondaryInfo(const DEZUVUserSecondaryInfo* info);
  std::shared_ptr<DEZUVUserStatusInfo> getStatInfo();
  // Passwords cut to 31 UTF-16 units. A change the logic accepts replaces a
  // pending one (whose outcome is then dropped). NO when the logic refuses at
  // once (-24 for an old password that does not match, -1 while a change
  // still runs); a refused change leaves the pending one in place, so its
  // outcome still reaches its delegate.
  bool modifyPassword(const std::string& newPW, const std::string& oldPW, IOLIOSDelegate* delegate);
  // A delegate that goes away before the outcome of its password change or
  // session commit withdraws itself: every one-shot slot that holds it
  // forgets it, and the outcome reaches no one. Other delegates are left.
  void withdrawDelegate(const IOLIOSDelegate* delegate);

  // ----- The account's vehicles
  int getVehicleCount();
  bool getVehicle(DEZUVVehicleInfo* info, int atIdx);
  bool getVehicle(DEZUVVehicleInfo* info, const _DEZUVUuid_t& byId);
  // The vehicle's position, or the count when it is not in the list.
  int getVehicleIdx(const _DEZUVUuid_t& vehicle);
  // The object's uuid is set from the record afterwards, also on failure.
  bool addVehicle(DEZUVVehicleInfo* info);
  bool delVehicle(const _DEZUVUuid_t& vehicle);
  bool modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleBaseInfo* baseInfo);
  bool modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleDynaInfo* dynaInfo);
  bool modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleMaintainInfo* maintainInfo);
  bool modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleDeviceInfo* deviceInfo);

  // ----- The current vehicle and its connection
  // Listeners hear onVehicleSelChanged only when the selection changed.
  bool selCurVehicle(const _DEZUVUuid_t& vehicle);
  // The zero id when none is selected.
  _DEZUVUuid_t getCurSelVehicle();
  // The zero id is current while none is selected.
  bool isCurVehicle(const _DEZUVUuid_t& vehicle);
  // The connection itself is reported by the global event of the vehicle's status.
  bool connectVehicle();
  // Then location tracking ends.
  bool disconnectVehicle();
  bool isConnectVehicle();
  // The vehicle is the selected one and connected.
  bool isConnectVehicle(const _DEZUVUuid_t& vehicle);
  // Fills status and text on success, else leaves the object.
  void getVehicleConnectStatus(DEZUVConnectStatusContent* content, const _DEZUVUuid_t& byVehicle);
  int getVehicleConnectStatus(const _DEZUVUuid_t& vehicle);
  bool btDeviceIsOpened();

  // ----- Notifications
  int getNotifyCnt();
  int getUnreadedNotifyCnt();
  // Exactly count objects (those past the end of the list empty); nil for a
  // negative count (nothing asked) or when the logic fails.
  DEZUVArray<DEZUVNotify> getNotifyByStartIdx(int start, int recvCnt);
  bool delNotify(uint32_t notifyId);
  bool delAllNotify();
  bool setNotifyReaded(uint32_t notifyId);

  // ----- The service provider of a vehicle
  bool hasSPByVehicle(const _DEZUVUuid_t& vehicle);
  bool getSP(OLIOSSPGroup* group, const _DEZUVUuid_t& byVehicle);
  // Bulletins: one search at a time; results with pictures.
  bool searchBulletinsBeginByVehicle(const _DEZUVUuid_t& vehicle, int recvCnt, const DEZUVDate& beginTime,
                                     const DEZUVDate& endTime, DEZUVSearchDelegate* delegate);
  bool searchBulletinsNextByVehicle(const _DEZUVUuid_t& vehicle);
  // NO with no search open; a failing end keeps it open.
  bool searchBulletinsEndByVehicle(const _DEZUVUuid_t& vehicle);
  int getSearchBulletinsRetRecordCntByVehicle(const _DEZUVUuid_t& vehicle);
  std::shared_ptr<OLIOSSPBulletin> getSearchBulletinsRetRecordByVehicle(const _DEZUVUuid_t& vehicle, int idx);
  // Dates: nil on failure or for a time of 0 or less.
  DEZUVDate getSearchBulletinsRetUpdateTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchBulletinsRetSearchBeginTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchBulletinsRetSearchEndTimeByVehicle(const _DEZUVUuid_t& vehicle);

  // Session commits: one-shot; a refused commit leaves the pending one of
  // its kind in place, to be delivered.
  bool commitMaintainSession(const OLIOSSPMaintainSession* session, const _DEZUVUuid_t& byVehicle,
                             IOLIOSDelegate* delegate);
  bool commitRepairSession(const OLIOSSPRepairSession* session, const _DEZUVUuid_t& byVehicle,
                           IOLIOSDelegate* delegate);
  bool commitSuccorSession(const OLIOSSPSuccorSession* session, const _DEZUVUuid_t& byVehicle,
                           IOLIOSDelegate* delegate);

  // Session searches, one family per kind. End answers YES with none open.
  // Results of a search for another vehicle read as 0 or nil; the maintenance
  // end time reads as a date for any time but 0, the others for times above 0.
  bool searchMaintainSessionsBeginByVehicle(const _DEZUVUuid_t& vehicle, int recvCnt, const DEZUVDate& beginTime,
                                            const DEZUVDate& endTime, DEZUVSearchDelegate* delegate);
  bool searchMaintainSessionsNextByVehicle(const _DEZUVUuid_t& vehicle);
  bool searchMaintainSessionsEndByVehicle(const _DEZUVUuid_t& vehicle);
  int getSearchMaintainSessionsRetRecordCntByVehicle(const _DEZUVUuid_t& vehicle);
  std::shared_ptr<OLIOSSPMaintainSession> getSearchMaintainSessionsRetRecordByVehicle(const _DEZUVUuid_t& vehicle,
                                                                                     int idx);
  DEZUVDate getSearchMaintainSessionsRetUpdateTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchMaintainSessionsRetSearchBeginTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchMaintainSessionsRetSearchEndTimeByVehicle(const _DEZUVUuid_t& vehicle);

  bool searchRepairSessionsBeginByVehicle(const _DEZUVUuid_t& vehicle, int recvCnt, const DEZUVDate& beginTime,
                                          const DEZUVDate& endTime, DEZUVSearchDelegate* delegate);
  bool searchRepairSessionsNextByVehicle(const _DEZUVUuid_t& vehicle);
  bool searchRepairSessionsEndByVehicle(const _DEZUVUuid_t& vehicle);
  int getSearchRepairSessionsRetRecordCntByVehicle(const _DEZUVUuid_t& vehicle);
  std::shared_ptr<OLIOSSPRepairSession> getSearchRepairSessionsRetRecordByVehicle(const _DEZUVUuid_t& vehicle,
                                                                                 int idx);
  DEZUVDate getSearchRepairSessionsRetUpdateTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchRepairSessionsRetSearchBeginTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchRepairSessionsRetSearchEndTimeByVehicle(const _DEZUVUuid_t& vehicle);

  bool searchSuccorSessionsBeginByVehicle(const _DEZUVUuid_t& vehicle, int recvCnt, const DEZUVDate& beginTime,
                                          const DEZUVDate& endTime, DEZUVSearchDelegate* delegate);
  bool searchSuccorSessionsNextByVehicle(const _DEZUVUuid_t& vehicle);
  bool searchSuccorSessionsEndByVehicle(const _DEZUVUuid_t& vehicle);
  int getSearchSuccorSessionsRetRecordCntByVehicle(const _DEZUVUuid_t& vehicle);
  std::shared_ptr<OLIOSSPSuccorSession> getSearchSuccorSessionsRetRecordByVehicle(const _DEZUVUuid_t& vehicle,
                                                                                 int idx);
  DEZUVDate getSearchSuccorSessionsRetUpdateTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchSuccorSessionsRetSearchBeginTimeByVehicle(const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchSuccorSessionsRetSearchEndTimeByVehicle(const _DEZUVUuid_t& vehicle);

  // ----- The adapter (a Bluetooth adapter: the object's address and name)
  bool deviceSelfCheck(const DEZUVVehicleDeviceInfo* device);
  // Nil when the version cannot be read.
  DEZUVText deviceGetVersion(const DEZUVVehicleDeviceInfo* device);
  bool device(const DEZUVVehicleDeviceInfo* device, bool enableDebug);

  // The adapter's tour files: one session at a time, open until its end.
  bool deviceFileOptBegin(DEZUVDeviceFileOptDelegate* delegate);
  // NO without a session; the list arrives at onFileStatRecved.
  bool deviceFileOptRecvStat();
  int deviceFileOptGetNeedSyncFileCount();
  // The object is cleared first whatever the outcome.
  bool deviceFileOptGetNeedSyncFile(DEZUVDeviceTourRecordIdx* file, int atIdx);
  bool deviceFileOptGetNeedSyncFileByID(DEZUVDeviceTourRecordIdx* file, int atID);
  // The two values are written only on success.
  bool deviceFileOptGetNeedSyncFileStatus(int* status, int* finishRatio, int atID);
  bool deviceFileOptIsAllNeedSyncFileFinished();
  // NO without a session.
  bool deviceFileOptSyncFiles(const std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>& files);
  bool deviceFileOptDelFiles(const std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>& files);
  // Without a session nothing happens.
  void deviceFileOptEnd();

  // ----- Deliveries. The on-methods run on the logic's thread and post a
  // copy of the outcome to the main thread; the proc-methods run there.
  void onPasswordUpdateFinished(const _DEZUVDelegateRet_t& ret);
  void procPasswordUpdateFinished(const _DEZUVDelegateRet_t& ret);
  void onSearchSPBulletinsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchSPBulletinsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onSearchSPBulletinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchSPBulletinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret);
  void onMaintainSessionCommitFinished(const _DEZUVDelegateRet_t& ret);
  void procMaintainSessionCommitFinished(const _DEZUVDelegateRet_t& ret);
  void onRepairSessionCommitFinished(const _DEZUVDelegateRet_t& ret);
  void procRepairSessionCommitFinished(const _DEZUVDelegateRet_t& ret);
  void onSuccorSessionCommitFinished(const _DEZUVDelegateRet_t& ret);
  void procSuccorSessionCommitFinished(const _DEZUVDelegateRet_t& ret);
  void onSearchSPMaintainSessionsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchSPMaintainSessionsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onSearchSPRepairSessionsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchSPRepairSessionsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onSearchSPSuccorSessionsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchSPSuccorSessionsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onDeviceFileOptMsg(const _DEZUVDeviceFileOptRet_t& ret);
  // An unknown kind is ignored; the session stays open after every message.
  void procDeviceFileOptFileMsg(const _DEZUVDeviceFileOptRet_t& ret);

  // The slots' current request ids and delegates.
  int64_t passwordUpdateId() const { return m_passwordUpdate.requestId(); }
  int64_t searchSPBulletinsId() const { return m_searchSPBulletins.requestId(); }
  int64_t spMaintainSessionCommitId() const { return m_maintain.commitId(); }
  int64_t spRepairSessionCommitId() const { return m_repair.commitId(); }
  int64_t spSuccorSessionCommitId() const { return m_succor.commitId(); }
  int64_t searchSPMaintainSessionsId() const { return m_maintain.searchId(); }
  int64_t searchSPRepairSessionsId() const { return m_repair.searchId(); }
  int64_t searchSPSuccorSessionsId() const { return m_succor.searchId(); }
  int64_t deviceFileOptId() const { return m_deviceFileOpt.requestId(); }
  IOLIOSDelegate* passwordUpdateDelegate() const { return m_passwordUpdate.delegate(); }
  // Why the logic refused the last password change (its code: -24 for an old
  // password that is not the account's); 0 after one it took.
  int passwordChangeRefusal() const { return m_passwordRefusal; }
  IOLIOSDelegate* spSuccorSessionCommintDelegate() const { return m_succor.commitDelegate(); }
  DEZUVDeviceFileOptDelegate* deviceFileOptDelegate() const { return m_deviceFileOpt.delegate(); }

 private:
  // The manager the logic's callbacks deliver to: the global manager's, when
  // both still exist.
  static std::shared_ptr<DEZUVUserMgr> find();
  // The six callbacks of a tour-file session, on the logic's thread.
  static void fileStatRecvedSink(void* context, int result);
  static void syncFileStepSink(void* context, int fileId, int ratio);
  static void syncFileFinishedSink(void* context, int fileId, int result);
  static void vehicleNotConnectedSink(void* context);
  static void syncFileDeledSink(void* context, int fileId, int result);
  static void syncFileDelingSink(void* context, int fileId);
  static void postFileMsg(void* context, int kind, int a, int b, int c);
  bool fileSessionCall(int (*fn)(int, const int*), const std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>& files);

  DEZUVCommitSlot m_passwordUpdate;
  int m_passwordRefusal = 0;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchSPBulletins;
  TDEZUVSPSessionFamily<DEZUVSPMaintainKind> m_maintain;
  TDEZUVSPSessionFamily<DEZUVSPRepairKind> m_repair;
  TDEZUVSPSessionFamily<DEZUVSPSuccorKind> m_succor;
  TDEZUVRequestSlot<DEZUVDeviceFileOptDelegate> m_deviceFileOpt;
};
