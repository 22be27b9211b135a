/*
 * Puts a simulated car and its adapter on the simulated radio, and sets up the user's side to
 * match. The constructor gives the car a drive and a trouble code, then adds a peripheral whose
 * bytes pass through CAdapterLink to and from m_stream. Later changes and the speed reading reach
 * the car or adapter under the stream's lock. BindCurrentVehicle writes the radio's name and
 * address into the selected vehicle, whose id can then be given to MakeSpeedWarning.
 */
#include "tools/demo/CDemoCar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "tools/adapter_sim/SimSettings.h"

namespace {

// The simulated adapter behind the radio's peripheral.
class CAdapterLink : public IBTSimByteStream {
 public:
  // Keeps a plain pointer without owning it, so the stream must outlive the peripheral that holds
  // this link.
  explicit CAdapterLink(adapter_sim::CSimAdapterStream* s) : m_s(s) {}
  void Write(const uint8_t* d, int32_t n) override { m_s->Write(d, n); }
  int32_t Read(uint8_t* buf, int32_t cap) override { return m_s->Pull(buf, cap); }
  int32_t MsUntilNext() override { return m_s->MsUntilNext(); }

 private:
  adapter_sim::CSimAdapterStream* m_s;
};

}  // namespace

CDemoCar::CDemoCar(int cruiseMs) {
  adapter_sim::tagSimSettings_t st;
  adapter_sim::SimSettingsDefault(&st);
  st.chunkSize = 20;
  m_stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
  // Idle, speed up to kCruiseKmh, hold it for cruiseMs, brake to 0, then stand. A negative
  // cruiseMs counts as 0.
  const adapter_sim::tagSimDriveSegment_t drive[] = {
      {adapter_sim::SIM_PHASE_IDLE, kIdleMs, 0},
      {adapter_sim::SIM_PHASE_ACCELERATE, kAccelerateMs, kCruiseKmh},
      {adapter_sim::SIM_PHASE_CRUISE, std::max(0, cruiseMs), kCruiseKmh},
      {adapter_sim::SIM_PHASE_BRAKE, kBrakeMs, 0},
      {adapter_sim::SIM_PHASE_STOP, 600000, 0},
  };
  {
    std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
    m_stream->Car().SetProfile(drive, static_cast<int32_t>(sizeof(drive) / sizeof(drive[0])));
    // 0x0133 is P0133 in the layout of CAppOptions::ParseTroubleCode.
    m_stream->Car().SetCodes(3, {0x0133});
  }
  tagBTSimPeripheralConfig_t radio = BTSimDefaultConfig();
  std::memset(radio.name, 0, sizeof(radio.name));
  // Copying at most size - 1 bytes into the zeroed array keeps the terminator. BindCurrentVehicle
  // stores the same name, so the two must be changed together.
  std::strncpy(radio.name, "YARX", sizeof(radio.name) - 1);
  m_stream->SystemId(radio.addrValue);
  radio.addrValueLen = 8;
  radio.notifyChunk = 20;
  CBTSimWorld::Instance().Add(std::make_shared<CBTSimPeripheral>(radio, std::make_shared<CAdapterLink>(m_stream.get())));
  // Only the first six of the eight address bytes go into the text, as upper-case hex pairs: 17
  // characters and the terminator. BindCurrentVehicle hands this text on as btAddr.
  char address[32];
  std::snprintf(address, sizeof(address), "%02X-%02X-%02X-%02X-%02X-%02X", radio.addrValue[0], radio.addrValue[1],
                radio.addrValue[2], radio.addrValue[3], radio.addrValue[4], radio.addrValue[5]);
  m_address = address;
}

void CDemoCar::SetStoredCodes(const std::vector<uint16_t>& codes) {
  std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
  m_stream->Car().SetCodes(3, codes);
}

void CDemoCar::SetTransmissionFirst(bool first) {
  std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
  m_stream->Adapter().SetSecondEcuFirst(first ? 1 : 0);
}

void CDemoCar::SetUnansweredPid(int32_t pid) {
  std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
  m_stream->Adapter().SetUnansweredPid(pid);
}

// The order matters: the peripherals are taken out of the world first, then queued work is waited
// for, and only after this body is the m_stream member destroyed, which the link still points to.
CDemoCar::~CDemoCar() {
  CBTSimWorld::Instance().Clear();
  CBTDispatchQueue::WaitAllIdle();
}

double CDemoCar::SpeedKmh() {
  std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
  return m_stream->Car().State().speedKmh;
}

void CDemoCar::DropLink() {
  // Goes through every peripheral in the shared world, not just the one this object added.
  for (const auto& p : CBTSimWorld::Instance().Peripherals()) p->DropLink();
}

// Adds a vehicle when the user has none, and returns the zero id when a step fails.
_DEZUVUuid_t CDemoCar::BindCurrentVehicle(DEZUVUserMgr& user) {
  if (user.getVehicleCount() == 0) {
    DEZUVVehicleInfo added;
    if (!user.addVehicle(&added)) return {};
  }
  _DEZUVUuid_t vehicle = user.getCurSelVehicle();
  // With nothing selected, the first vehicle is selected instead. If that fails, the id stays zero
  // and the check before modifyVehicle catches it.
  if (DEZUVUuidIsZero(vehicle)) {
    DEZUVVehicleInfo first;
    if (user.getVehicle(&first, 0) && user.selCurVehicle(first.uuid)) vehicle = first.uuid;
  }
  DEZUVVehicleDeviceInfo device;
  device.btName = "YARX";
  device.btAddr = m_address;
  if (DEZUVUuidIsZero(vehicle) || !user.modifyVehicle(vehicle, &device)) return {};
  return vehicle;
}

// Builds one rule with one condition on kSpeedItem. For kmh 120 the condition's value is 120 and
// the text reads "Above 120 km/h: mind the limit".
_DEZUVUuid_t CDemoCar::MakeSpeedWarning(DEZUVWarnMgr& warn, const _DEZUVUuid_t& vehicle, int kmh, std::string* title) {
  DEZUVWarnDashBoard board;
  board.checkSecond = 1;
  board.warnSecondSpan = 600;
  auto leaf = std::make_shared<DEZUVWarnLeafCond>();
  leaf->unitId = kSpeedItem;
  leaf->rel = 1;
  leaf->satisfyValue.nValue = kmh;
  leaf->setCanSet(true);
  auto rule = std::make_shared<DEZUVWarnAction>();
  rule->tixingKind = 17;
  rule->tixingContent = "Above " + std::to_string(kmh) + " km/h: mind the limit";
  rule->cond = std::make_shared<DEZUVWarnCond>();
  rule->cond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnLeafCond>>>();
  rule->cond->leafConds->push_back(leaf);
  board.actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
  board.actions->push_back(rule);
  const _DEZUVUuid_t unit =
      warn.createUnitWithDashBoard(&board, std::string("Run speed watch"), std::string("made by the run"), 0);
  // The title is filled in before the unit is checked, so the caller gets one even when the zero
  // id comes back.
  if (title != nullptr) {
    DEZUVMonitorItem item;
    warn.getRawMonitorItemByItemId(&item, kSpeedItem);
    *title = item.title && !item.title->empty() ? *item.title : "item " + std::to_string(kSpeedItem);
  }
  // A zero id from the creation skips the insertion; a failed insertion also returns the zero id.
  if (DEZUVUuidIsZero(unit) || !warn.insertUnit(unit, vehicle, 0)) return {};
  return unit;
}
