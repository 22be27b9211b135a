// Per-account settings in the process's user defaults: the dashboard skin in
// use and five switches of the screens. Every key begins with the name of the
// account the logic reports as current at the time of the call, so every
// account keeps its own set. A switch is stored inverted (1 for off), so a
// key never written reads as on.
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "online/core/COLMgrCtrl.h"
#include "online/dashboards/OLVISkinApi.h"
#include "platform/foundation/CUserDefaults.h"

namespace {

std::mutex g_defaultsLock;

const char kSkinKey[] = "skinuuid";
const char kWarnVoiceTishi[] = "warnVoiceTishi";
const char kWarnTishiContentSpeak[] = "warnTishiContentSpeak";
const char kDeviceConnectedSucTishiSpeak[] = "deviceConnectedSucTishiSpeak";
const char kShakeChangeSkin[] = "shakeChangeSkin";
const char kScreenLongLight[] = "screenLongLight";

// True when the account's skin list has that skin and its full record reads.
bool SkinLoads(const _DEZUVUuid_t& skin) {
  if (OLPeekCtrl() == nullptr) return false;
  auto info = std::make_unique<tagOLVISkinInfo_t>();
  const _taguuid_t id = DEZUVUuidToRecord(skin);
  return OLVISkinGetSkinInfo(&id, info.get()) == 0;
}

}  // namespace

std::shared_ptr<CUserDefaults> DEZUVGlobalMgr::userDefaults() {
  std::lock_guard<std::mutex> lock(g_defaultsLock);
  std::shared_ptr<CUserDefaults> defaults = CUserDefaults::standard();
  const std::string work = workPath();
  if (defaults->path().empty() && !work.empty()) {
    defaults = std::make_shared<CUserDefaults>((std::filesystem::path(work) / CUserDefaults::kFileName).string());
    CUserDefaults::setStandard(defaults);
  }
  return defaults;
}

bool DEZUVGlobalMgr::readSwitch(const char* name) {
  return userDefaults()->integerForKey(getCurAccount() + "-" + name) == 0;
}

void DEZUVGlobalMgr::writeSwitch(const char* name, bool on) {
  std::shared_ptr<CUserDefaults> defaults = userDefaults();
  defaults->setInteger(on ? 0 : 1, getCurAccount() + "-" + name);
  defaults->synchronize();
}

_DEZUVUuid_t DEZUVGlobalMgr::getCurVISkin() {
  const std::optional<std::vector<uint8_t>> stored = userDefaults()->dataForKey(getCurAccount() + "-" + kSkinKey);
  // Fewer than 16 bytes is no skin id at all.
  if (stored.has_value() && stored->size() >= sizeof(_DEZUVUuid_t)) {
    _DEZUVUuid_t skin;
    std::memcpy(&skin, stored->data(), sizeof(skin));
    if (SkinLoads(skin)) return skin;
  }
  // The stored key stays as it is: the skin may come back with a sync.
  _DEZUVUuid_t first{};
  if (OLPeekCtrl() != nullptr) {
    auto idx = std::make_unique<tagOLVISkinIdxInfo_t>();
    if (OLVISkinGetSkinIdxInfoAtIdx(0, idx.get()) == 0) std::memcpy(&first, &idx->uuid, sizeof(first));
  }
  return first;
}

void DEZUVGlobalMgr::setCurVISkin(const _DEZUVUuid_t& skin) {
  std::shared_ptr<CUserDefaults> defaults = userDefaults();
  defaults->setData(&skin, sizeof(skin), getCurAccount() + "-" + kSkinKey);
  defaults->synchronize();
  clearImage();
}

bool DEZUVGlobalMgr::isWarnVoiceTishi() { return readSwitch(kWarnVoiceTishi); }
void DEZUVGlobalMgr::setWarnVoiceTishi(bool on) { writeSwitch(kWarnVoiceTishi, on); }
bool DEZUVGlobalMgr::isWarnTishiContentSpeak() { return readSwitch(kWarnTishiContentSpeak); }
void DEZUVGlobalMgr::setWarnTishiContentSpeak(bool on) { writeSwitch(kWarnTishiContentSpeak, on); }
bool DEZUVGlobalMgr::isDeviceConnectedSucTishiSpeak() { return readSwitch(kDeviceConnectedSucTishiSpeak); }
void DEZUVGlobalMgr::setDeviceConnectedSucTishiSpeak(bool on) { writeSwitch(kDeviceConnectedSucTishiSpeak, on); }
bool DEZUVGlobalMgr::isShakeChangeSkin() { return readSwitch(kShakeChangeSkin); }
void DEZUVGlobalMgr::setShakeChangeSkin(bool on) { writeSwitch(kShakeChangeSkin, on); }
bool DEZUVGlobalMgr::isScreenLongLight() { return readSwitch(kScreenLongLight); }
void DEZUVGlobalMgr::setScreenLongLight(bool on) { writeSwitch(kScreenLongLight, on); }
