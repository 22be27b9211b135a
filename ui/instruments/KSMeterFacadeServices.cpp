/*
 * Turns calls on the instrument screens' service interface into calls on whichever facade manager
 * is running at that moment. Most methods take a fresh shared_ptr from vi() or user(), test it and
 * then forward their arguments; the clock, the string table and the vehicle type text come from
 * elsewhere. No manager pointer is kept between calls, so a facade that starts or stops later is
 * noticed by the next call. Screens reach these answers through shared(), which hands out another
 * service object once setShared() has put one in place.
 */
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
#include "ui/shell/StaticTools.h"

namespace {
// The services put in the facade's place; nullptr while the facade's serve.
KSMeterServices* g_shared = nullptr;
}  // namespace

// The object is a function-local static: it is built on the first call, that construction is
// thread-safe, and the reference stays good until the process shuts down.
KSMeterServices& KSMeterServices::facade() {
  static KSMeterFacadeServices services;
  return services;
}

// The choice is made again on each call, but a caller that keeps the reference keeps the old
// choice. A KSMeterRender built with a null argument binds to what this returns at that moment and
// does not follow a later setShared().
KSMeterServices& KSMeterServices::shared() { return g_shared ? *g_shared : facade(); }

// Stores the bare pointer and takes no ownership, so the object must outlive its time here and
// also every renderer that bound to it. Passing nullptr brings the facade's services back. The
// pointer has no lock or atomic around it, so set it on the thread that reads it.
void KSMeterServices::setShared(KSMeterServices* services) { g_shared = services; }

// The returned shared_ptr shares ownership, so a caller that holds it in a local keeps the manager
// alive until its forwarded call has returned. It may be empty, which is why callers test it
// before use.
std::shared_ptr<DOZERUZMgr> KSMeterFacadeServices::vi() {
  return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::viMgr);
}

// With no logic running (or before the user manager is made) there is no
// account, vehicle or status: every answer is the empty one.
std::shared_ptr<DEZUVUserMgr> KSMeterFacadeServices::user() {
  return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::userMgr);
}

// Prefers the main loop's clock and falls back to the system tick count when the calling context
// has no current loop. The division is done in double to keep the fraction: 2500 ticks give 2.5,
// where integer division would give 2. Nothing here lines the two clocks up, so do not subtract a
// time of one from a time of the other.
double KSMeterFacadeServices::now() {
  if (ui::MainLoop* loop = ui::MainLoop::current()) return loop->now();
  return static_cast<double>(SysGetTickCount()) / 1000.0;
}

std::string KSMeterFacadeServices::localString(const std::string& key) { return ui::Strings::shared().text(key); }

// Pictures come from the global manager itself and not from vi(), so this path depends only on the
// global instance being there.
ui::Image KSMeterFacadeServices::skinImage(const std::string& path) {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  return global ? global->getSkinImage(path) : ui::Image();
}

ui::Image KSMeterFacadeServices::skinImage(const std::string& path, double width, double height) {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  return global ? global->getSkinImage(path, width, height) : ui::Image();
}

// The && stops at an empty pointer, so nothing is called on a missing manager. A false answer
// therefore means either a hidden title or no manager, and the caller cannot tell which.
bool KSMeterFacadeServices::isMeterTitleShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->isMeterTitleShowed(meter, unit);
}

bool KSMeterFacadeServices::isMeterUnitShowed(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->isMeterUnitShowed(meter, unit);
}

// A default-made text stands in when there is no manager, so callers must be ready for a title
// without content.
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

// The round dial asks this for each of its three arcs on every redraw, so the lookup runs often
// while a dial is on screen.
bool KSMeterFacadeServices::isMeterStatValueShowed(const _DEZUVUuid_t& meter, int statKind,
                                                   const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->isMeterStatValueShowed(meter, statKind, unit);
}

// Type 0 is the answer without a manager. It matches none of the renderers, whose types run from 1
// to 5, so code that picks a renderer needs a branch for it.
int KSMeterFacadeServices::getMeterGraphicType(const _DEZUVUuid_t& meter, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m ? m->getMeterGraphicType(meter, unit) : 0;
}

// Without a manager info is left exactly as the caller passed it, so read it only after a true
// result. The other methods with an out pointer behave the same way.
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

// The fallback is a null array and not an empty one, so test the result before walking through it.
DEZUVArray<DEZUVMonitorItemValue> KSMeterFacadeServices::getMonitorItemsInEnumByItemId(uint32_t itemId) {
  auto m = vi();
  return m ? m->getMonitorItemsInEnumByItemId(itemId) : nullptr;
}

