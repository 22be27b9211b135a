// The global manager's operations that belong to no single manager: local
// accounts, registration, login and logout, the vehicle-type catalogue, the
// background modes, the skin images and two helpers. Each wraps one flat
// function of the online logic; with no logic made yet they answer as the
// logic does while it reloads (false, 0, empty) instead of making one.
#include <cmath>
#include <cstring>
#include <ctime>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVLocationMgr.h"
#include "client/facade/DEZUVSkinImageCache.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleType.h"
#include "online/accounts/OLUserInfoRecords.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/device/OLVehicleTypeInfo.h"

namespace {

constexpr size_t kNameUnits = 64;
constexpr size_t kPasswordUnits = 32;

bool LogicMade() { return OLPeekCtrl() != nullptr; }

int Count(int (*fn)(int*)) {
  int n = 0;
  if (!LogicMade() || fn(&n) != 0) return 0;
  return n;
}

// A count under a catalogue id.
int CountUnder(int (*fn)(int, int*), unsigned int id) {
  int n = 0;
  if (!LogicMade() || fn(static_cast<int>(id), &n) != 0) return 0;
  return n;
}

bool Flag(int (*fn)(int*)) {
  int on = 0;
  return LogicMade() && fn(&on) == 0 && on != 0;
}

// Fills `type` only when the logic answered with an entry.
template <class Fn>
bool FillType(DEZUVVehicleType& type, Fn&& ask) {
  if (!LogicMade()) return false;
  tagOLVehicleTypeInfo_t record;
  std::memset(&record, 0, sizeof(record));
  if (ask(&record) != 0) return false;
  DEZUVVehicleTypeFromRecord(record, type);
  return true;
}

}  // namespace

int DEZUVGlobalMgr::getLocalAccountCnt() {
  // The logic answers the count itself as well, so its result is no error
  // code here: the out value is what counts (it stays 0 on a failure).
  int n = 0;
  if (!LogicMade()) return 0;
  OLGetLocalAccountCnt(&n);
  return n > 0 ? n : 0;
}

std::string DEZUVGlobalMgr::getLocalAccount(int index) {
  char16_t name[kNameUnits] = {};
  if (!LogicMade() || OLGetLocalAccount(index, name) != 0) return std::string();
  return DEZUVTextFromRecord(name).value_or(std::string());
}

bool DEZUVGlobalMgr::registerAccount(const std::string& account, const std::string& password,
                                     const DEZUVUserSecondaryInfo* userInfo) {
  if (!LogicMade()) return false;
  char16_t name[kNameUnits] = {};
  char16_t pw[kPasswordUnits] = {};
  DEZUVTextToRecord(account, name);
  DEZUVTextToRecord(password, pw);
  tagOLUserSecondaryInfo_t info;
  DEZUVUserSecondaryInfoToRecord(userInfo, info);
  const bool accepted = OLRegisterAccount(name, pw, &info) == 0;
  // The password does not outlive the call in this frame.
  SysMemSet(pw, 0, sizeof(pw));
  return accepted;
}

bool DEZUVGlobalMgr::loginAccount(const std::string& account, const std::string& password) {
  if (!LogicMade()) return false;
  char16_t name[kNameUnits] = {};
  char16_t pw[kPasswordUnits] = {};
  DEZUVTextToRecord(account, name);
  DEZUVTextToRecord(password, pw);
  const bool accepted = OLLoginAccount(name, pw) == 0;
  SysMemSet(pw, 0, sizeof(pw));
  return accepted;
}

bool DEZUVGlobalMgr::logoutAccount() { return LogicMade() && OLLogoutAccount() == 0; }

bool DEZUVGlobalMgr::isLogined() { return Flag(&OLIsLogined); }

bool DEZUVGlobalMgr::isOnlineLogined() { return Flag(&OLIsOnlineLogined); }

std::string DEZUVGlobalMgr::getCurAccount() {
  char16_t name[kNameUnits] = {};
  if (!LogicMade() || OLGetCurAccount(name) != 0) return std::string();
  return DEZUVTextFromRecord(name).value_or(std::string());
}

int DEZUVGlobalMgr::getVehicleTypeBrandCnt() { return Count(&OLGetVehicleTypeBrandCnt); }

bool DEZUVGlobalMgr::getVehicleTypeBrandAtIdx(DEZUVVehicleType& type, int index) {
  return FillType(type, [&](tagOLVehicleTypeInfo_t* r) { return OLGetVehicleTypeBrandAtIdx(index, r); });
}

