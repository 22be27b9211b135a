#include "ui/instruments/KSMeterFacadeServices.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Strings.h"
#include "systemlib/system/systemapi.h"

KSMeterServices& KSMeterServices::facade() {
  static KSMeterFacadeServices services;
  return services;
}

std::shared_ptr<DOZERUZMgr> KSMeterFacadeServices::vi() {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  return global ? global->viMgr() : nullptr;
}

double KSMeterFacadeServices::now() {
  if (ui::MainLoop* loop = ui::MainLoop::current()) return loop->now();
  return static_cast<double>(SysGetTickCount()) / 1000.0;
}

std::string KSMeterFacadeServices::localString(const std::string& key) { return ui::Strings::shared().text(key); }

ui::Image KSMeterFacadeServices::skinImage(const std::string& path) {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  return global ? global->getSkinImage(path) : ui::Image();
}

ui::Image KSMeterFacadeServices::skinImage(const std::string& path, double width, double height) {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  return global ? global->getSkinImage(path, width, height) : ui::Image();
}

bool KSMeterFacadeServices::isMeterTitleShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->isMeterTitleShowed(meter, unit);
}

bool KSMeterFacadeServices::isMeterUnitShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->isMeterUnitShowed(meter, unit);
}

DEZUVText KSMeterFacadeServices::getMeterShowTitle(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m ? m->getMeterShowTitle(meter, unit) : DEZUVText();
}

DEZUVText KSMeterFacadeServices::getMeterShowUnit(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m ? m->getMeterShowUnit(meter, unit) : DEZUVText();
}

bool KSMeterFacadeServices::isMeterSupportStatValue(const _DEZUVUuid_t& meter, int statKind,
                                                    const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->isMeterSupportStatValue(meter, statKind, unit);
}

bool KSMeterFacadeServices::isMeterStatValueShowed(const _DEZUVUuid_t& meter, int statKind,
                                                   const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->isMeterStatValueShowed(meter, statKind, unit);
}

int KSMeterFacadeServices::getMeterGraphicType(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m ? m->getMeterGraphicType(meter, unit) : 0;
}

bool KSMeterFacadeServices::getMeterInfo(const _DEZUVUuid_t& meter, DOZERUZMeter* info, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->getMeterInfo(meter, info, unit);
}

bool KSMeterFacadeServices::meterMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value,
                                                                DEZUVMonitorItemValue* itemValue,
                                                                const _DEZUVUuid_t& unit, const _DEZUVUuid_t& meter) {
  auto m = vi();
  return m && m->meterMonitorValueToMonitorItemValue(value, itemValue, unit, meter);
}

bool KSMeterFacadeServices::monitorValueToMonitorItemValue(const DEZUVMonitorValue* value,
                                                           DEZUVMonitorItemValue* itemValue, uint32_t itemId,
                                                           const DOZERUZMeterBaseInfo* baseInfo) {
  auto m = vi();
  return m && m->monitorValueToMonitorItemValue(value, itemValue, itemId, baseInfo);
}

bool KSMeterFacadeServices::getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) {
  auto m = vi();
  return m && m->getRawMonitorItemByItemId(item, itemId);
}

bool KSMeterFacadeServices::getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId) {
  auto m = vi();
  return m && m->getNumberMonitorItemMinValue(value, itemId);
}

bool KSMeterFacadeServices::getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId) {
  auto m = vi();
  return m && m->getNumberMonitorItemMaxValue(value, itemId);
}

DEZUVArray<DEZUVMonitorItemValue> KSMeterFacadeServices::getMonitorItemsInEnumByItemId(uint32_t itemId) {
  auto m = vi();
  return m ? m->getMonitorItemsInEnumByItemId(itemId) : nullptr;
}

bool KSMeterFacadeServices::getUnitMeterStatValue(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& meter, int statKind,
                                                  DEZUVMonitorValue* value, const _DEZUVUuid_t& vehicle) {
  auto m = vi();
  return m && m->getUnitMeterStatValue(unit, meter, statKind, value, vehicle);
}