// Unit comes before meter here, the reverse of most meter calls in this class. Both have the same
// type, so the compiler does not notice a swap.
bool KSMeterFacadeServices::getUnitMeterStatValue(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& meter, int statKind,
                                                  DEZUVMonitorValue* value, const _DEZUVUuid_t& vehicle) {
  auto m = vi();
  return m && m->getUnitMeterStatValue(unit, meter, statKind, value, vehicle);
}

// The braces value-initialize the id, giving the all-zero one. Compare against that before using
// the result as a vehicle.
_DEZUVUuid_t KSMeterFacadeServices::curSelVehicle() {
  auto u = user();
  return u ? u->getCurSelVehicle() : _DEZUVUuid_t{};
}

int KSMeterFacadeServices::vehicleConnectStatus(const _DEZUVUuid_t& vehicle) {
  auto u = user();
  return u ? u->getVehicleConnectStatus(vehicle) : 0;
}

// The manager's getUnit is overloaded on its out parameter: a DOZERUZDashBoard pointer selects the
// board here, while getUnitIdxInfo passes a DOZERUZUnitIdxInfo pointer to the same name. Changing
// the pointer type changes which data is fetched.
bool KSMeterFacadeServices::getUnitDashBoard(const _DEZUVUuid_t& unit, DOZERUZDashBoard* dashBoard) {
  auto m = vi();
  return m && m->getUnit(unit, dashBoard);
}

// Without a manager the write is dropped and not queued, so a false result means the caller has to
// try again itself. The other setters here do the same.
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

// An all-zero id means that nothing was made when no manager is running, so check the id before
// passing it on to calls such as setMeterBaseInfo.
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

// The delegate travels as a bare pointer and this layer takes no ownership of it, so its lifetime
// remains the caller's business.
bool KSMeterFacadeServices::beginMonitorUnit(const _DEZUVUuid_t& unit, DEZUVDataUpdateDelegate* delegate) {
  auto m = vi();
  return m && m->beginMonitorUnit(unit, delegate);
}

// Both arguments are taken by value and moved on, which saves a second copy of the callback and
// its captures. With no manager they are simply destroyed: then is not called and the caller is
// not told, so register again after the facade has started.
void KSMeterFacadeServices::observeBoardsReadable(std::weak_ptr<void> owner, std::function<void()> then) {
  if (auto m = vi()) m->observeUnitsReadable(std::move(owner), std::move(then));
}

// The manager's answer is inverted, and a missing manager counts as not busy. False therefore does
// not prove that boards can be read; it is also the result when there is nothing to read from.
bool KSMeterFacadeServices::boardsBusy() {
  auto m = vi();
  return m && !m->unitsAnswer();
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

// Login state is asked of the global manager directly, so it does not depend on the user manager
// having been made.
bool KSMeterFacadeServices::isLogined() {
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance();
  return global && global->isLogined();
}

int KSMeterFacadeServices::getVehicleCount() {
  auto u = user();
  return u ? u->getVehicleCount() : 0;
}

bool KSMeterFacadeServices::getVehicleAtIdx(DEZUVVehicleInfo* vehicle, int idx) {
  auto u = user();
  return u && u->getVehicle(vehicle, idx);
}

// Goes to a static helper without looking up a manager here, so there is no empty-answer branch.
std::string KSMeterFacadeServices::getVehicleTypeDesc(uint32_t vehicleType) {
  return StaticTools::getVehicleTypeDesc(vehicleType);
}

int KSMeterFacadeServices::getUnitCnt() {
  auto m = vi();
  return m ? m->getUnitCnt() : 0;
}

// This overload passes no vehicle, while getUnitIdxInfoInVehicle passes one, so the same idx can
// stand for different units in the two calls. Pair it with getUnitCnt() and the other with
// getUnitCntInVehicle().
bool KSMeterFacadeServices::getUnitIdxInfoAtIdx(DOZERUZUnitIdxInfo* info, int idx) {
  auto m = vi();
  return m && m->getUnitIdxInfo(info, idx);
}

bool KSMeterFacadeServices::getUnitIdxInfo(const _DEZUVUuid_t& unit, DOZERUZUnitIdxInfo* info) {
  auto m = vi();
  return m && m->getUnit(unit, info);
}

int KSMeterFacadeServices::getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) {
  auto m = vi();
  return m ? m->getUnitCntInVehicle(vehicle) : 0;
}

