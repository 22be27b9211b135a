// KSMeterFacadeServices.h - the instrument screens' services over the running
// facade: the global manager's meter-board and user managers and skin
// pictures, the shared string table and the process's main loop clock.
// Without a started facade every question answers NO, 0, nil, the all-zero
// id or a null picture.
#pragma once

#include <memory>

#include "ui/instruments/KSMeterServices.h"

// Forward declarations are enough because the managers are named here only inside shared_ptr
// return types. Code that calls through those pointers has to include the full headers.
class DEZUVUserMgr;
class DOZERUZMgr;

// Adds no fields of its own: what an answer depends on lives in the facade, the string table or
// the clock. Two calls in a row may therefore meet different states, for example a count followed
// by a lookup that fails because the facade stopped in between. Callers should check each result
// and not rely on an earlier one.
class KSMeterFacadeServices : public KSMeterServices {
 public:
  // The result carries a fraction, so keep it as a double; storing it in an integer would lose the
  // steps between frames.
  double now() override;
  std::string localString(const std::string& key) override;
  ui::Image skinImage(const std::string& path) override;
  // Passes the wanted width and height on with the path; like the shorter overload it can give a
  // null picture, so test before drawing.
  ui::Image skinImage(const std::string& path, double width, double height) override;
  bool isMeterTitleShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) override;
  bool isMeterUnitShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) override;
  DEZUVText getMeterShowTitle(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) override;
  DEZUVText getMeterShowUnit(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) override;
  bool isMeterSupportStatValue(const _DEZUVUuid_t& meter, int statKind, const _DEZUVUuid_t& unit) override;
  bool isMeterStatValueShowed(const _DEZUVUuid_t& meter, int statKind, const _DEZUVUuid_t& unit) override;
  int getMeterGraphicType(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) override;
  bool getMeterInfo(const _DEZUVUuid_t& meter, DOZERUZMeter* info, const _DEZUVUuid_t& unit) override;
  // Takes the unit before the meter, unlike getMeterInfo above. A false result can leave itemValue
  // untouched.
  bool meterMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                           const _DEZUVUuid_t& unit, const _DEZUVUuid_t& meter) override;
  // Identifies the value by item id and base info, so it needs no meter or unit id, unlike the
  // conversion above.
  bool monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                      uint32_t itemId, const DOZERUZMeterBaseInfo* baseInfo) override;
  bool getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) override;
  bool getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId) override;
  bool getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId) override;
  DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumByItemId(uint32_t itemId) override;
  // The statKind codes are plain integers; the round dial uses 2 for the minimum, 4 for the
  // maximum and 16 for the average when it asks isMeterStatValueShowed.
  bool getUnitMeterStatValue(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& meter, int statKind,
                             DEZUVMonitorValue* value, const _DEZUVUuid_t& vehicle) override;
  _DEZUVUuid_t curSelVehicle() override;
  // 0 is also the answer when there is no user manager, so it cannot serve as proof that a vehicle
  // was looked up.
  int vehicleConnectStatus(const _DEZUVUuid_t& vehicle) override;
  bool getUnitDashBoard(const _DEZUVUuid_t& unit, DOZERUZDashBoard* dashBoard) override;
  bool setUnitDashBoard(const _DEZUVUuid_t& unit, const DOZERUZDashBoard* dashBoard) override;
  int getMeterCntInUnit(const _DEZUVUuid_t& unit) override;
  bool getMeterInfoAtMeterIdx(DOZERUZMeter* meter, int meterIdx, const _DEZUVUuid_t& unit) override;
  bool getMeterPosInfo(const _DEZUVUuid_t& meter, DOZERUZMeterPosInfo* posInfo, const _DEZUVUuid_t& unit) override;
  bool setMeterPosInfo(const _DEZUVUuid_t& meter, const DOZERUZMeterPosInfo* posInfo,
                       const _DEZUVUuid_t& unit) override;
  bool setMeterGraphicType(const _DEZUVUuid_t& meter, int graphicType, const _DEZUVUuid_t& unit) override;
  bool isSupportGraphicType(int graphicType, uint32_t itemId) override;
  // Reports failure through the id and not through a bool: without a manager the id is all zeros.
  _DEZUVUuid_t createMeterWithPosInfo(const DOZERUZMeterPosInfo* posInfo, uint32_t itemId, int graphicType,
                                      bool showed, int atPos, const _DEZUVUuid_t& unit) override;
  bool removeMeter(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) override;
  bool exchangeMeter(const _DEZUVUuid_t& meter1, const _DEZUVUuid_t& meter2, const _DEZUVUuid_t& unit) override;
  bool beginMonitorUnit(const _DEZUVUuid_t& unit, DEZUVDataUpdateDelegate* delegate) override;
  // Takes no unit, so a caller cannot choose here which unit stops being monitored.
  bool endMonitorUnit() override;
  // The weak owner does not keep its object alive. A strong reference to the same object captured
  // in then would undo that, so capture weakly there as well.
  void observeBoardsReadable(std::weak_ptr<void> owner, std::function<void()> then) override;
  // Ask this together with a check on the data itself, since false is also the answer when no
  // manager exists.
  bool boardsBusy() override;
  _DEZUVUuid_t curVISkin() override;
  bool getSkin(const _DEZUVUuid_t& skin, DOZERUZSkinInfo* info) override;
  bool isLogined() override;
  int getVehicleCount() override;
  bool getVehicleAtIdx(DEZUVVehicleInfo* vehicle, int idx) override;
  std::string getVehicleTypeDesc(uint32_t vehicleType) override;
  int getUnitCnt() override;
  bool getUnitIdxInfoAtIdx(DOZERUZUnitIdxInfo* info, int idx) override;
  // Here the unit comes first and the out pointer second, while the two lookups by index take the
  // out pointer first.
  bool getUnitIdxInfo(const _DEZUVUuid_t& unit, DOZERUZUnitIdxInfo* info) override;
  int getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) override;
  bool getUnitIdxInfoInVehicle(DOZERUZUnitIdxInfo* info, int idx, const _DEZUVUuid_t& vehicle) override;
  bool hasUnitInVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) override;
  bool insertUnitToVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle, int atPos) override;
  bool removeUnit(const _DEZUVUuid_t& unit) override;
  bool removeUnitInVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) override;
  _DEZUVUuid_t createUnitWithDashBoard(const DOZERUZDashBoard* dashBoard, const DEZUVText& title,
                                       const DEZUVText& desc, uint32_t vehicleType) override;
  bool setUnitTitle(const _DEZUVUuid_t& unit, const DEZUVText& title) override;
  bool setUnitDesc(const _DEZUVUuid_t& unit, const DEZUVText& desc) override;
  bool setUnitVehicleType(const _DEZUVUuid_t& unit, uint32_t vehicleType) override;
  bool shareUnit(const _DEZUVUuid_t& unit) override;
  bool unshareUnit(const _DEZUVUuid_t& unit) override;
  bool setUnitSamplePic(const _DEZUVUuid_t& unit, const std::string& path) override;
  int getRawMonitorItemCnt() override;
  bool getRawMonitorItemByIdx(DEZUVMonitorItem* item, int idx) override;
  int getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(uint32_t itemId) override;
  bool setMeterBaseInfo(const _DEZUVUuid_t& meter, const DOZERUZMeterBaseInfo* baseInfo,
                        const _DEZUVUuid_t& unit) override;
  // Uses the same statKind codes as isMeterStatValueShowed, which the round dial reads on each
  // redraw, so a change shows on its next frame.
  bool setMeterStatValueShowed(const _DEZUVUuid_t& meter, int statKind, bool showed,
                               const _DEZUVUuid_t& unit) override;
  bool setMeterTitleShowed(const _DEZUVUuid_t& meter, bool showed, const _DEZUVUuid_t& unit) override;
  bool setMeterUnitShowed(const _DEZUVUuid_t& meter, bool showed, const _DEZUVUuid_t& unit) override;

 private:
  // Static because the lookup needs nothing from the object. Hold the result in a local for the
  // whole call and do not store it in a field, or a stopped manager would be kept alive.
  static std::shared_ptr<DOZERUZMgr> vi();
  static std::shared_ptr<DEZUVUserMgr> user();
};