bool DEZUVGlobalMgr::getVehicleTypeBrandById(DEZUVVehicleType& type, unsigned int brandId) {
  return FillType(type,
                  [&](tagOLVehicleTypeInfo_t* r) { return OLGetVehicleTypeBrandById(static_cast<int>(brandId), r); });
}

int DEZUVGlobalMgr::getVehicleTypeGroupCntByBrandId(unsigned int brandId) {
  return CountUnder(&OLGetVehicleTypeGroupCntByBrandId, brandId);
}

bool DEZUVGlobalMgr::getVehicleTypeGroupByBrandId(DEZUVVehicleType& type, unsigned int brandId, int groupIdx) {
  return FillType(type, [&](tagOLVehicleTypeInfo_t* r) {
    return OLGetVehicleTypeGroupAtIdx(static_cast<int>(brandId), groupIdx, r);
  });
}

bool DEZUVGlobalMgr::getVehicleTypeGroupById(DEZUVVehicleType& type, unsigned int groupId) {
  return FillType(type,
                  [&](tagOLVehicleTypeInfo_t* r) { return OLGetVehicleTypeGroupById(static_cast<int>(groupId), r); });
}

int DEZUVGlobalMgr::getVehicleTypeCntByGroupId(unsigned int groupId) {
  return CountUnder(&OLGetVehicleTypeCntByGroupId, groupId);
}

bool DEZUVGlobalMgr::getVehicleTypeByGroupId(DEZUVVehicleType& type, unsigned int groupId, int typeIdx) {
  return FillType(type, [&](tagOLVehicleTypeInfo_t* r) {
    return OLGetVehicleTypeAtIdx(static_cast<int>(groupId), typeIdx, r);
  });
}

bool DEZUVGlobalMgr::getVehicleTypeById(DEZUVVehicleType& type, unsigned int typeId) {
  return FillType(type, [&](tagOLVehicleTypeInfo_t* r) { return OLGetVehicleTypeById(static_cast<int>(typeId), r); });
}

void DEZUVGlobalMgr::enterBGRun() {
  if (LogicMade()) OLEnterBGRun();
  clearImage();
}

void DEZUVGlobalMgr::enterBGPause() {
  if (LogicMade()) OLEnterBGPause();
  if (m_locMgr) m_locMgr->pause();
}

void DEZUVGlobalMgr::enterFGRun() {
  if (LogicMade()) OLEnterFGRun();
  if (m_locMgr) m_locMgr->resume();
}

bool DEZUVGlobalMgr::isBackground() { return Flag(&OLIsBackground); }

void DEZUVGlobalMgr::setVehicleIdle() {
  if (m_locMgr) m_locMgr->end();
}

ui::Image DEZUVGlobalMgr::getSkinImage(const std::string& path) {
  std::shared_ptr<DEZUVSkinImageCache> cache = skinImageCache();
  return cache ? cache->getImage(path) : ui::Image();
}

ui::Image DEZUVGlobalMgr::getSkinImage(const std::string& path, double width, double height) {
  std::shared_ptr<DEZUVSkinImageCache> cache = skinImageCache();
  return cache ? cache->getImage(path, width, height) : ui::Image();
}

void DEZUVGlobalMgr::clearImage() {
  if (std::shared_ptr<DEZUVSkinImageCache> cache = skinImageCache()) cache->clear();
}

void DEZUVGlobalMgr::memoryWarning() {
  if (std::shared_ptr<DEZUVSkinImageCache> cache = skinImageCache()) cache->clearMemory();
}

void DEZUVGlobalMgr::clearImageCache() { memoryWarning(); }

double DEZUVGlobalMgr::formatStatBeginDate(double date) {
  if (!std::isfinite(date)) return date;
  const time_t t = static_cast<time_t>(std::floor(date));
  struct tm day = {};
  if (localtime_r(&t, &day) == nullptr) return date;
  // Local midnight of that calendar day, whatever the daylight-saving state.
  day.tm_hour = 0;
  day.tm_min = 0;
  day.tm_sec = 0;
  day.tm_isdst = -1;
  return static_cast<double>(mktime(&day));
}

double DEZUVGlobalMgr::formatStatEndDate(double date) {
  // A fixed length, also on days when the clock changes.
  return formatStatBeginDate(date) + 86400 - 1;
}

void DEZUVGlobalMgr::gpsTransform(_DEZUVShapePoint_t* point) {
  if (point != nullptr) SysGpsTransform(&point->x, &point->y);
}