bool KSMeterFacadeServices::getUnitIdxInfoInVehicle(DOZERUZUnitIdxInfo* info, int idx, const _DEZUVUuid_t& vehicle) {
  auto m = vi();
  return m && m->getUnitIdxInfo(info, idx, vehicle);
}

bool KSMeterFacadeServices::hasUnitInVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) {
  auto m = vi();
  return m && m->hasUnit(unit, vehicle);
}

bool KSMeterFacadeServices::insertUnitToVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle, int atPos) {
  auto m = vi();
  return m && m->insertUnit(unit, vehicle, atPos);
}

// The number of arguments picks the manager's overload: the unit alone here, the unit and a
// vehicle in removeUnitInVehicle. Dropping the vehicle from that call would still compile and ask
// for a different removal.
bool KSMeterFacadeServices::removeUnit(const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->removeUnit(unit);
}

bool KSMeterFacadeServices::removeUnitInVehicle(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) {
  auto m = vi();
  return m && m->removeUnit(unit, vehicle);
}

_DEZUVUuid_t KSMeterFacadeServices::createUnitWithDashBoard(const DOZERUZDashBoard* dashBoard,
                                                            const DEZUVText& title, const DEZUVText& desc,
                                                            uint32_t vehicleType) {
  auto m = vi();
  return m ? m->createUnitWithDashBoard(dashBoard, title, desc, vehicleType) : _DEZUVUuid_t{};
}

bool KSMeterFacadeServices::setUnitTitle(const _DEZUVUuid_t& unit, const DEZUVText& title) {
  auto m = vi();
  return m && m->setUnitTitle(unit, title);
}

bool KSMeterFacadeServices::setUnitDesc(const _DEZUVUuid_t& unit, const DEZUVText& desc) {
  auto m = vi();
  return m && m->setUnitDesc(unit, desc);
}

bool KSMeterFacadeServices::setUnitVehicleType(const _DEZUVUuid_t& unit, uint32_t vehicleType) {
  auto m = vi();
  return m && m->setUnitVehicleType(unit, vehicleType);
}

bool KSMeterFacadeServices::shareUnit(const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->shareUnit(unit);
}

bool KSMeterFacadeServices::unshareUnit(const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->unshareUnit(unit);
}

bool KSMeterFacadeServices::setUnitSamplePic(const _DEZUVUuid_t& unit, const std::string& path) {
  auto m = vi();
  return m && m->setUnitSamplePic(unit, path);
}

int KSMeterFacadeServices::getRawMonitorItemCnt() {
  auto m = vi();
  return m ? m->getRawMonitorItemCnt() : 0;
}

// Looks up by position, with getRawMonitorItemCnt() giving the count, whereas
// getRawMonitorItemByItemId takes the item's id. Both are integers, so a mix-up compiles.
bool KSMeterFacadeServices::getRawMonitorItemByIdx(DEZUVMonitorItem* item, int idx) {
  auto m = vi();
  return m && m->getRawMonitorItemByItemIdx(item, idx);
}

// The manager's parameter is an int, hence the explicit cast; ids up to 2147483647 pass through
// unchanged. A result of 0 can also mean that there was no manager.
int KSMeterFacadeServices::getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(uint32_t itemId) {
  auto m = vi();
  return m ? m->getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(static_cast<int>(itemId)) : 0;
}

bool KSMeterFacadeServices::setMeterBaseInfo(const _DEZUVUuid_t& meter, const DOZERUZMeterBaseInfo* baseInfo,
                                             const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->setMeterBaseInfo(meter, baseInfo, unit);
}

bool KSMeterFacadeServices::setMeterStatValueShowed(const _DEZUVUuid_t& meter, int statKind, bool showed,
                                                    const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->setMeterStatValueShowed(meter, statKind, showed, unit);
}

// The round dial draws its title in the background pass, which is kept as a cached picture, so a
// change here cannot reach that dial before the pass runs again.
bool KSMeterFacadeServices::setMeterTitleShowed(const _DEZUVUuid_t& meter, bool showed, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->setMeterTitleShowed(meter, showed, unit);
}

bool KSMeterFacadeServices::setMeterUnitShowed(const _DEZUVUuid_t& meter, bool showed, const _DEZUVUuid_t& unit) {
  auto m = vi();
  return m && m->setMeterUnitShowed(meter, showed, unit);
}
