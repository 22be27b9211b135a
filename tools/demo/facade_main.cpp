// kestrovane-demo: the system's main job as the phone's screens drive it,
// through the facade (DEZUVGlobalMgr and its managers) on the main loop of
// this process, as a listener of every global event; each step is printed:
//   1. the facade starts the online logic on a fresh work folder with the
//      application's pack; the built-in default account "TessavroneDef" is
//      open (with --cloud: a new account is registered on the loopback
//      service and comes online, logs out and logs in again); its vehicle is
//      bound to a simulated adapter and car on the Bluetooth LE stand-in's
//      radio and connected;
//   2. a warning unit made through the warning manager (the speed above a
//      bound the car passes) is attached to the vehicle; a meter board of the
//      vehicle is watched and its live values printed once a second while the
//      car drives; the warning fires (global event 11);
//   3. the car stops and the engine goes off: the tour ends and the drive
//      record manager lists it with its track (the car's route played
//      through the location service) and both its ends named by the map's
//      address lookup (with --cloud: from the service, which
//      received it); the vehicle connects again and a mode check of its
//      trouble codes runs and leaves a report, which the diagnosis manager's
//      report search finds; with --cloud the board store is searched (a page,
//      its pictures, then the rest);
//   4. the facade stops the logic and is released; no thread of it is left,
//      and the loopback service has stopped by itself.
//
// The core's own log lines go to "log.txt" in the work folder, whose path the
// run prints (kept when the folder is removed); the console shows the steps.
//
// Usage: kestrovane-demo [work-folder] [--pack FILE] [--seconds N] [--keep] [--cloud]
// Without a work folder a fresh one is made under /tmp and removed at the end
// (unless --keep). The pack defaults to share/logic_pack.db next to bin/; the
// loopback service is bin/cloud-sim next to this program, on 127.0.0.1 only.
// Exit code 0 when every step held.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/cloud/OBDAPIClient.h"
#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/SystemClock.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/SimSettings.h"
#include "tools/demo/CCloudSimProcess.h"
#include "platform/map/CMapReverseGeocoder.h"
#include "systemlib/system/sys_console.h"
#include "tools/demo/CDemoCar.h"
#include "tools/demo/CDemoRoute.h"
#include "tools/demo/CRunArgs.h"
#include "tools/demo/CRunListener.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSpeedItem = CDemoCar::kSpeedItem;
constexpr uint32_t kRpmItem = CDemoCar::kRpmItem;
constexpr uint32_t kStoredCodesItem = 3;  // mode check item: the stored trouble codes
constexpr int kWarnAboveKmh = 40;         // the car cruises at 70


void Usage(FILE* out) {
  fprintf(out, "usage: kestrovane-demo [work-folder] [--pack FILE] [--seconds N] [--keep] [--cloud]\n");
}

// Counts the monitored board's updates (main loop).
struct CBoardUpdates : DEZUVDataUpdateDelegate {
  void onUpdated() override { ++count; }
  int count = 0;
};

struct CSearchLog : DEZUVSearchDelegate {
  void onFinished(int result) override { results.push_back(result); }
  void onPicUpdate(int index, bool whole) override {
    ++pictures;
    wholeFinished = wholeFinished || whole;
    (void)index;
  }
  std::vector<int> results;
  int pictures = 0;
  bool wholeFinished = false;
};

struct CCheckLog : DEZUVDiagDelegate {
  void onFinished(int result, const _DEZUVUuid_t& reportID) override {
    results.push_back(result);
    report = reportID;
  }
  void onModeDiagStepd(const DEZUVText& text, int percent) override {
    printf("  [check] %3d%%%s%s\n", percent, text && !text->empty() ? " " : "", text.value_or("").c_str());
  }
  std::vector<int> results;
  _DEZUVUuid_t report{};
};

class CRun {
 public:
  CRun(ui::MainLoop& loop, std::string work, std::string pack, int seconds, bool cloud, fs::path bin)
      : m_loop(loop), m_work(std::move(work)), m_pack(std::move(pack)), m_seconds(seconds), m_cloud(cloud),
        m_bin(std::move(bin)) {}

  int Main();

