// DOZERUZMgr.h - the screens' entry to the meter-board side of the online
// logic: the account's skins and meter-board units, the ordered lists of
// skins and units attached to each vehicle, and the cloud store's search and
// download of shared skins and units.
//
// Every method runs on the main thread, converts its arguments, calls one
// function of the online logic's flat interface and converts the answer back:
// an answer of 0 gives true, any other (also -7 while the logic reloads its
// managers) false, a count of 0, a nil date or the all-zero id. An object
// passed in to be filled is filled only on success; a null one answers false.
//
// Asynchronous requests (searches, downloads) keep one slot per kind: the
// delegate (not owned; a delegate that goes away ends its request first) and
// the kind's request id. Outcomes reach the delegate on the main thread only
// while their id is the slot's; a delivery never closes a slot, only the
// matching end does.
//
// The skin operations are in DOZERUZMgrSkin.cpp, the unit operations in
// DOZERUZMgrUnit.cpp, the deliveries in DOZERUZMgr.cpp; the meters and live
// monitoring in DOZERUZMgrMeters.cpp, the meter statistics in
// DOZERUZMgrStat.cpp, each with its own deliveries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "client/facade/DEZUVContinuousStatDelegate.h"
#include "client/facade/DEZUVDataUpdateDelegate.h"
#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVPartitionParams.h"
#include "client/facade/DEZUVProportionStatDelegate.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVStatDelegateRet.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/TDEZUVRequestSlot.h"

class DEZUVGeoImportantPoi;
class DEZUVGeoWeightSection;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVMonitorValueSamples;
class DEZUVShapePoints;
class DEZUVTourSample;
class DOZERUZDashBoard;
class DOZERUZMeter;
class DOZERUZMeterBaseInfo;
class DOZERUZMeterPosInfo;
class DOZERUZSkinIdxInfo;
class DOZERUZSkinInfo;
class DOZERUZUnitIdxInfo;

class DOZERUZMgr : public std::enable_shared_from_this<DOZERUZMgr> {
 public:
  // Every slot empty, every id 1.
  DOZERUZMgr();
  DOZERUZMgr(const DOZERUZMgr&) = delete;
  DOZERUZMgr& operator=(const DOZERUZMgr&) = delete;

  // ----- The account's skins
  int getSkinCnt();
  bool getSkinIdxInfo(DOZERUZSkinIdxInfo* info, int atIdx);
  bool getSkin(const _DEZUVUuid_t& skinId, DOZERUZSkinIdxInfo* idxInfo);
  // Index info, background and the five drawing blocks.
  bool getSkin(const _DEZUVUuid_t& skinId, DOZERUZSkinInfo* info);
  // True when the whole skin of that id can be read.
  bool hasSkin(const _DEZUVUuid_t& skinId);
  // True when some skin of the account was copied from parentId.
  bool isUseParentSkin(const _DEZUVUuid_t& parentId);
  bool removeSkin(const _DEZUVUuid_t& skinId);
  // Takes a searched or downloaded cloud skin into the account, first in its
  // list (true also when it is there already).
  bool useSkin(const _DEZUVUuid_t& skinId);

  // ----- Skins attached to a vehicle
  int getSkinCntInVehicle(const _DEZUVUuid_t& vehicle);
  // The skin at a position of the vehicle's list, read from the account's skins.
  bool getSkinIdxInfo(DOZERUZSkinIdxInfo* info, int atSkinIdx, const _DEZUVUuid_t& inVehicle);
  bool hasSkin(const _DEZUVUuid_t& skinId, const _DEZUVUuid_t& inVehicle);
  bool insertSkin(const _DEZUVUuid_t& skinId, const _DEZUVUuid_t& toVehicle, int atPos);
  bool removeSkin(const _DEZUVUuid_t& skinId, const _DEZUVUuid_t& inVehicle);
  bool exchangeSkinAtPos1(int pos1, int pos2, const _DEZUVUuid_t& inVehicle);
  bool replaceSkinFromOldPos(int oldPos, int newPos, const _DEZUVUuid_t& inVehicle);

