// DEZUVGlobalMgr.h - the one object through which the screens reach the
// core: it owns the facade's managers and the skin image cache, starts the
// online logic with its two function tables (global events, network) and
// stops it again.
//
// Life: getInstance creates the singleton (under a lock, on any thread);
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
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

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

 private:
  // DEZUVGlobalMgrParts.cpp: the managers in their order, and what the stop
  // asks of them first.
  void createManagers();
  void endLocationTracking();
  // DEZUVGlobalMgrEvents.cpp: the global event table; events 1 and 2 set the
  // two platform events on the core's thread.
  void fillGlobalSink(tagOLIFGobalSink_t* sink);
  void onCoreStarted();
  void onCoreExited();
  friend struct DEZUVGlobalMgrEventSinks;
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
};