_DEZUVUuid_t KSMeterFacadeServices::curSelVehicle() {
  // With no logic running (or before the user manager is made) there is no
  // selected vehicle: the zero id.
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  std::shared_ptr<DEZUVUserMgr> user = global ? global->userMgr() : nullptr;
  return user ? user->getCurSelVehicle() : _DEZUVUuid_t{};
}

int KSMeterFacadeServices::vehicleConnectStatus(const _DEZUVUuid_t& vehicle) {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  std::shared_ptr<DEZUVUserMgr> user = global ? global->userMgr() : nullptr;
  return user ? user->getVehicleConnectStatus(vehicle) : 0;
}

bool KSMeterFacadeServices::getUnitDashBoard(const _DEZUVUuid_t& unit, DOZERUZDashBoard* dashBoard) {
  auto m = vi();
  return m && m->getUnit(unit, dashBoard);
}

bool KSMeterFacadeServices::setUnitDashBoard(const _DEZUVUuid_t& unit, const DOZERUZDashBoard* dashBoard) {
  auto m = vi();
  return m && m->setUnit(unit, dashBoard);
}

int KSMeterFacadeServices::getMeterCntInUnit(const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m ? m->getMeterCntInUnit(unit) : 0;
}

bool KSMeterFacadeServices::getMeterInfoAtMeterIdx(DOZERUZMeter* meter, int meterIdx, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->getMeterInfoAtMeterIdx(meter, meterIdx, unit);
}

bool KSMeterFacadeServices::getMeterPosInfo(const _DEZUVUuid_t& meter, DOZERUZMeterPosInfo* posInfo,
                                            const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->getMeterPosInfo(meter, posInfo, unit);
}

bool KSMeterFacadeServices::setMeterPosInfo(const _DEZUVUuid_t& meter, const DOZERUZMeterPosInfo* posInfo,
                                            const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->setMeterPosInfo(meter, posInfo, unit);
}

bool KSMeterFacadeServices::setMeterGraphicType(const _DEZUVUuid_t& meter, int graphicType,
                                                const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->setMeterGraphicType(meter, graphicType, unit);
}

bool KSMeterFacadeServices::isSupportGraphicType(int graphicType, uint32_t itemId) {
  auto m = vi();
  return m && m->isSupportGraphicType(graphicType, itemId);
}

_DEZUVUuid_t KSMeterFacadeServices::createMeterWithPosInfo(const DOZERUZMeterPosInfo* posInfo, uint32_t itemId,
                                                           int graphicType, bool showed, int atPos,
                                                           const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m ? m->createMeterWithPosInfo(posInfo, itemId, graphicType, showed, atPos, unit) : _DEZUVUuid_t{};
}

bool KSMeterFacadeServices::removeMeter(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->removeMeter(meter, unit);
}

bool KSMeterFacadeServices::exchangeMeter(const _DEZUVUuid_t& meter1, const _DEZUVUuid_t& meter2,
                                          const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->exchangeMeter(meter1, meter2, unit);
}

bool KSMeterFacadeServices::beginMonitorUnit(const _DEZUVUuid_t& unit, DEZUVDataUpdateDelegate* delegate) {
  auto m = vi();
  return m && m->beginMonitorUnit(unit, delegate);
}

bool KSMeterFacadeServices::endMonitorUnit() {
  auto m = vi();
  return m && m->endMonitorUnit();
}

_DEZUVUuid_t KSMeterFacadeServices::curVISkin() {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  return global ? global->getCurVISkin() : _DEZUVUuid_t{};
}

bool KSMeterFacadeServices::getSkin(const _DEZUVUuid_t& skin, DOZERUZSkinInfo* info) {
  auto m = vi();
  return m && m->getSkin(skin, info);
}
