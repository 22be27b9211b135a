// DEZUVGlobalMgr.h - the one object through which the screens reach the
// core: it owns the facade's managers and the skin image cache, starts the
// online logic with its two function tables (global events, network) and
// stops it again.
//
// Life: getInstance creates the singleton (on any thread; made outside the
// instance lock and published under it, so no callback waits on the making);
// peekInstance and peekManager look it up without creating it, which is what
// every callback of the online logic and the log hook use, so that nothing
// is made or reached after releaseInstance. releaseInstance forgets the
// singleton and takes the log hook away; deliveries still queued for the
// main thread are dropped once the object has gone.
//
// Calling order: getInstance -> globalInitWithWorkPath once on the main
// thread -> the managers -> globalUninit or globalUninitNoWait once.
// Start and stop block the calling thread while the logic starts or stops.
//
// The start and stop live in DEZUVGlobalMgrStart.cpp, the global event table
// in DEZUVGlobalMgrEvents.cpp, the managers' creation in
// DEZUVGlobalMgrParts.cpp; the other operations go in files of their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <vector>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Image.h"
#include "systemlib/system/systemapi.h"

struct tagOLCBNSinkMgr_t;
struct tagOLIFGobalSink_t;
class DEZUVPrintk;
class DEZUVSkinImageCache;
class DEZUVUserMgr;
class DOZERUZMgr;
class DEZUVDiagMgr;
class DEZUVWarnMgr;
class DEZUVDriveRecordMgr;
class DEZUVFuelMgr;
class DEZUVLocationMgr;
class DEZUVUserSecondaryInfo;
class DEZUVDataChunnelLogRecord;
class DEZUVVehicleType;
class IOLIOSGobalDelegate;
class CUserDefaults;
struct DEZUVGlobalEvent;

class DEZUVGlobalMgr : public std::enable_shared_from_this<DEZUVGlobalMgr> {
 public:
  using ImageDictionary = std::unordered_map<std::string, ui::Image>;

  // The singleton, made on first use.
  static std::shared_ptr<DEZUVGlobalMgr> getInstance();
  // The singleton, or null; never creates it.
  static std::shared_ptr<DEZUVGlobalMgr> peekInstance();
  // Forgets the singleton (a later getInstance makes a new one) and removes
  // the log hook. Queued deliveries of the old one are dropped.
  static void releaseInstance();
  // A manager of the singleton, or null when there is none; never creates.
  template <class TMgr>
  static std::shared_ptr<TMgr> peekManager(std::shared_ptr<TMgr> (DEZUVGlobalMgr::*get)() const) {
    std::shared_ptr<DEZUVGlobalMgr> self = peekInstance();
    return self ? ((*self).*get)() : nullptr;
  }

  // Use getInstance; public for make_shared.
  DEZUVGlobalMgr();
  ~DEZUVGlobalMgr();
  DEZUVGlobalMgr(const DEZUVGlobalMgr&) = delete;
  DEZUVGlobalMgr& operator=(const DEZUVGlobalMgr&) = delete;

  // Starts the online logic on workPath with the read-only data pack at
  // srcFilePath and waits until it has started (global event 1); then selects
  // the vehicle at index 0 when none is selected. true when the core runs,
  // false at once when the logic refused to start. Paths of 512 bytes or
  // more reach the logic empty. The network table goes to the logic only
  // when the cloud client has a base address (OBDAPIClient); without one
  // the logic's demo back end answers.
  bool globalInitWithWorkPath(const std::string& workPath, const std::string& srcFilePath, int language);
  // Fills all 67 entries of a network table with the cloud client's entries.
  void buildNetIF(tagOLCBNSinkMgr_t* table) const;
  // Ends location tracking and stops the logic; true when it accepted (and
  // has then finished), false at once when it was not running.
  bool globalUninit();
  // The same, waiting at most 4000 ms for the logic's exit before it is
  // released anyway.
  void globalUninitNoWait();
  bool isInited() const { return m_bIsInited.load(); }

  std::shared_ptr<DEZUVUserMgr> userMgr() const { return m_userMgr; }
  std::shared_ptr<DOZERUZMgr> viMgr() const { return m_viMgr; }
  std::shared_ptr<DEZUVDiagMgr> diagMgr() const { return m_diagMgr; }
  std::shared_ptr<DEZUVWarnMgr> warnMgr() const { return m_warnMgr; }
  std::shared_ptr<DEZUVDriveRecordMgr> driveRecordMgr() const { return m_driveRecordMgr; }
  std::shared_ptr<DEZUVFuelMgr> fuelMgr() const { return m_fuelMgr; }
  std::shared_ptr<DEZUVLocationMgr> locMgr() const { return m_locMgr; }

