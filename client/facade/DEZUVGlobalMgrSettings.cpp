// Per-account settings in the process's user defaults: the dashboard skin in
// use and five switches of the screens. Every key begins with the name of the
// account the logic reports as current at the time of the call, so every
// account keeps its own set. A switch is stored inverted (1 for off), so a
// key never written reads as on.
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "online/core/COLMgrCtrl.h"
#include "platform/foundation/CUserDefaults.h"

namespace {

std::mutex g_defaultsLock;

const char kSkinKey[] = "skinuuid";
const char kWarnVoiceTishi[] = "warnVoiceTishi";
const char kWarnTishiContentSpeak[] = "warnTishiContentSpeak";
const char kDeviceConnectedSucTishiSpeak[] = "deviceConnectedSucTishiSpeak";
const char kShakeChangeSkin[] = "shakeChangeSkin";
const char kScreenLongLight[] = "screenLongLight";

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
  // Without a logic there is no skin to ask about (and asking would make one).
  const std::shared_ptr<DOZERUZMgr> vi = OLPeekCtrl() != nullptr ? viMgr() : nullptr;
  const std::optional<std::vector<uint8_t>> stored = userDefaults()->dataForKey(getCurAccount() + "-" + kSkinKey);
  // Fewer than 16 bytes is no skin id at all.
  if (stored.has_value() && stored->size() >= sizeof(_DEZUVUuid_t)) {
    _DEZUVUuid_t skin;
    std::memcpy(&skin, stored->data(), sizeof(skin));
    if (vi && vi->hasSkin(skin)) return skin;
  }
  // The stored key stays as it is: the skin may come back with a sync.
  DOZERUZSkinIdxInfo first;
  if (vi) vi->getSkinIdxInfo(&first, 0);
  return first.uuid;
}

bool DEZUVGlobalMgr::setCurVISkin(const _DEZUVUuid_t& skin) {
  std::shared_ptr<CUserDefaults> defaults = userDefaults();
  const std::string key = getCurAccount() + "-" + kSkinKey;
  const auto before = defaults->dataForKey(key);
  if (defaults->setData(&skin, sizeof(skin), key) != 0) return false;
  if (defaults->synchronize() != 0) {
    // Not on the disk: the set in memory goes back to what the file holds,
    // so that the skin in use is the one the next start shows.
    if (before) defaults->setData(before->data(), before->size(), key);
    else defaults->removeObjectForKey(key);
    return false;
  }
  clearImage();
  return true;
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