  // ----- The cloud's skins
  // Opens a search (sort kind, results per page): false while one is open,
  // for a null delegate, or when the logic refuses. Each page ends in
  // onFinished (0 more to come, 5 all received, negative: failed); pictures
  // arrive through onPicUpdate.
  bool beginSearchSkinsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate);
  bool nextSearchSkins();
  // True with nothing open; a failing end keeps the search open.
  bool endSearchSkins();
  bool hasSearchSkinsRet();
  int getSearchSkinsCnt();
  bool getSearchSkinIdxInfo(DOZERUZSkinIdxInfo* info, int atIdx);
  // Nil when the call fails or there was no search.
  DEZUVDate getSearchSkinsLastTime();
  // 1 when the call gives nothing.
  int getSearchSkinsLastSortKind();
  bool beginDownloadSkin(const _DEZUVUuid_t& skinId, DEZUVSearchDelegate* delegate);
  // True with nothing open.
  bool endDownloadSkin();

  // ----- The account's meter-board units
  int getUnitCnt();
  bool getUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atIdx);
  bool getUnit(const _DEZUVUuid_t& unitId, DOZERUZUnitIdxInfo* idxInfo);
  // True when a unit of that id is in the account's list.
  bool hasUnit(const _DEZUVUuid_t& unitId);
  // True when some unit of the account was copied from parentId.
  bool isUseParentUnit(const _DEZUVUuid_t& parentId);
  bool getUnit(const _DEZUVUuid_t& unitId, DOZERUZDashBoard* dashBoard);
  // The new unit's id (the logic puts it first), or the all-zero id. Title
  // cut to 31 UTF-16 units, description to 511; a null board writes 0 by 0.
  _DEZUVUuid_t createUnitWithDashBoard(const DOZERUZDashBoard* dashBoard, const DEZUVText& title,
                                       const DEZUVText& desc, uint32_t vehicleType);
  bool removeUnit(const _DEZUVUuid_t& unitId);
  bool shareUnit(const _DEZUVUuid_t& unitId);
  bool unshareUnit(const _DEZUVUuid_t& unitId);
  // True for attributes 2 and 5; false when the unit cannot be read.
  bool isShareUnit(const _DEZUVUuid_t& unitId);
  bool setUnit(const _DEZUVUuid_t& unitId, const DOZERUZDashBoard* dashBoard);
  bool setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title);
  bool setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc);
  bool setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType);
  // A path of 512 bytes or more (or nil) is passed empty.
  bool setUnitSamplePic(const _DEZUVUuid_t& unitId, const DEZUVText& picFilePath);
  // Takes a searched or downloaded cloud unit into the account, first in its
  // list (true also when it is there already).
  bool userUnit(const _DEZUVUuid_t& unitId);

  // ----- Units attached to a vehicle
  int getUnitCntInVehicle(const _DEZUVUuid_t& vehicle);
  bool getUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle);
  bool hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle);
  bool insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos);
  bool removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle);
  bool exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle);
  bool replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle);

  // ----- The cloud's units (as their skin twins, except where noted)
  bool beginSearchUnitsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate);
  bool nextSearchUnits();
  bool endSearchUnits();
  bool hasSearchUnitsRet();
  int getSearchUnitsCnt();
  bool getSearchUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atIdx);
  DEZUVDate getSearchUnitsLastTime();
  // 0 when the call gives nothing.
  int getSearchUnitsLastSortKind();
  bool beginDownloadUnit(const _DEZUVUuid_t& unitId, DEZUVSearchDelegate* delegate);
  // False with nothing open.
  bool endDownloadUnit();

  // ----- Meters and live monitoring (DOZERUZMgrMeters.cpp)
  // Unit, meter and item are given by id unless a name says index. Out-objects
  // are filled only on success; failures answer NO, 0, nil or the zero id.

  // The monitor-item catalogue: the live values a meter can show.
  int getRawMonitorItemCnt();
  bool getRawMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx);
  bool getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId);
  bool getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId);
  bool getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId);
  // One entry per value from the item's minimum to its maximum: empty when
  // the maximum lies below the minimum; nil when unreadable or beyond 65,536.
  DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumByItemId(uint32_t itemId);
  // A raw value's display text, by the item's own rule or with a meter's settings.
  bool monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                      uint32_t itemId);
  bool monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                      uint32_t itemId, const DOZERUZMeterBaseInfo* baseInfo);
  bool isSupportGraphicType(int graphicType, uint32_t itemId);
  bool isUnitItemSupport(uint32_t itemId);
  int getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(int itemId);

  // The meters of a unit.
  int getMeterCntInUnit(const _DEZUVUuid_t& unitId);
  bool getMeterInfoAtMeterIdx(DOZERUZMeter* meter, int meterIdx, const _DEZUVUuid_t& unitId);
  bool getMeterInfo(const _DEZUVUuid_t& meterId, DOZERUZMeter* meter, const _DEZUVUuid_t& unitId);
  bool isMeterSupportStatValue(const _DEZUVUuid_t& meterId, int statKind, const _DEZUVUuid_t& unitId);
  bool isMeterSupportGraphicType(const _DEZUVUuid_t& meterId, int graphicType, const _DEZUVUuid_t& unitId);
  int getMeterSupportGraphicTypeCntInUnit(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  // 0 when the position cannot be read.
  int getMeterSupportGraphicTypeByIdx(const _DEZUVUuid_t& meterId, int idx, const _DEZUVUuid_t& unitId);
  bool isMeterShowed(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  // Statistic kinds 1, 2, 4, 16; any other kind answers NO.
  bool isMeterStatValueShowed(const _DEZUVUuid_t& meterId, int statKind, const _DEZUVUuid_t& unitId);
  bool isMeterTitleShowed(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  bool isMeterUnitShowed(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  bool getMeterPosInfo(const _DEZUVUuid_t& meterId, DOZERUZMeterPosInfo* posInfo, const _DEZUVUuid_t& unitId);
  // The texts the meter shows; nil on failure.
  DEZUVText getMeterShowTitle(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  DEZUVText getMeterShowUnit(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  // 0 when the meter cannot be read.
  int getMeterGraphicType(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  // The new meter's id (the one read at its position), or the zero id.
  _DEZUVUuid_t createMeterWithPosInfo(const DOZERUZMeterPosInfo* posInfo, uint32_t itemId, int graphicType,
                                      bool showed, int atPos, const _DEZUVUuid_t& unitId);
  bool removeMeter(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId);
  bool exchangeMeter(const _DEZUVUuid_t& meterId1, const _DEZUVUuid_t& meterId2, const _DEZUVUuid_t& unitId);
  bool replaceMeter(const _DEZUVUuid_t& meterId, int toPos, const _DEZUVUuid_t& unitId);
  bool setMeterShowded(const _DEZUVUuid_t& meterId, bool showed, const _DEZUVUuid_t& unitId);
  // Another kind than 1, 2, 4, 16 changes nothing and answers NO.
  bool setMeterStatValueShowed(const _DEZUVUuid_t& meterId, int statKind, bool showed, const _DEZUVUuid_t& unitId);
  bool setMeterTitleShowed(const _DEZUVUuid_t& meterId, bool showed, const _DEZUVUuid_t& unitId);
  bool setMeterUnitShowed(const _DEZUVUuid_t& meterId, bool showed, const _DEZUVUuid_t& unitId);
  bool setMeterPosInfo(const _DEZUVUuid_t& meterId, const DOZERUZMeterPosInfo* posInfo, const _DEZUVUuid_t& unitId);
  bool setMeterGraphicType(const _DEZUVUuid_t& meterId, int graphicType, const _DEZUVUuid_t& unitId);
  bool setMeterBaseInfo(const _DEZUVUuid_t& meterId, const DOZERUZMeterBaseInfo* baseInfo,
                        const _DEZUVUuid_t& unitId);
  bool meterMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                           const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId);

  // Live monitoring of one unit on the vehicle selected now: NO while one
  // runs; updates reach the delegate on the main thread until a successful end.
  bool beginMonitorUnit(const _DEZUVUuid_t& unitId, DEZUVDataUpdateDelegate* delegate);
  bool endMonitorUnit();
  // The logic swapped its account (a login, a logout): the watch went with
  // the old account, so the open monitoring is forgotten (its id advanced,
  // late updates dropped) and the next begin is heard by the new account.
  void monitorAccountSwapped();
  // The boards answer again after a time in which they refused every call
  // (a board's picture going up, the logic reopening its managers): `then`
  // runs on the main thread each time, for as long as `owner` lives. A screen
  // refused a read or a watch tries again from here.
  void observeUnitsReadable(std::weak_ptr<void> owner, std::function<void()> then);
  // Whether the boards answer calls now: false while they refuse every one
  // (a picture going up, the account's boards not open), which the news
  // above ends.
  bool unitsAnswer();
  void procUnitsReadable(const _DEZUVDataUpdateDelegateRet_t& ret);
  // Delivery: boxing on the logic's thread, the id test on the main thread.
  void OnMonitorUnitUpdated(const _DEZUVDataUpdateDelegateRet_t& ret);
  void procMonitorUnitUpdated(const _DEZUVDataUpdateDelegateRet_t& ret);

  // ----- Meter statistics (DOZERUZMgrStat.cpp)
  // Statistic kinds: 1 current, 2 minimum, 4 maximum, 16 average.
  bool getUnitMeterStatValue(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId, int statKind,
                             DEZUVMonitorValue* value, const _DEZUVUuid_t& vehicleId);
  // The statistic period's ends; nil when refused (0 gives 1970).
  DEZUVDate getUnitBeginTimeInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& vehicleId);
  DEZUVDate getUnitEndTimeInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& vehicleId);
  bool clearUnitInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& vehicleId);
  // Per tour.
  int getUnitMeterTourCntInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                   const _DEZUVUuid_t& vehicleId);
  bool getUnitMeterTourSampleAtIdx(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId, DEZUVTourSample* tour,
                                   int idx, const _DEZUVUuid_t& vehicleId);
  bool getUnitMeterTourSampleByTourId(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId, DEZUVTourSample* tour,
                                      const _DEZUVUuid_t& tourId, const _DEZUVUuid_t& vehicleId);
  // The given lists are emptied in every case and filled on success.
  bool getUnitMeterTourProportionStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                      const _DEZUVUuid_t& tourId, std::vector<int>* ratios,
                                      const DEZUVPartitionParams& params, const _DEZUVUuid_t& vehicleId);
  bool getUnitMeterTourContinuousStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                      const _DEZUVUuid_t& tourId, DEZUVMonitorValueSamples* samples, int timeSpan,
                                      const _DEZUVUuid_t& vehicleId);
  bool getUnitMeterTourTrackStatGeoShapes(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                          const _DEZUVUuid_t& tourId, DEZUVShapePoints* shapes,
                                          const _DEZUVUuid_t& vehicleId);
  bool getUnitMeterTourTrackStatWeightSections(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                               const _DEZUVUuid_t& tourId,
                                               std::vector<std::shared_ptr<DEZUVGeoWeightSection>>* sections,
                                               const DEZUVPartitionParams& params, const _DEZUVUuid_t& vehicleId);
  bool getUnitMeterTourTrackStatImportPois(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                           const _DEZUVUuid_t& tourId,
                                           std::vector<std::shared_ptr<DEZUVGeoImportantPoi>>* pois,
                                           const DEZUVPartitionParams& params, const _DEZUVUuid_t& vehicleId);
  // Period statistics computed by the online logic: NO while one of the kind
  // is open (also after its result, until its end).
  bool begintUnitMeterProportionStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                     const DEZUVDate& beginTime, const DEZUVDate& endTime,
                                     const DEZUVPartitionParams& params, const _DEZUVUuid_t& vehicleId,
                                     DEZUVProportionStatDelegate* delegate);
  bool endUnitMeterProportionStat();
  bool beginUnitMeterContinuousStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                    const DEZUVDate& beginTime, const DEZUVDate& endTime, int timeSpan,
                                    const _DEZUVUuid_t& vehicleId, DEZUVContinuousStatDelegate* delegate);
  bool endUnitMeterContinuousStat();
  // Delivery: the boxes are made on the logic's thread (DEZUVStatDelegateRet.h).
  void onUnitMeterProportionStatFinished(DEZUVProportionStatBox ret);
  void onUnitMeterContinuousStatFinished(DEZUVContinuousStatBox ret);
  void procUnitMeterProportionStatFinished(const DEZUVProportionStatBox& ret);
  void procUnitMeterContinuousStatFinished(const DEZUVContinuousStatBox& ret);

  // ----- Deliveries. The on-methods run on the logic's thread and post a
  // copy of the outcome to the main thread; the proc-methods run there and
  // call the delegate while the outcome's id is the slot's.
  void onSearchSkinsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchSkinsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onSearchSkinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchSkinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret);
  void onDownloadSkinFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procDownloadSkinFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onSearchUnitsPicUpdated(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchUnitsPicUpdated(const _DEZUVSearchDelegateRet_t& ret);
  void onDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret);

  // The slots' current request ids (what an outcome must carry to be heard).
  int64_t searchSkinsId() const { return m_searchSkins.requestId(); }
  int64_t downloadSkinId() const { return m_downloadSkin.requestId(); }
  int64_t searchUnitsId() const { return m_searchUnits.requestId(); }
  int64_t downloadUnitId() const { return m_downloadUnit.requestId(); }
  int64_t monitorUnitId() const { return m_monitorUnit.requestId(); }
  int64_t unitMeterProportionStatId() const { return m_unitMeterProportionStat.requestId(); }
  int64_t unitMeterContinuousStatId() const { return m_unitMeterContinuousStat.requestId(); }

 private:
  // The manager the logic's callbacks deliver to: the global manager's, when
  // both still exist.
  static std::shared_ptr<DOZERUZMgr> find();
  // The callback functions of live monitoring and the period statistics,
  // called on the logic's thread with the request id as context.
  static void monitorUnitUpdatedSink(void* context);
  static void unitsReadableSink(void* context);
  static void proportionStatFinishedSink(void* context, int result, int count, const int* ratios);
  static void continuousStatFinishedSink(void* context, int result, int timeSpan,
                                         const tagOLMonitorValueSamples_t* series);

  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchSkins;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_downloadSkin;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchUnits;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_downloadUnit;
  TDEZUVRequestSlot<DEZUVDataUpdateDelegate> m_monitorUnit;
  TDEZUVRequestSlot<DEZUVProportionStatDelegate> m_unitMeterProportionStat;
  TDEZUVRequestSlot<DEZUVContinuousStatDelegate> m_unitMeterContinuousStat;
  std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> m_readableObservers;
};