  std::string workPath() const;
  std::shared_ptr<DEZUVSkinImageCache> skinImageCache() const;
  void setSkinImageCache(std::shared_ptr<DEZUVSkinImageCache> cache);
  std::shared_ptr<ImageDictionary> cacheImages() const;
  void setCacheImages(std::shared_ptr<ImageDictionary> images);
  std::shared_ptr<DEZUVPrintk> printker() const;
  void setPrintker(std::shared_ptr<DEZUVPrintk> printker);

  // Log path: a line of the core, on whatever thread logged it. Nothing
  // happens without a printker; otherwise procPrint runs on the main thread.
  void onPrint(const std::string& line);
  void procPrint(const std::string& line);

  // The log hook registered at start (public for tests of the hook).
  static int32_t logHook(const char* text);

  // --- Global events (DEZUVGlobalMgrListeners.cpp) ---
  // The global event table the start hands to the online logic (public for
  // tests of the events): context this object, slots 1 to 18 in code order.
  void fillGlobalSink(tagOLIFGobalSink_t* sink);
  // Listeners are kept in the order added and not kept alive: one that has
  // gone is skipped. Adding the same object twice keeps one entry; removing
  // an object not in the list does nothing. Main thread. While an event
  // walks the list, positions stay put: a listener removed meanwhile is only
  // passed by, one added is appended and hears the event too, and every
  // listener present when the walk began hears it once.
  void addListener(const std::shared_ptr<IOLIOSGobalDelegate>& listener);
  void removeListener(const IOLIOSGobalDelegate* listener);
  size_t listenerCount() const;
  // Offers onVehicleSelChanged to every listener.
  void notifyVehicleSelChanged();
  // An event of the logic, on its thread: 1 and 2 set the platform events
  // there; the others reach the main thread only while the start has
  // returned and no stop has begun, else they are dropped.
  void myGlobalSink_OnCallback(DEZUVGlobalEvent event);
  // Main thread: the event to every listener that has its method, then, for
  // a vehicle's connection status, location tracking begins (a status other
  // than 0 and 1) or ends.
  void procCallback(const std::shared_ptr<const DEZUVGlobalEvent>& event);

  // --- Operations (DEZUVGlobalMgrOperations.cpp); a bool is true exactly
  // when the logic answered 0; counts answer 0 and texts empty on failure. ---
  int getLocalAccountCnt();
  std::string getLocalAccount(int index);
  // Names are cut to 63 UTF-16 units, passwords to 31. The login's outcome
  // comes as global event 3 or 4, the logout's end as event 6.
  bool registerAccount(const std::string& account, const std::string& password,
                       const DEZUVUserSecondaryInfo* userInfo);
  bool loginAccount(const std::string& account, const std::string& password);
  bool logoutAccount();
  bool isLogined();
  bool isOnlineLogined();
  std::string getCurAccount();
  // The vehicle-type catalogue: brands, the groups of a brand, the types of
  // a group. A fill answers true and fills `type` on success, else leaves it.
  int getVehicleTypeBrandCnt();
  bool getVehicleTypeBrandAtIdx(DEZUVVehicleType& type, int index);
  bool getVehicleTypeBrandById(DEZUVVehicleType& type, unsigned int brandId);
  int getVehicleTypeGroupCntByBrandId(unsigned int brandId);
  bool getVehicleTypeGroupByBrandId(DEZUVVehicleType& type, unsigned int brandId, int groupIdx);
  bool getVehicleTypeGroupById(DEZUVVehicleType& type, unsigned int groupId);
  int getVehicleTypeCntByGroupId(unsigned int groupId);
  bool getVehicleTypeByGroupId(DEZUVVehicleType& type, unsigned int groupId, int typeIdx);
  bool getVehicleTypeById(DEZUVVehicleType& type, unsigned int typeId);
  // Background modes: running in the background empties the skin image
  // caches; pausing there pauses location tracking, the foreground resumes it.
  void enterBGRun();
  void enterBGPause();
  void enterFGRun();
  bool isBackground();
  // Stand-in for the end of a vehicle's connection: location tracking ends.
  void setVehicleIdle();
  // The skin images of the cache, forwarded.
  ui::Image getSkinImage(const std::string& path);
  ui::Image getSkinImage(const std::string& path, double width, double height);
  void clearImage();
  void memoryWarning();
  void clearImageCache();
  // Start and end of the day of `date` in the phone's calendar and time
  // zone: local midnight, and midnight plus 86400 - 1 seconds.
  static double formatStatBeginDate(double date);
  static double formatStatEndDate(double date);
  // WGS-84 to GCJ-02 in place, in 1/100000 degree; outside the transform's
  // area the point stays.
  static void gpsTransform(_DEZUVShapePoint_t* point);

