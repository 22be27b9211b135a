// KSMeterServices.h - what the instrument screens ask of the world around
// them: the facade's meter-board manager (the meters and canvas of a board,
// the monitor items, live monitoring, the skins), the account's boards and
// vehicles as the board lists and the board editor keep them, the skin
// pictures, the string table and the main loop's clock. One seam for the
// whole family, so that a test can answer for the facade and move time by
// hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/Image.h"

class DEZUVDataUpdateDelegate;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVVehicleInfo;
class DOZERUZDashBoard;
class DOZERUZMeter;
class DOZERUZMeterBaseInfo;
class DOZERUZMeterPosInfo;
class DOZERUZSkinInfo;
class DOZERUZUnitIdxInfo;

class KSMeterServices {
 public:
  virtual ~KSMeterServices() = default;

  // Monotonic seconds: only differences are taken, so a step of the wall
  // clock never throws a needle or ages a curve's samples.
  virtual double now() = 0;
  // The text of a key of the string table (the key itself when missing).
  virtual std::string localString(const std::string& key) = 0;
  // A skin picture as loaded, or stretched to a size; a null image when none.
  virtual ui::Image skinImage(const std::string& path) = 0;
  virtual ui::Image skinImage(const std::string& path, double width, double height) = 0;

  virtual bool isMeterTitleShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) = 0;
  virtual bool isMeterUnitShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) = 0;
  virtual DEZUVText getMeterShowTitle(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) = 0;
  virtual DEZUVText getMeterShowUnit(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) = 0;
  virtual bool isMeterSupportStatValue(const _DEZUVUuid_t& meter, int statKind, const _DEZUVUuid_t& unit) = 0;
  virtual bool isMeterStatValueShowed(const _DEZUVUuid_t& meter, int statKind, const _DEZUVUuid_t& unit) = 0;
  virtual int getMeterGraphicType(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) = 0;
  virtual bool getMeterInfo(const _DEZUVUuid_t& meter, DOZERUZMeter* info, const _DEZUVUuid_t& unit) = 0;
  virtual bool meterMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                                   const _DEZUVUuid_t& unit, const _DEZUVUuid_t& meter) = 0;
  virtual bool monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                              uint32_t itemId, const DOZERUZMeterBaseInfo* baseInfo) = 0;
  virtual bool getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) = 0;
  virtual bool getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId) = 0;
  virtual bool getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId) = 0;
  virtual DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumByItemId(uint32_t itemId) = 0;
  virtual bool getUnitMeterStatValue(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& meter, int statKind,
                                     DEZUVMonitorValue* value, const _DEZUVUuid_t& vehicle) = 0;
  // The vehicle selected now; the all-zero id when none is known.
  virtual _DEZUVUuid_t curSelVehicle() = 0;
  // The vehicle's connection status (3 connected to the car); 0 when unknown.
  virtual int vehicleConnectStatus(const _DEZUVUuid_t& vehicle) = 0;

  // A board's canvas and its meters, as the board views lay them out and the
  // edit view changes them.
  virtual bool getUnitDashBoard(const _DEZUVUuid_t& unit, DOZERUZDashBoard* dashBoard) = 0;
  virtual bool setUnitDashBoard(const _DEZUVUuid_t& unit, const DOZERUZDashBoard* dashBoard) = 0;
  virtual int getMeterCntInUnit(const _DEZUVUuid_t& unit) = 0;
  virtual bool getMeterInfoAtMeterIdx(DOZERUZMeter* meter, int meterIdx, const _DEZUVUuid_t& unit) = 0;
  virtual bool getMeterPosInfo(const _DEZUVUuid_t& meter, DOZERUZMeterPosInfo* posInfo, const _DEZUVUuid_t& unit) = 0;
  virtual bool setMeterPosInfo(const _DEZUVUuid_t& meter, const DOZERUZMeterPosInfo* posInfo,
                               const _DEZUVUuid_t& unit) = 0;
  virtual bool setMeterGraphicType(const _DEZUVUuid_t& meter, int graphicType, const _DEZUVUuid_t& unit) = 0;
  virtual bool isSupportGraphicType(int graphicType, uint32_t itemId) = 0;
  // The new meter's id, or the all-zero id when refused.
  virtual _DEZUVUuid_t createMeterWithPosInfo(const DOZERUZMeterPosInfo* posInfo, uint32_t itemId, int graphicType,
                                              bool showed, int atPos, const _DEZUVUuid_t& unit) = 0;
  virtual bool removeMeter(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) = 0;
  virtual bool exchangeMeter(const _DEZUVUuid_t& meter1, const _DEZUVUuid_t& meter2, const _DEZUVUuid_t& unit) = 0;

  // Live monitoring of one board on the selected vehicle; the delegate is
  // not kept beyond endMonitorUnit.
  virtual bool beginMonitorUnit(const _DEZUVUuid_t& unit, DEZUVDataUpdateDelegate* delegate) = 0;
  virtual bool endMonitorUnit() = 0;
  // The boards answer again after a time in which they refused every read
  // and watch (a board's picture going up, the account's boards reopened):
  // `then` runs on the main thread each time, while `owner` lives.
  virtual void observeBoardsReadable(std::weak_ptr<void> owner, std::function<void()> then) {
    (void)owner;
    (void)then;
  }
  // A refused read of a board that is there is the boards' busy moment (a
  // picture going up), in which every write is refused too: a save or a
  // delete then waits for observeBoardsReadable rather than fail.
  bool boardsBusy(const _DEZUVUuid_t& board) {
    DOZERUZUnitIdxInfo probe;
    return !getUnitIdxInfo(board, &probe);
  }
  // The same with no board to read (a new board refused): the boards refuse
  // every call now. Services that are never busy say no.
  virtual bool boardsBusy() { return false; }
  // A call refused while the boards are busy, made again once they answer:
  // `again` runs once, on the main thread, when the news comes, as long as
  // the token returned is held (dropping it drops the wait).
  std::shared_ptr<void> whenBoardsAnswer(std::function<void()> again) {
    auto token = std::make_shared<bool>(false);
    std::weak_ptr<bool> weak = token;
    observeBoardsReadable(token, [weak, again = std::move(again)] {
      auto held = weak.lock();
      if (!held || *held) return;
      *held = true;
      again();
    });
    return token;
  }
  // The skin chosen for the boards, and a skin read in full.
  virtual _DEZUVUuid_t curVISkin() = 0;
  virtual bool getSkin(const _DEZUVUuid_t& skin, DOZERUZSkinInfo* info) = 0;

  // The account and its vehicles.
  virtual bool isLogined() = 0;
  virtual int getVehicleCount() = 0;
  virtual bool getVehicleAtIdx(DEZUVVehicleInfo* vehicle, int idx) = 0;
  virtual std::string getVehicleTypeDesc(uint32_t vehicleType) = 0;

  // The account's boards and those of a vehicle, as the board lists, the
  // board editor and the board detail page keep them.
  virtual int getUnitCnt() = 0;
  virtual bool getUnitIdxInfoAtIdx(DOZERUZUnitIdxInfo* info, int idx) = 0;
  virtual bool getUnitIdxInfo(const _DEZUVUuid_t& unit, DOZERUZUnitIdxInfo* info) = 0;
  virtual int getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) = 0;
  virtual bool getUnitIdxInfoInVehicle(DOZERUZUnitIdxInfo* info, int idx, const _DEZUVUuid_t& vehicle) = 0;
  virtual bool hasUnitInVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) = 0;
  virtual bool insertUnitToVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle, int atPos) = 0;
  virtual bool removeUnit(const _DEZUVUuid_t& unit) = 0;
  virtual bool removeUnitInVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) = 0;
  // The new board's id, or the all-zero id when refused.
  virtual _DEZUVUuid_t createUnitWithDashBoard(const DOZERUZDashBoard* dashBoard, const DEZUVText& title,
                                               const DEZUVText& desc, uint32_t vehicleType) = 0;
  virtual bool setUnitTitle(const _DEZUVUuid_t& unit, const DEZUVText& title) = 0;
  virtual bool setUnitDesc(const _DEZUVUuid_t& unit, const DEZUVText& desc) = 0;
  virtual bool setUnitVehicleType(const _DEZUVUuid_t& unit, uint32_t vehicleType) = 0;
  virtual bool shareUnit(const _DEZUVUuid_t& unit) = 0;
  virtual bool unshareUnit(const _DEZUVUuid_t& unit) = 0;
  virtual bool setUnitSamplePic(const _DEZUVUuid_t& unit, const std::string& path) = 0;

  // The monitor items a new meter can show, and the decimals of a real one.
  virtual int getRawMonitorItemCnt() = 0;
  virtual bool getRawMonitorItemByIdx(DEZUVMonitorItem* item, int idx) = 0;
  virtual int getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(uint32_t itemId) = 0;

  // A meter's settings as its detail page stores them.
  virtual bool setMeterBaseInfo(const _DEZUVUuid_t& meter, const DOZERUZMeterBaseInfo* baseInfo,
                                const _DEZUVUuid_t& unit) = 0;
  virtual bool setMeterStatValueShowed(const _DEZUVUuid_t& meter, int statKind, bool showed,
                                       const _DEZUVUuid_t& unit) = 0;
  virtual bool setMeterTitleShowed(const _DEZUVUuid_t& meter, bool showed, const _DEZUVUuid_t& unit) = 0;
  virtual bool setMeterUnitShowed(const _DEZUVUuid_t& meter, bool showed, const _DEZUVUuid_t& unit) = 0;

  // The services of the running facade (KSMeterFacadeServices).
  static KSMeterServices& facade();
  // The services a screen uses when none is handed to it: the facade's,
  // unless a test has put its own in their place.
  static KSMeterServices& shared();
  // Puts `services` in the facade's place for the screens (nullptr: the
  // facade's again). A view keeps the services it was made with, so the
  // caller keeps them alive until those views are gone.
  static void setShared(KSMeterServices* services);
};