 private:
  // Turns the main loop (as the screens' thread would) until done() holds or
  // `seconds` of real time have passed.
  bool PumpUntil(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      m_loop.pump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void PumpFor(double seconds) {
    PumpUntil([] { return false; }, seconds);
  }
  double CarSpeed() { return m_car->SpeedKmh(); }

  bool StartCloud();
  bool Start();
  bool Accounts();
  bool WaitAccountSwap(const _DEZUVUuid_t& gone, const _DEZUVUuid_t* back, _DEZUVUuid_t* marker);
  bool VehicleOnTheRadio();
  bool Connect();
  bool WarningUnit();
  bool WatchBoard();
  bool EndDrive();
  bool ListTour();
  bool ModeCheck();
  bool SearchStore();
  bool Stop();

  ui::MainLoop& m_loop;
  std::string m_work;
  std::string m_pack;
  int m_seconds;
  bool m_cloud;
  fs::path m_bin;
  int m_runStart = 0;
  std::string m_account;
  std::shared_ptr<DEZUVGlobalMgr> m_global;
  std::shared_ptr<CRunListener> m_listener = std::make_shared<CRunListener>();
  CDemoRoute m_route;  // the location service's source from before the start
  std::unique_ptr<CDemoCar> m_car;
  CCloudSimProcess m_sim;
  _DEZUVUuid_t m_vehicle{};
  _DEZUVUuid_t m_warnUnit{};
  int m_maxSpeed = 0, m_maxRpm = 0, m_matched = 0;
  bool m_warned = false, m_tourListed = false, m_reportFound = false, m_storeSearched = false;
  bool m_accountsOk = true, m_clean = false, m_tracked = false;
};

// What the map's address lookup answers for a tour position (1/100000
// degree).
CMapReverseGeoCodeResult LookUp(const _DEZUVShapePoint_t& p) {
  return CMapReverseGeocoder::lookUp({p.y / 100000.0, p.x / 100000.0});
}

bool Named(const _DEZUVShapePoint_t& p) { return (p.x != 0 || p.y != 0) && LookUp(p).error == kMapGeoFound; }

// A tour position and the place the lookup names there.
std::string PlaceOf(const _DEZUVShapePoint_t& p) {
  if (p.x == 0 && p.y == 0) return "(no position)";
  char at[64];
  snprintf(at, sizeof(at), "%.5f, %.5f", p.y / 100000.0, p.x / 100000.0);
  const CMapReverseGeoCodeResult r = LookUp(p);
  return r.error == kMapGeoFound ? "\"" + r.address + "\" (" + at + ")" : std::string(at);
}

bool CRun::StartCloud() {
  if (!m_sim.Start((m_bin / "cloud-sim").string())) {
    printf("[cloud] %s\n", m_sim.error().c_str());
    return false;
  }
  OBDAPIClient::SetBaseURLString(m_sim.BaseURL());
  printf("[cloud] the loopback service listens on %s (stops once this run closes its input)\n",
         m_sim.BaseURL().c_str());
  return true;
}

bool CRun::Start() {
  m_global = DEZUVGlobalMgr::getInstance();
  m_global->addListener(m_listener);
  printf("[start] work folder %s\n  pack %s\n", m_work.c_str(), m_pack.c_str());
  const bool started = m_global->globalInitWithWorkPath(m_work, m_pack, 0);
  m_account = m_global->getCurAccount();
  printf("[start] the facade started the logic: %s; account \"%s\" open%s\n", started ? "yes" : "NO",
         m_account.c_str(), m_global->isLogined() ? "" : " (not logged in)");
  return started && m_account == "TessavroneDef";
}

// After a login, registration or logout the logic swaps the account's
// managers: the warning manager of the new account no longer knows `gone`
// (a unit of the account left), knows `back` when given (a unit of the
// account returned to), and takes a new unit once its first synchronisation
// is done; that unit is returned as the new account's marker.
bool CRun::WaitAccountSwap(const _DEZUVUuid_t& gone, const _DEZUVUuid_t* back, _DEZUVUuid_t* marker) {
  auto warn = m_global->warnMgr();
  const DEZUVWarnDashBoard empty;
  return PumpUntil(
      [&] {
        if (warn->hasUnit(gone)) return false;
        if (back != nullptr && !warn->hasUnit(*back)) return false;
        if (marker == nullptr) return true;
        *marker = warn->createUnitWithDashBoard(&empty, std::string("run marker"), DEZUVText{}, 0);
        return !DEZUVUuidIsZero(*marker);
      },
      60);
}

bool CRun::Accounts() {
  if (!m_cloud) return true;
  auto warn = m_global->warnMgr();
  const DEZUVWarnDashBoard empty;
  _DEZUVUuid_t defMarker = warn->createUnitWithDashBoard(&empty, std::string("run marker"), DEZUVText{}, 0);
  const std::string name = "kvrun" + std::to_string(getpid()) + "_" + std::to_string(SysGetTime() % 100000);
  const std::string password = "Run-pw-62";
  DEZUVUserSecondaryInfo info;
  info.nickName = "Kestrovane run";
  const int heard4 = m_listener->count(4);
  bool ok = m_global->registerAccount(name, password, &info);
  ok = ok && PumpUntil([&] { return m_listener->count(4) > heard4 || m_listener->count(3) > 0; }, 60);
  ok = ok && m_listener->lastLoginOnline() == 1;
  _DEZUVUuid_t userMarker{};
  ok = ok && WaitAccountSwap(defMarker, nullptr, &userMarker);
  printf("[account] registered \"%s\" on the service (event 4, online): %s\n", name.c_str(), ok ? "yes" : "NO");
  if (!ok) return false;

  const int heard6 = m_listener->count(6);
  ok = m_global->logoutAccount() && PumpUntil([&] { return m_listener->count(6) > heard6; }, 60);
  ok = ok && WaitAccountSwap(userMarker, nullptr, &defMarker);
  printf("[account] logged out (event 6); back on \"%s\": %s\n", m_global->getCurAccount().c_str(), ok ? "yes" : "NO");
  if (!ok) return false;

  const int heard4b = m_listener->count(4);
  ok = m_global->loginAccount(name, password) &&
       PumpUntil([&] { return m_listener->count(4) > heard4b || m_listener->count(3) > 0; }, 60);
  ok = ok && m_listener->lastLoginOnline() == 1 && WaitAccountSwap(defMarker, &userMarker, nullptr);
  m_account = m_global->getCurAccount();
  printf("[account] logged in again as \"%s\" (event 4, online): %s\n", m_account.c_str(), ok ? "yes" : "NO");
  warn->removeUnit(userMarker);
  m_accountsOk = ok && m_account == name;
  return m_accountsOk;
}

// The car on the radio: a simulated adapter of the maker's family that idles,
// accelerates to 70 km/h, cruises (longer for more seconds of live values),
// brakes and stands, with one stored trouble code.
bool CRun::VehicleOnTheRadio() {
  const int cruiseMs = 8000 + 1000 * std::max(0, m_seconds - 12);
  m_car = std::make_unique<CDemoCar>(cruiseMs);
  printf("[route] the car's route plays through the location service: %d fixes, one a second\n",
         m_route.Play(m_loop, cruiseMs));
  auto user = m_global->userMgr();
  const int before = user->getVehicleCount();
  m_vehicle = m_car->BindCurrentVehicle(*user);
  if (before == 0 && user->getVehicleCount() > 0) printf("[vehicle] added a vehicle to the new account\n");
  const bool bound = !DEZUVUuidIsZero(m_vehicle);
  if (!bound && user->getVehicleCount() == 0) {
    printf("[vehicle] the account has no vehicle and none could be added\n");
    return false;
  }
  printf("[vehicle] %d vehicle(s); current %s, adapter \"YARX\" at %s%s\n", user->getVehicleCount(),
         RunIdText(m_vehicle).c_str(), m_car->Address().c_str(), bound ? "" : " (refused)");
  return bound;
}

bool CRun::Connect() {
  auto user = m_global->userMgr();
  const bool ok = user->connectVehicle() &&
                  PumpUntil([&] { return user->getVehicleConnectStatus(m_vehicle) == 3; }, 60);
  printf("[vehicle] connected: %s\n", ok ? "yes" : "NO");
  return ok;
}

// A rule the car's drive meets: the speed above the bound, reminded with
// the second reminder sound; attached first in the vehicle's list.
bool CRun::WarningUnit() {
  std::string title;
  m_warnUnit = CDemoCar::MakeSpeedWarning(*m_global->warnMgr(), m_vehicle, kWarnAboveKmh, &title);
  const bool ok = !DEZUVUuidIsZero(m_warnUnit);
  printf("[warning] unit %s made through the warning manager: %s above %d; attached to the vehicle: %s\n",
         RunIdText(m_warnUnit).c_str(), title.c_str(), kWarnAboveKmh, ok ? "yes" : "NO");
  return ok;
}

bool CRun::WatchBoard() {
  auto vi = m_global->viMgr();
  _DEZUVUuid_t board{};
  DOZERUZUnitIdxInfo info;
  if (vi->getUnitIdxInfo(&info, 0, m_vehicle)) {
    board = info.uuid;
  } else {
    // A vehicle without boards gets one with the speed and the engine's revs.
    DOZERUZDashBoard canvas;
    board = vi->createUnitWithDashBoard(&canvas, std::string("Run board"), DEZUVText{}, 0);
    DOZERUZMeterPosInfo pos;
    vi->createMeterWithPosInfo(&pos, kSpeedItem, 1, true, 0, board);
    vi->createMeterWithPosInfo(&pos, kRpmItem, 1, true, 1, board);
    if (!vi->insertUnit(board, m_vehicle, 0) || !vi->getUnitIdxInfo(&info, 0, m_vehicle)) {
      printf("[board] no board for the vehicle\n");
      return false;
    }
  }
  const int meters = vi->getMeterCntInUnit(board);
  std::vector<DOZERUZMeter> meter(static_cast<size_t>(std::max(0, meters)));
  std::vector<std::string> labels;
  for (int i = 0; i < meters; ++i) {
    vi->getMeterInfoAtMeterIdx(&meter[static_cast<size_t>(i)], i, board);
    DEZUVMonitorItem item;
    vi->getRawMonitorItemByItemId(&item, meter[static_cast<size_t>(i)].unitId);
    std::string label = item.title.value_or("?");
    if (item.unit && !item.unit->empty()) label += " (" + *item.unit + ")";
    labels.push_back(label);
  }
  CBoardUpdates updates;
  printf("[board] %d board(s) on the vehicle; watching \"%s\" with %d meters\n", vi->getUnitCntInVehicle(m_vehicle),
         info.title.value_or("").c_str(), meters);
  if (!vi->beginMonitorUnit(board, &updates)) {
    printf("[board] the watch was refused\n");
    return false;
  }
  printf("  %-4s %-9s", "t", "car km/h");
  for (const std::string& l : labels) printf(" | %s", l.c_str());
  printf("\n");
  const auto t0 = std::chrono::steady_clock::now();
  for (int s = 1; s <= m_seconds; ++s) {
    PumpUntil([&] { return std::chrono::steady_clock::now() >= t0 + std::chrono::seconds(s); }, s + 1);
    const double carSpeed = CarSpeed();
    printf("  %-4s %-9.1f", (std::to_string(s) + "s").c_str(), carSpeed);
    for (int i = 0; i < meters; ++i) {
      const DOZERUZMeter& m = meter[static_cast<size_t>(i)];
      DEZUVMonitorValue value;
      vi->getUnitMeterStatValue(board, m.uuid, 1, &value, m_vehicle);
      DEZUVMonitorItemValue text;
      vi->monitorValueToMonitorItemValue(&value, &text, m.unitId);
      printf(" | %s", text.stringValue.value_or("-").c_str());
      if (m.unitId == kSpeedItem) {
        m_maxSpeed = std::max(m_maxSpeed, value.nValue);
        if (value.nValue > 0 && std::abs(value.nValue - carSpeed) <= 8.0) ++m_matched;
      }
      if (m.unitId == kRpmItem) m_maxRpm = std::max(m_maxRpm, value.nValue);
    }
    printf("\n");
    fflush(stdout);
  }
  vi->endMonitorUnit();
  printf("[board] %d updates in %d s\n", updates.count, m_seconds);

  const auto ours = [&] {
    for (const auto& w : m_listener->warnings()) {
      if (w.unit == m_warnUnit && w.vehicle == m_vehicle) return true;
    }
    return false;
  };
  m_warned = PumpUntil(ours, 20);
  printf("[warning] the unit made through the manager fired (event 11): %s\n", m_warned ? "yes" : "NO");
  return true;
}

bool CRun::EndDrive() {
  PumpUntil([&] { return CarSpeed() <= 0; }, 60);
  printf("[drive] the car stands; engine off, and the adapter with it\n");
  m_car->DropLink();
  const bool ended = PumpUntil([&] { return m_global->userMgr()->getVehicleConnectStatus(m_vehicle) != 3; }, 60);
  printf("[drive] the link is gone and the tour ends: %s\n", ended ? "yes" : "NO");
  return ended;
}

// The drive record manager's tour search: the tour of this run (only one that
// began in it counts, so a reused folder cannot pass on an earlier run). With
// the service it is listed once the logic has uploaded it.
bool CRun::ListTour() {
  auto dr = m_global->driveRecordMgr();
  PumpUntil(
      [&] {
        CSearchLog search;
        if (!dr->beginSearchToursByVehicleId(m_vehicle, static_cast<double>(m_runStart - 60),
                                             static_cast<double>(SysGetTime() + 3600), 20, &search)) {
          return false;
        }
        PumpUntil([&] { return !search.results.empty(); }, 30);
        const int n = dr->getSearchToursCntByVehicleId(m_vehicle);
        for (int i = 0; i < n && !m_tourListed; ++i) {
          std::shared_ptr<DEZUVTourSample> tour = dr->getSearchToursByVehicleId(m_vehicle, i);
          m_tourListed = tour && tour->beginTime && *tour->beginTime >= m_runStart && tour->driveDistance > 0;
        }
        if (m_tourListed) {
          printf("[tour] the drive record manager lists %d tour(s)%s:\n", n, m_cloud ? " from the service" : "");
          for (int i = 0; i < n; ++i) {
            std::shared_ptr<DEZUVTourSample> t = dr->getSearchToursByVehicleId(m_vehicle, i);
            if (!t) continue;
            const bool ours = t->beginTime.value_or(0) >= m_runStart;
            printf("  %s: %.0f s, driving %d s, %d m%s\n", RunIdText(t->tourId).c_str(),
                   t->endTime.value_or(0) - t->beginTime.value_or(0), t->driveTime, t->driveDistance,
                   ours ? " (this run)" : "");
            printf("    from %s to %s\n", PlaceOf(t->beginPos).c_str(), PlaceOf(t->endPos).c_str());
            const bool moved = (t->beginPos.x != 0 || t->beginPos.y != 0) && (t->endPos.x != 0 || t->endPos.y != 0) &&
                               (t->beginPos.x != t->endPos.x || t->beginPos.y != t->endPos.y);
            if (ours && moved && Named(t->beginPos) && Named(t->endPos)) m_tracked = true;
          }
        }
        dr->endSearchToursByVehicleId(m_vehicle);
        if (!m_tourListed) PumpFor(1);
        return m_tourListed;
      },
      90);
  if (!m_tourListed) printf("[tour] no tour of this run was listed\n");
  return m_tourListed;
}

bool CRun::ModeCheck() {
  auto diag = m_global->diagMgr();
  DEZUVDiagDashBoard board;
  board.kind = 1;
  board.modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
  board.modeDB->setRootItemIds({kStoredCodesItem}, {});
  const _DEZUVUuid_t unit = diag->createUnitWithDashBoard(&board, std::string("Run code check"), DEZUVText{}, 0);
  if (DEZUVUuidIsZero(unit) || !diag->insertUnit(unit, m_vehicle, 0)) {
    printf("[check] the mode unit could not be made\n");
    return false;
  }
  if (!Connect()) return false;
  CCheckLog check;
  const bool begun = diag->beginCheckUnit(unit, &check);
  printf("[check] mode check \"Run code check\" begun: %s\n", begun ? "yes" : "NO");
  const bool finished = begun && PumpUntil([&] { return !check.results.empty(); }, 60);
  const bool made = finished && check.results[0] == 0 && !DEZUVUuidIsZero(check.report);
  for (int i = 0; made && i < diag->getCurModeReportItemCntByParentItemId(kStoredCodesItem); ++i) {
    std::shared_ptr<DEZUVDiagModeItemValue> line = diag->getCurModeReportItemValueByParentItemId(kStoredCodesItem, i);
    if (line) printf("  %s %s\n", line->title.value_or("").c_str(), line->value.value_or("").c_str());
  }
  _DEZUVUuid_t none{};
  if (begun) diag->endCheckUnit(false, &none);
  printf("[check] finished with report %s: %s\n", RunIdText(check.report).c_str(), made ? "yes" : "NO");
  m_global->userMgr()->disconnectVehicle();
  if (!made) return false;

  // The report search of the unit on the vehicle finds it (with the service:
  // once the logic has uploaded it).
  PumpUntil(
      [&] {
        CSearchLog search;
        if (!diag->beginSearchReports(m_vehicle, unit, static_cast<double>(m_runStart - 60),
                                      static_cast<double>(SysGetTime() + 3600), 10, &search)) {
          return false;
        }
        PumpUntil([&] { return !search.results.empty(); }, 30);
        for (int i = 0; i < diag->getSearchReportsCnt(unit, m_vehicle) && !m_reportFound; ++i) {
          DEZUVDiagReportInfo info;
          m_reportFound = diag->getsearchReportsInfo(&info, unit, i, m_vehicle) && info.uuid == check.report;
        }
        diag->endSearchReports();
        if (!m_reportFound) PumpFor(1);
        return m_reportFound;
      },
      90);
  printf("[check] the diagnosis manager's report search finds it%s: %s\n", m_cloud ? " on the service" : "",
         m_reportFound ? "yes" : "NO");
  return m_reportFound;
}

bool CRun::SearchStore() {
  if (!m_cloud) return true;
  auto vi = m_global->viMgr();
  CSearchLog search;
  bool ok = vi->beginSearchUnitsBySortKind(1, 2, &search) && PumpUntil([&] { return !search.results.empty(); }, 30);
  printf("[store] board store, newest first, 2 a page: first page %s (%d boards)\n",
         ok ? std::to_string(search.results[0]).c_str() : "NO", vi->getSearchUnitsCnt());
  ok = ok && search.results[0] == 0;
  ok = ok && PumpUntil([&] { return search.pictures >= 2; }, 30);
  printf("[store] pictures of the page: %d\n", search.pictures);
  ok = ok && vi->nextSearchUnits() && PumpUntil([&] { return search.results.size() >= 2; }, 30);
  ok = ok && search.results[1] == 5 && PumpUntil([&] { return search.wholeFinished; }, 30);
  printf("[store] next page: %s; all received with their pictures: %s\n",
         search.results.size() >= 2 ? std::to_string(search.results[1]).c_str() : "none", ok ? "yes" : "NO");
  for (int i = 0; i < vi->getSearchUnitsCnt(); ++i) {
    DOZERUZUnitIdxInfo info;
    if (vi->getSearchUnitIdxInfo(&info, i)) {
      printf("  %s: \"%s\"%s\n", RunIdText(info.uuid).c_str(), info.title.value_or("").c_str(),
             info.samplePicFilePath ? " with its picture" : "");
    }
  }
  vi->endSearchUnits();
  m_storeSearched = ok;
  return ok;
}

bool CRun::Stop() {
  bool stopped = false;
  if (m_global) {
    m_global->removeListener(m_listener.get());
    stopped = m_global->globalUninit();
  }
  m_global.reset();
  DEZUVGlobalMgr::releaseInstance();
  OBDAPIClient::ReleaseSharedClient();
  m_loop.pump();
  CBTSimWorld::Instance().Clear();
  CBTDispatchQueue::WaitAllIdle();
  printf("[stop] the facade stopped the logic and was released: %s\n", stopped ? "yes" : "NO");
  bool serverGone = true;
  if (m_cloud) {
    serverGone = m_sim.Stop(10000);
    printf("[stop] the loopback service stopped by itself: %s\n", serverGone ? "yes" : "NO (killed)");
  }
  // The logic's threads are detached: each signals its end and then exits,
  // so give the last one a moment to be gone before counting.
  int threads = 0;
  for (int i = 0; i < 100 && (threads = RunThreadCount(false)) > 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  threads = RunThreadCount(true);
  printf("[stop] threads left beside the main one: %d; events heard:%s\n", threads - 1,
         m_listener->summary().c_str());
  m_clean = stopped && serverGone && threads == 1;
  return m_clean;
}

int CRun::Main() {
  m_runStart = static_cast<int>(SysGetTime());
  bool ok = !m_cloud || StartCloud();
  ok = ok && Start();
  ok = ok && Accounts();
  ok = ok && VehicleOnTheRadio();
  ok = ok && WarningUnit();
  ok = ok && Connect();
  ok = ok && WatchBoard();
  ok = ok && EndDrive();
  ok = ok && ListTour();
  ok = ok && ModeCheck();
  if (ok) SearchStore();
  Stop();

  const bool followed = m_maxSpeed > 0 && m_maxRpm > 0 && m_matched > 0;
  const auto line = [](bool held, const std::string& what) { printf("%s: %s\n", held ? "OK" : "FAILED", what.c_str()); };
  if (m_cloud) line(m_accountsOk, "a new account registered online, logged out and logged in again");
  line(followed, "the board followed the car (highest " + std::to_string(m_maxSpeed) + " km/h, " +
                     std::to_string(m_maxRpm) + " rpm)");
  line(m_warned, "the warning unit made through the manager fired on the car");
  line(m_tourListed, std::string("the tour of this run was listed") + (m_cloud ? " by the service" : ""));
  line(m_tracked, "the tour has the track of the car's route, both its ends named by the map's address lookup");
  line(m_reportFound, std::string("the mode check left a report") + (m_cloud ? " that the service holds" : ""));
  if (m_cloud) line(m_storeSearched, "the board store gave a page, its pictures, then the rest");
  line(m_clean, std::string("the facade stopped, no thread") + (m_cloud ? " nor server" : "") + " is left");
  const bool all = ok && followed && m_warned && m_tourListed && m_tracked && m_reportFound && m_clean &&
                   (!m_cloud || (m_accountsOk && m_storeSearched));
  return all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string work;
  const fs::path bin = RunExeDir(argv[0]);
  std::string pack = (bin.parent_path() / "share" / "logic_pack.db").string();
  bool keep = false;
  bool cloud = false;
  // The live values print for --seconds; the car cruises for as long.
  int seconds = 12;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0) {
      keep = true;
    } else if (std::strcmp(argv[i], "--cloud") == 0) {
      cloud = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = CRunArgs::Seconds(argv[++i]);
      if (seconds < 0) {
        fprintf(stderr, "kestrovane-demo: %s\n", CRunArgs::SecondsRefusal(argv[i]).c_str());
        Usage(stderr);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--pack") == 0 && i + 1 < argc) {
      pack = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage(stdout);
      return 0;
    } else if (std::strcmp(argv[i], "--seconds") == 0 || std::strcmp(argv[i], "--pack") == 0) {
      // The last word, with no value after it.
      fprintf(stderr, "kestrovane-demo: %s\n",
              std::strcmp(argv[i], "--seconds") == 0 ? CRunArgs::SecondsNeedValue().c_str()
                                                     : CRunArgs::NeedsValue("--pack", "a data pack file").c_str());
      Usage(stderr);
      return 2;
    } else if (argv[i][0] == '-' || !work.empty()) {
      // Never take a mistyped option for the folder the logic writes into.
      fprintf(stderr, "kestrovane-demo: unexpected argument '%s'\n", argv[i]);
      Usage(stderr);
      return 2;
    } else {
      work = argv[i];
    }
  }
  const std::string noPack = CRunArgs::FileRefusal("data pack", pack);
  if (!noPack.empty()) {
    fprintf(stderr, "kestrovane-demo: %s (build the target logic_pack or give --pack)\n", noPack.c_str());
    return 2;
  }
  // A work folder that is a file, or cannot be made, is refused now.
  const std::string noWork = work.empty() ? "" : CRunArgs::MakeFolderRefusal("work folder", work);
  if (!noWork.empty()) {
    fprintf(stderr, "kestrovane-demo: %s\n", noWork.c_str());
    Usage(stderr);
    return 2;
  }
  if (cloud && !fs::exists(bin / "cloud-sim")) {
    fprintf(stderr, "kestrovane-demo: no %s (build the target cloud-sim)\n", (bin / "cloud-sim").c_str());
    return 2;
  }
  bool madeWork = false;
  if (work.empty()) {
    char tmpl[] = "/tmp/kestrovane-demo-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
      fprintf(stderr, "cannot make a work folder\n");
      return 1;
    }
    work = tmpl;
    madeWork = true;
  }
  if (work.back() != '/') work += '/';

  // The core's log lines go to the work folder's log file, not among the
  // run's steps.
  const std::string log = work + "log.txt";
  SysSetConsoleFile(log.c_str());
  printf("[log] the core's log lines go to %s\n", log.c_str());
  fflush(stdout);
  ui::SystemClock clock;
  ui::MainLoop loop(clock);
  ui::MainLoop::setCurrent(&loop);
  int rc = 1;
  {
    CRun run(loop, work, pack, seconds, cloud, bin);
    rc = run.Main();
  }
  ui::MainLoop::setCurrent(nullptr);
  SysSetConsoleFile(nullptr);
  if (madeWork && !keep) {
    // Everything but the log goes.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(work, ec)) {
      if (entry.path().filename() != "log.txt") fs::remove_all(entry.path(), ec);
    }
    printf("work folder removed but for the core's log lines: %s\n", log.c_str());
  } else {
    printf("work folder kept: %s\n", work.c_str());
  }
  return rc;
}