  // --- Data-channel log (DEZUVGlobalMgrDataChunnelLog.cpp): the files of
  // the adapter link's raw traffic. Read them between a begin and an end of
  // an iteration (a snapshot of the list). A bool is true exactly when the
  // logic answered 0; paths are nil on failure.
  // True when the log is now as asked.
  bool dataChunnelLogEnable(bool enable);
  bool dataChunnelLogIsEnabled();
  bool dataChunnelLogBeginIter();
  bool dataChunnelLogEndIter();
  int dataChunnelLogGetRecordCount();
  // Fills the object only on success.
  bool dataChunnelLogGetRecord(DEZUVDataChunnelLogRecord* record, int byIdx);
  DEZUVText dataChunnelLogGetRecordFilePathByIdx(int idx);
  DEZUVText dataChunnelLogGetRecordFilePathByRecord(const DEZUVDataChunnelLogRecord* record);
  bool dataChunnelLogDelRecordByIdx(int idx);
  // Deletes the record and its file.
  bool dataChunnelLogDelRecord(const DEZUVDataChunnelLogRecord* record);
  bool dataChunnelLogDelAllRecord();

  // --- Per-account settings (DEZUVGlobalMgrSettings.cpp), kept in the
  // process's user defaults under the current account's name. ---
  // The skin in use: the stored one while the VI manager can load it, else
  // the local skin at index 0 (the zero id when there is none).
  _DEZUVUuid_t getCurVISkin();
  // Stores the skin, then empties the skin image caches. False, with the
  // skin in use as it was, when the account's settings cannot be written.
  bool setCurVISkin(const _DEZUVUuid_t& skin);
  // Five switches of the screens, YES until set otherwise for the account.
  bool isWarnVoiceTishi();
  void setWarnVoiceTishi(bool on);
  bool isWarnTishiContentSpeak();
  void setWarnTishiContentSpeak(bool on);
  bool isDeviceConnectedSucTishiSpeak();
  void setDeviceConnectedSucTishiSpeak(bool on);
  bool isShakeChangeSkin();
  void setShakeChangeSkin(bool on);
  bool isScreenLongLight();
  void setScreenLongLight(bool on);
  // The user defaults the settings live in: the process's standard ones,
  // opened on the work folder's file the first time they are needed after
  // a start (public for tests).
  std::shared_ptr<CUserDefaults> userDefaults();

 private:
  // DEZUVGlobalMgrParts.cpp: the managers in their order, and what the stop
  // asks of them first.
  void createManagers();
  void endLocationTracking();
  // DEZUVGlobalMgrEvents.cpp: the global event table; events 1 and 2 set the
  // two platform events on the core's thread.
  void onCoreStarted();
  void onCoreExited();
  friend struct DEZUVGlobalMgrEventSinks;
  // DEZUVGlobalMgrListeners.cpp: slots 3 to 18 of the event table.
  static void fillEventSlots(tagOLIFGobalSink_t* sink);
  // DEZUVGlobalMgrSettings.cpp: a switch stored inverted under "<account>-<name>".
  bool readSwitch(const char* name);
  void writeSwitch(const char* name, bool on);
  // DEZUVGlobalMgrListeners.cpp: each listener by position, none called
  // with the list locked; gone entries are swept once no walk is under way.
  void walkListeners(const std::function<void(IOLIOSGobalDelegate&)>& fn);
  void sweepListenersLocked();
  // DEZUVGlobalMgrStart.cpp.
  void selectFirstVehicleWhenNone();
  bool uninit(int32_t waitMs);

  std::atomic<bool> m_bIsInited{false};
  sysHandle m_exitEvent = nullptr;
  sysHandle m_beginEvent = nullptr;

  std::shared_ptr<DEZUVUserMgr> m_userMgr;
  std::shared_ptr<DOZERUZMgr> m_viMgr;
  std::shared_ptr<DEZUVDiagMgr> m_diagMgr;
  std::shared_ptr<DEZUVWarnMgr> m_warnMgr;
  std::shared_ptr<DEZUVDriveRecordMgr> m_driveRecordMgr;
  std::shared_ptr<DEZUVFuelMgr> m_fuelMgr;
  std::shared_ptr<DEZUVLocationMgr> m_locMgr;

  mutable std::mutex m_propLock;  // the properties below
  std::shared_ptr<ImageDictionary> m_cacheImages;
  std::shared_ptr<DEZUVSkinImageCache> m_skinImageCache;
  std::shared_ptr<DEZUVPrintk> m_printker;
  std::string m_workPath;

  mutable std::mutex m_listenerLock;  // the list; never held while a listener runs
  std::vector<std::weak_ptr<IOLIOSGobalDelegate>> m_listeners;
  int m_listenerWalks = 0;  // walks under way (nested when a listener raises another)
};
