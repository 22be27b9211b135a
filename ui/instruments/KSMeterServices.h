// KSMeterServices.h - what the meter renderers and the needle smoother ask of
// the world around them: the facade's meter-board manager, the skin pictures,
// the string table and the main loop's clock. One seam, so that a test can
// answer for the facade and move time by hand.
#pragma once

#include <cstdint>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Image.h"

class DEZUVDataUpdateDelegate;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DOZERUZDashBoard;
class DOZERUZMeter;
class DOZERUZMeterBaseInfo;
class DOZERUZMeterPosInfo;
class DOZERUZSkinInfo;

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
  // The skin chosen for the boards, and a skin read in full.
  virtual _DEZUVUuid_t curVISkin() = 0;
  virtual bool getSkin(const _DEZUVUuid_t& skin, DOZERUZSkinInfo* info) = 0;

  // The services of the running facade (KSMeterFacadeServices).
  static KSMeterServices& facade();
};
