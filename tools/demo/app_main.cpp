// kestrovane-app: the application through its screens, the simulated car on
// the Bluetooth LE stand-in's radio and the offline demo back end.
//
//   --window     the app in an SDL2 window (the default with a display): the
//                car drives behind the adapter round its route; while nobody
//                is signed in no car is connected, and once an account is
//                signed in (registered on the demo back end: a name of 3 to
//                16 letters, digits or _, a password of 6 to 20) its
//                vehicle is bound to the adapter and connected, and the
//                instrument tab's needles follow the car; closing the window
//                (or --seconds N) ends the app. The window opens as big as
//                fits the display's usable area (at most 2 pixels a point)
//                and can be resized; --scale S opens it at S pixels a point
//                (0.5 to 4, for pictures of the window at a known size).
//   --headless   the same run offscreen (the default without a display): the
//                account opens, the car connects, values go live, a warning
//                fires, the drive's tour is recorded with its track (the
//                car's route plays through the location service) and both
//                its ends named by the map's address lookup, a mode check
//                leaves a report, and the main screens are written as PNG
//                pictures into the folder printed at the end (--out DIR);
//                the app is terminated and no thread is left. Exit code 0
//                when every step held; screens that are not built yet are skipped with
//                a line naming them.
//
// The core's own log lines go to "log.txt" in the work folder, whose path the
// run prints; the console shows the run's steps.
//
// --codes LIST gives the car other stored trouble codes than its one (P0133):
// five-character codes separated by commas, for example
// --codes P0031,P0642,P20EE; the mode report then shows their texts (in the
// headless run in as many pictures as its page needs: mode_report,
// mode_report_2 ...). --transmission-first puts the answers of the car's
// transmission ECU (no codes, the lamp off, no monitors) before its engine's,
// as some cars send them; the report still shows the engine's lamp, codes and
// monitors (the headless run's report then holds the monitor status too).
// --pack FILE runs on another data pack than the one the build makes
// (share/logic_pack.db beside bin/).
//
// --seconds N ends either run after N seconds; the headless run then stops
// where it stands, writes no further picture and reports the steps not done.
// SIGTERM, SIGINT or SIGHUP ends a run the same way: the window's as its
// close, the headless one as --seconds, its temporary documents folder
// removed.
// A bad value of any option (or an --out that is a file) is refused before
// anything starts, with exit code 2.
//
// Usage: kestrovane-app [--window [--scale S]|--headless] [--seconds N] [--out DIR] [--pack FILE] [--keep]
//                       [--codes LIST] [--transmission-first]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/map/CMapReverseGeocoder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/WindowFit.h"
#include "platform/ui/WindowHost.h"
#include "systemlib/system/sys_console.h"
#include "systemlib/system/systemapi.h"
#include "tools/demo/CAppOptions.h"
#include "tools/demo/CDemoCar.h"
#include "tools/demo/CDemoRoute.h"
#include "tools/demo/CRunListener.h"
#include "tools/demo/CRunArgs.h"
#include "tools/demo/CRunPictures.h"
#include "ui/app/KSAppScenes.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/instruments/KSMeterBoardView.h"
#include "ui/instruments/KSMeterView.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/records/KSDRToursSearchViewController.h"
#include "ui/records/KSDateRangeParamController.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSMsgFadingView.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/KSRootScenes.h"
#include "ui/shell/StaticTools.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWarnAboveKmh = 40;        // the car cruises at 70
constexpr int kCruiseMs = 8000;          // the headless drive's cruise
constexpr const char* kRunAccount = "run_driver";
constexpr uint32_t kStoredCodesItem = 3;  // mode check item: the stored trouble codes
constexpr uint32_t kSensorItem = 1;           // mode check item: sensor values
constexpr uint32_t kMonitorStatusSubItem = 1025;  // its sub-item: the monitor status (PID 01)

struct CSearchDone : DEZUVSearchDelegate {
  void onFinished(int result) override { results.push_back(result); }
  void onPicUpdate(int, bool) override {}
  std::vector<int> results;
};

struct CCheckDone : DEZUVDiagDelegate {
  void onFinished(int result, const _DEZUVUuid_t& reportID) override {
    results.push_back(result);
    report = reportID;
  }
  void onModeDiagStepd(const DEZUVText&, int) override {}
  std::vector<int> results;
  _DEZUVUuid_t report{};
};

// Where the instrument tab's visible board shows the speed now; -1 when no
// meter of it shows the speed.
double SpeedNeedle() {
  auto tab = KSMgrVIController::getInstance();
  auto board = tab ? tab->visibleBoard() : nullptr;
  double needle = -1;
  for (const auto& meter : board ? board->meterViews() : std::vector<std::shared_ptr<KSMeterView>>{}) {
    const auto& info = meter->meterInfo();
    const auto& shown = meter->monitorValueMgr().curValue().curValue;
    if (info && info->unitId == CDemoCar::kSpeedItem && shown && shown->dataValue) needle = shown->dataValue->dValue;
  }
  return needle;
}

// Whether a notice under the view fades in or out now.
bool Fading(const ui::View* view) {
  if (view == nullptr) return false;
  for (const auto& sub : view->subviews()) {
    const auto* notice = dynamic_cast<const KSMsgFadingView*>(sub.get());
    if ((notice != nullptr && notice->runningFade() != 0) || Fading(sub.get())) return true;
  }
  return false;
}

// What the run needs of its host: frames, the application, the window.
class CHost {
 public:
  virtual ~CHost() = default;
  // False once the application has ended.
  virtual bool Frame() = 0;
  virtual ui::Application& App() = 0;
  virtual ui::Window& Window() = 0;
  virtual void SetRoot(const std::shared_ptr<ui::ViewController>& vc) = 0;
};

// The SDL2 window.
class CWindowHost : public CHost {
 public:
  explicit CWindowHost(ui::WindowHost& host) : m_host(host) {}
  bool Frame() override { return m_host.runFrame(); }
  ui::Application& App() override { return m_host.app(); }
  ui::Window& Window() override { return m_host.window(); }
  void SetRoot(const std::shared_ptr<ui::ViewController>& vc) override { m_host.setRoot(vc); }

 private:
  ui::WindowHost& m_host;
};

// Offscreen: the headless host, its clock following the real one (wall time
// included), so that the screens' timers run as in the window.
class COffscreenHost : public CHost {
 public:
  COffscreenHost() : m_last(std::chrono::steady_clock::now()) {
    m_host.clock().setWall(static_cast<double>(SysGetTime()));
  }
  bool Frame() override {
    const auto now = std::chrono::steady_clock::now();
    m_host.advance(std::chrono::duration<double>(now - m_last).count());
    m_last = now;
    m_host.pump();
    return !m_host.app().terminated();
  }
  ui::Application& App() override { return m_host.app(); }
  ui::Window& Window() override { return m_host.window(); }
  void SetRoot(const std::shared_ptr<ui::ViewController>& vc) override { m_host.setRoot(vc); }

 private:
  ui::TestHost m_host;
  std::chrono::steady_clock::time_point m_last;
};

// SIGTERM, SIGINT or SIGHUP asks either run to end as its own end does, not to die
// with its work unsaved and its folders left behind: the window's as its close
// (the app terminates, saving the running tour, the totals and whatever
// waited), the headless one as --seconds (it stops where it stands, the app
// terminates, and its temporary documents folder goes). The loops look at the
// flag at least every idle wait.
std::atomic<int> g_stopSignal{0};

void OnStopSignal(int signal) { g_stopSignal.store(signal); }

void CatchStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // A reader of the output that went away (`| head`) does not end the run
  // before its end: the lines go nowhere, the run still cleans up.
  signal(SIGPIPE, SIG_IGN);
}

// The application as the platform runs it: the delegate, the window's root
// and the host's frames.
class CApp {
 public:
  CApp(CHost& host, std::string pack) : m_host(host) {
    m_delegate = std::make_shared<AppDelegate>();
    m_delegate->pack = std::move(pack);
    KSAppScenes::wire(*m_delegate);
  }

  bool Launch() {
    const bool started = m_delegate->didFinishLaunching();
    m_root = ui::Scenes::shared().instantiateAs<KSRootController>("Main", "KSRootController");
    if (!m_root) return false;
    m_host.SetRoot(m_root);
    m_delegate->attach(m_host.App());
    for (const std::string& id : KSRootScenes::missingTabPages())
      printf("[skip] tab page %s: its screen is not built yet\n", id.c_str());
    return started;
  }

  bool Frame() { return m_host.Frame(); }
  // --seconds for the headless run: once they have passed (or a stop signal
  // came) no wait goes on, so the run ends where it stands (and its steps
  // not done are reported).
  void EndAfter(int seconds) {
    m_hasEnd = seconds > 0;
    m_end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  }
  bool Over() const {
    return g_stopSignal.load() != 0 || (m_hasEnd && std::chrono::steady_clock::now() >= m_end);
  }
  // Why the run ends before its steps are done.
  std::string OverText() const {
    const int signal = g_stopSignal.load();
    if (signal != 0)
      return std::string("the stop signal ") + (signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "SIGTERM") +
             " came";
    return "--seconds has passed";
  }
  bool PumpUntil(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      Frame();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until || Over()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void PumpFor(double seconds) { PumpUntil([] { return false; }, seconds); }

  // The tab page of a class name; false (and a line) when it is not built.
  bool ShowTab(const std::string& id) {
    auto tabs = KSMgrController::getInstance();
    if (!tabs) return false;
    for (size_t i = 0; i < tabs->pages().size(); ++i) {
      if (tabs->pages()[i]->sceneIdentifier() == id) {
        tabs->select(static_cast<int>(i));
        PumpFor(0.5);
        return true;
      }
    }
    return false;
  }
  std::shared_ptr<ui::NavigationController> Nav() const {
    return m_root ? std::dynamic_pointer_cast<ui::NavigationController>(m_root->mainController()) : nullptr;
  }

  std::shared_ptr<AppDelegate> Delegate() const { return m_delegate; }
  std::shared_ptr<KSRootController> Root() const { return m_root; }
  void Release() {
    m_root.reset();
    m_host.SetRoot(nullptr);
  }

 private:
  CHost& m_host;
  std::shared_ptr<AppDelegate> m_delegate;
  std::shared_ptr<KSRootController> m_root;
  bool m_hasEnd = false;
  std::chrono::steady_clock::time_point m_end;
};

// The headless run with its checks.
class CHeadlessRun {
 public:
  CHeadlessRun(CHost& host, std::string pack, fs::path out, std::vector<uint16_t> codes, bool transmissionFirst,
               int seconds)
      : m_host(host),
        m_app(host, std::move(pack)),
        m_out(std::move(out)),
        m_codes(std::move(codes)),
        m_transmissionFirst(transmissionFirst),
        m_seconds(seconds) {}

  int Main();
  // The run's last line when it ended before its steps were done (a stop
  // signal, --seconds): why, and how far it got; "" when it ran to its end.
  const std::string& StoppedLine() const { return m_stoppedLine; }

 private:
  void Shot(const std::string& name) {
    // Only names the next run clears from the folder before it writes its own.
    if (!CRunPictures::IsRunPicture(name)) {
      printf("[png] %s is no name of the run's pictures\n", name.c_str());
      m_shotFailed = true;
      return;
    }
    if (m_app.Over()) {
      printf("[png] %s: not taken, %s\n", name.c_str(), m_app.OverText().c_str());
      return;
    }
    m_app.PumpFor(0.3);
    // What the picture shows stands still: a notice coming or going would be
    // caught half drawn, hard to read.
    m_app.PumpUntil([&] { return !Fading(m_host.Window().root().get()); }, 2 * KSMsgFadingView::kFadeSeconds + 1);
    m_host.Window().render();
    const fs::path file = m_out / (name + ".png");
    if (m_host.Window().image().writePNG(file.string())) {
      printf("[png] %s\n", file.c_str());
      m_shots.push_back(name);
    } else {
      printf("[png] %s could not be written\n", file.c_str());
      m_shotFailed = true;
    }
  }
  void Skip(const std::string& what, const std::string& missing) {
    printf("[skip] %s: %s is not built yet\n", what.c_str(), missing.c_str());
    m_skipped.push_back(what);
  }
  bool Fired() const;
  bool Live();
  bool Warning();
  bool Tour();
  static bool HasTrack(const DEZUVTourSample& tour);
  static std::string PlaceOf(const _DEZUVShapePoint_t& p);
  bool TourListAndMap();
  bool Report();
  bool Stop();

  CHost& m_host;
  CDemoRoute m_route;  // the location service's source from before the launch
  CApp m_app;
  fs::path m_out;
  std::vector<uint16_t> m_codes;  // the car's stored codes; empty: its own
  bool m_transmissionFirst;       // the transmission ECU answers before the engine
  int m_seconds;                  // --seconds; 0: every step to its end
  std::shared_ptr<CRunListener> m_listener = std::make_shared<CRunListener>();
  std::unique_ptr<CDemoCar> m_car;
  _DEZUVUuid_t m_vehicle{};
  _DEZUVUuid_t m_warnUnit{};
  std::shared_ptr<DEZUVTourSample> m_tour;
  int m_runStart = 0;
  double m_maxNeedle = 0;
  int m_matched = 0;
  bool m_warned = false;
  std::vector<std::string> m_shots, m_skipped;
  bool m_shotFailed = false;
  std::string m_stoppedLine;
};

bool CHeadlessRun::Live() {
  auto g = DEZUVGlobalMgr::getInstance();
  auto user = g->userMgr();
  const bool ok = user->connectVehicle() &&
                  m_app.PumpUntil([&] { return user->getVehicleConnectStatus(m_vehicle) == 3; }, 60);
  printf("[vehicle] connected: %s\n", ok ? "yes" : "NO");
  if (!ok) return false;
  // The tab comes to the front again, as after a look elsewhere: the new
  // account's vehicle is watched once its link is up.
  m_app.ShowTab("KSMgrDiagController");
  m_app.ShowTab("KSMgrVIController");
  // The visible board's speed needle against the car, for twelve seconds;
  // the warning tab is shown with the warning's notice as soon as it fires.
  for (int s = 0; s < 12 && !m_app.Over(); ++s) {
    m_app.PumpFor(1);
    if (!m_warned && Fired()) {
      m_warned = true;
      printf("[warning] the unit fired and the tab controller shows its notice\n");
      if (m_app.ShowTab("KSMgrWarnController")) Shot("warning_tab");
      else Skip("warning tab", "KSMgrWarnController");
      m_app.ShowTab("KSMgrVIController");
    }
    const double car = m_car->SpeedKmh();
    const double needle = SpeedNeedle();
    printf("  %2ds car %5.1f km/h, speed needle %s\n", s + 1, car,
           needle < 0 ? "-" : std::to_string(static_cast<int>(needle)).c_str());
    m_maxNeedle = std::max(m_maxNeedle, needle);
    if (needle > 0 && std::abs(needle - car) <= 10) ++m_matched;
    if (s == 8) Shot("instrument_tab");
  }
  // The side menu over the running tab.
  m_app.Root()->showMenu(false);
  Shot("side_menu");
  m_app.Root()->hideMenu(false);
  return m_matched > 0;
}

bool CHeadlessRun::Fired() const {
  for (const auto& w : m_listener->warnings())
    if (w.unit == m_warnUnit && w.vehicle == m_vehicle) return true;
  return false;
}

bool CHeadlessRun::Warning() {
  const bool fired = m_warned || m_app.PumpUntil([&] { return Fired(); }, 30);
  if (!m_warned) {
    printf("[warning] the unit fired: %s\n", fired ? "yes" : "NO");
    if (fired && m_app.ShowTab("KSMgrWarnController")) Shot("warning_tab");
    else if (fired) Skip("warning tab", "KSMgrWarnController");
  }
  if (m_app.ShowTab("KSMgrDiagController")) Shot("diagnosis_tab");
  else Skip("diagnosis tab", "KSMgrDiagController");
  return fired;
}

bool CHeadlessRun::Tour() {
  auto g = DEZUVGlobalMgr::getInstance();
  m_app.PumpUntil([&] { return m_car->SpeedKmh() <= 0; }, 90);
  m_car->DropLink();
  const bool ended = m_app.PumpUntil([&] { return g->userMgr()->getVehicleConnectStatus(m_vehicle) != 3; }, 60);
  printf("[drive] the car stands, the engine is off and the tour ends: %s\n", ended ? "yes" : "NO");
  auto dr = g->driveRecordMgr();
  bool listed = false;
  m_app.PumpUntil(
      [&] {
        CSearchDone search;
        if (!dr->beginSearchToursByVehicleId(m_vehicle, m_runStart - 60.0, SysGetTime() + 3600.0, 20, &search))
          return false;
        m_app.PumpUntil([&] { return !search.results.empty(); }, 30);
        for (int i = 0; i < dr->getSearchToursCntByVehicleId(m_vehicle) && !listed; ++i) {
          auto tour = dr->getSearchToursByVehicleId(m_vehicle, i);
          listed = tour && tour->beginTime && *tour->beginTime >= m_runStart && tour->driveDistance > 0;
          if (listed) m_tour = tour;
        }
        dr->endSearchToursByVehicleId(m_vehicle);
        if (!listed) m_app.PumpFor(1);
        return listed;
      },
      90);
  printf("[tour] the drive's tour is recorded: %s\n", listed ? "yes" : "NO");
  const bool track = listed && HasTrack(*m_tour);
  if (listed) {
    printf("[tour] its track runs from %s to %s: %s\n", PlaceOf(m_tour->beginPos).c_str(),
           PlaceOf(m_tour->endPos).c_str(), track ? "yes" : "NO");
  }
  if (m_app.ShowTab("KSMgrDRController")) Shot("drive_record_tab");
  else Skip("drive-record tab", "KSMgrDRController");
  const bool named = listed && TourListAndMap();
  if (m_app.ShowTab("KSMgrFuelController")) Shot("fuel_tab");
  else Skip("fuel tab", "KSMgrFuelController");
  return ended && listed && track && named;
}

// The tour's ends as the tour list names them (for a signed-in user: the
// list itself, its ends named by the map's address lookup), and the tour's
// map page with the drive's line and its two end marks.
bool CHeadlessRun::TourListAndMap() {
  auto nav = m_app.Nav();
  if (!nav) return false;
  auto g = DEZUVGlobalMgr::getInstance();
  bool named = true;
  if (g->isLogined()) {
    auto list =
        ui::Scenes::shared().instantiateAs<KSDRToursSearchViewController>("mgr_dr", "KSDRToursSearchViewController");
    if (!list) {
      Skip("tour list", "KSDRToursSearchViewController");
    } else {
      const double now = static_cast<double>(SysGetTime());
      list->setBeginDate(KSDateRangeParamController::dayStart(now - 86400));
      list->setEndDate(KSDateRangeParamController::dayStart(now) + 86399);
      nav->pushViewController(list, false);
      // The lookups answer one end after the other on the main loop.
      const bool looked = m_app.PumpUntil(
          [&] {
            return !list->poiAddresses.empty() && list->poiAddresses.front()->beginProced &&
                   list->poiAddresses.front()->endProced;
          },
          30);
      const auto poi = looked ? list->poiAddresses.front() : nullptr;
      named = poi && poi->beginPoiContent && !poi->beginPoiContent->empty() && poi->endPoiContent &&
              !poi->endPoiContent->empty();
      printf("[tour] the tour list names both ends: %s\n",
             named ? ("\"" + *poi->beginPoiContent + "\" to \"" + *poi->endPoiContent + "\"").c_str() : "NO");
      Shot("tour_list");
      list->goBack();
      m_app.PumpFor(0.5);
    }
  } else {
    // The default account is no signed-in user: its list answers with the
    // account alert, so the run names the ends as the list would.
    printf("[tour] the tour list is for signed-in users; as it would name them: %s to %s\n",
           PlaceOf(m_tour->beginPos).c_str(), PlaceOf(m_tour->endPos).c_str());
  }
  // The tour's detail, as the list opens it, on its map page.
  auto detail =
      ui::Scenes::shared().instantiateAs<KSDRTourDetailViewController>("mgr_dr", "KSDRTourDetailViewController");
  if (!detail) {
    Skip("tour map", "KSDRTourDetailViewController");
    return named;
  }
  detail->setVehicleUuid(m_vehicle);
  detail->setTourInfo(m_tour);
  nav->pushViewController(detail, false);
  bool drawn = false;
  if (m_app.PumpUntil([&] { return detail->waitView && detail->waitView->hidden(); }, 30)) {
    if (detail->mySegmentedController) detail->mySegmentedController->setSelectedIndex(2);
    detail->segSelect();
    m_app.PumpFor(1);
    auto map = detail->mapController;
    drawn = map && map->bkPolyline && map->beginPointAnnotation && map->endPointAnnotation;
    // The key folds away (its button), so that it hides no end of the line.
    if (map && map->tishiExchangeBtn) map->tishiExchangeBtn->sendActions(ui::ControlEvent::TouchUpInside);
    printf("[tour] the tour's map shows the drive's line with its two end marks: %s\n", drawn ? "yes" : "NO");
    Shot("tour_map");
  } else {
    printf("[tour] the tour's detail did not finish loading\n");
  }
  detail->goBack();
  m_app.PumpFor(0.5);
  return named && drawn;
}

bool CHeadlessRun::HasTrack(const DEZUVTourSample& tour) {
  const auto zero = [](const _DEZUVShapePoint_t& p) { return p.x == 0 && p.y == 0; };
  return !zero(tour.beginPos) && !zero(tour.endPos) &&
         (tour.beginPos.x != tour.endPos.x || tour.beginPos.y != tour.endPos.y);
}

// A tour position (the map's system, 1/100000 degree) as the tour list names
// it: the address lookup of the map, on the list's coordinates.
std::string CHeadlessRun::PlaceOf(const _DEZUVShapePoint_t& p) {
  if (p.x == 0 && p.y == 0) return "(no position)";
  double lat = 0, lon = 0;
  StaticTools::bd_encrypt(p.y / 100000.0, p.x / 100000.0, &lat, &lon);
  const CMapReverseGeoCodeResult r = CMapReverseGeocoder::lookUp({lat, lon});
  char at[64];
  snprintf(at, sizeof(at), "%.5f, %.5f", p.y / 100000.0, p.x / 100000.0);
  return r.error == kMapGeoFound ? "\"" + r.address + "\" (" + at + ")" : std::string(at);
}

bool CHeadlessRun::Report() {
  auto g = DEZUVGlobalMgr::getInstance();
  auto diag = g->diagMgr();
  DEZUVDiagDashBoard board;
  board.kind = 1;
  board.modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
  // With codes of the run's own, or the transmission answering first, the
  // monitor status too: its first line counts the stored codes.
  if (m_codes.empty() && !m_transmissionFirst) board.modeDB->setRootItemIds({kStoredCodesItem}, {});
  else board.modeDB->setRootItemIds({kSensorItem, kStoredCodesItem}, {{kMonitorStatusSubItem}, {}});
  const _DEZUVUuid_t unit = diag->createUnitWithDashBoard(&board, std::string("Run code check"), DEZUVText{}, 0);
  if (DEZUVUuidIsZero(unit) || !diag->insertUnit(unit, m_vehicle, 0)) return false;
  auto user = g->userMgr();
  const bool connected = user->connectVehicle() &&
                         m_app.PumpUntil([&] { return user->getVehicleConnectStatus(m_vehicle) == 3; }, 60);
  CCheckDone check;
  const bool begun = connected && diag->beginCheckUnit(unit, &check);
  const bool made = begun && m_app.PumpUntil([&] { return !check.results.empty(); }, 60) && check.results[0] == 0 &&
                    !DEZUVUuidIsZero(check.report);
  _DEZUVUuid_t none{};
  if (begun) diag->endCheckUnit(false, &none);
  user->disconnectVehicle();
  printf("[check] a mode check of the trouble codes left report %s: %s\n", RunIdText(check.report).c_str(),
         made ? "yes" : "NO");
  if (!made) return false;
  auto report = ui::Scenes::shared().instantiateAs<KSDiagModeUnitReportViewController>(
      "mgr_diag", "KSDiagModeUnitReportViewController");
  if (!report) {
    Skip("mode report", "KSDiagModeUnitReportViewController");
    return true;
  }
  report->vehicleUuid = m_vehicle;
  report->unitUuid = unit;
  report->reportUuid = check.report;
  auto nav = m_app.Nav();
  nav->pushViewController(report, false);
  m_app.PumpFor(1);
  Shot("mode_report");
  // A report longer than the page: a picture for each further page.
  if (auto scroll = report->contentScrollView) {
    const double page = scroll->frame().height();
    for (int n = 2; page > 0 && n <= 20 && (n - 1) * page < scroll->contentSize().height; ++n) {
      scroll->setContentOffset(ui::Point{0, std::min((n - 1) * page, scroll->contentSize().height - page)});
      Shot("mode_report_" + std::to_string(n));
    }
  }
  nav->popViewController(false);
  if (ui::Scenes::shared().has("other", "KSOtherSettingController")) {
    nav->pushViewController(ui::Scenes::shared().instantiate("other", "KSOtherSettingController"), false);
    Shot("settings");
    nav->popViewController(false);
  } else {
    Skip("settings", "KSOtherSettingController");
  }
  return true;
}

bool CHeadlessRun::Stop() {
  auto g = DEZUVGlobalMgr::peekInstance();
  if (g) g->removeListener(m_listener.get());
  // The platform's termination: the delegate stops the logic.
  m_host.App().terminate();
  const bool stopped = g && !g->isInited();
  g.reset();
  m_app.Release();
  DEZUVGlobalMgr::releaseInstance();
  m_car.reset();
  printf("[stop] the app terminated and the logic stopped: %s\n", stopped ? "yes" : "NO");
  return stopped;
}

// Once the window has gone too: the logic's threads are detached, each
// signals its end and then exits, so the last one gets a moment.
// ThreadSanitizer's runtime starts a thread of its own along the way.
#if defined(__SANITIZE_THREAD__)
constexpr int kRuntimeThreads = 1;
#else
constexpr int kRuntimeThreads = 0;
#endif

// `before` is the count at the program's start.
bool NoThreadLeft(int before) {
  int threads = 0;
  for (int i = 0; i < 100 && (threads = RunThreadCount(false)) > before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  threads = RunThreadCount(false);
  if (threads > before) RunThreadCount(true);
  printf("[stop] threads left beside those the program started with: %d\n", threads - before);
  return threads <= before;
}

int CHeadlessRun::Main() {
  m_runStart = static_cast<int>(SysGetTime());
  m_app.EndAfter(m_seconds);
  const bool launched = m_app.Launch();
  auto g = DEZUVGlobalMgr::peekInstance();
  const std::string account = g ? g->getCurAccount() : "";
  printf("[start] work folder %s; the logic started: %s; account \"%s\" open\n", m_app.Delegate()->work.c_str(),
         launched ? "yes" : "NO", account.c_str());
  bool ok = launched && account == "TessavroneDef";
  if (ok) {
    g->addListener(m_listener);
    // The tour list is for signed-in users: the run registers an account of
    // its own on the demo back end and drives with it. A unit of the default
    // account marks it: once the marker is gone, the logic has swapped.
    {
      auto warn = g->warnMgr();
      const DEZUVWarnDashBoard empty;
      const _DEZUVUuid_t marker = warn->createUnitWithDashBoard(&empty, std::string("run marker"), DEZUVText{}, 0);
      const int heard = m_listener->count(4);
      DEZUVUserSecondaryInfo info;
      info.nickName = "Kestrovane run";
      ok = !DEZUVUuidIsZero(marker) && g->registerAccount(kRunAccount, "secret_1", &info) &&
           m_app.PumpUntil([&] { return m_listener->count(4) > heard || m_listener->count(3) > 0; }, 60) &&
           g->isLogined() && m_app.PumpUntil([&] { return !warn->hasUnit(marker); }, 60);
      printf("[account] registered \"%s\" on the demo back end and signed in: %s\n", kRunAccount, ok ? "yes" : "NO");
    }
  }
  if (ok) {
    m_car = std::make_unique<CDemoCar>(kCruiseMs);
    if (!m_codes.empty()) m_car->SetStoredCodes(m_codes);
    m_car->SetTransmissionFirst(m_transmissionFirst);
    const int fixes = m_route.Play(*ui::MainLoop::current(), kCruiseMs);
    const CLocation from = CDemoRoute::Fixes(kCruiseMs).front();
    printf("[route] the car's route plays through the location service: %d fixes, one a second, from %.5f, %.5f\n",
           fixes, from.latitude, from.longitude);
    m_vehicle = m_car->BindCurrentVehicle(*g->userMgr());
    std::string item;
    m_warnUnit = CDemoCar::MakeSpeedWarning(*g->warnMgr(), m_vehicle, kWarnAboveKmh, &item);
    ok = !DEZUVUuidIsZero(m_vehicle) && !DEZUVUuidIsZero(m_warnUnit);
    printf("[vehicle] current vehicle %s bound to the adapter at %s; warning: %s above %d: %s\n",
           RunIdText(m_vehicle).c_str(), m_car->Address().c_str(), item.c_str(), kWarnAboveKmh, ok ? "yes" : "NO");
  }
  const bool live = ok && Live();
  const bool warned = ok && Warning();
  const bool toured = ok && Tour();
  const bool reported = ok && Report();
  const bool cut = m_app.Over();
  if (cut) printf("[end] %s: the run ends where it stands\n", m_app.OverText().c_str());
  const bool stopped = Stop();
  const auto line = [](bool held, const std::string& what) { printf("%s: %s\n", held ? "OK" : "FAILED", what.c_str()); };
  line(ok, "the app started on the demo back end; an account of the run signed in with its vehicle");
  line(live, "the instrument tab's speed needle followed the car (highest " + std::to_string(static_cast<int>(m_maxNeedle)) +
                 " km/h)");
  line(warned, "the warning fired and was shown");
  line(toured, "the drive's tour was recorded with its track");
  line(reported, "a mode check left a report");
  const std::string screens = std::to_string(m_shots.size()) + " screens written to " + m_out.string();
  // A run cut short took only the pictures it reached: no OK for them.
  if (cut && !m_shotFailed) printf("STOPPED: %s\n", screens.c_str());
  else line(!m_shotFailed, screens);
  line(stopped, "the app terminated and stopped the logic");
  if (!m_skipped.empty()) {
    std::string names;
    for (const auto& s : m_skipped) names += (names.empty() ? "" : ", ") + s;
    printf("not built yet, skipped: %s\n", names.c_str());
  }
  const bool held = ok && live && warned && toured && reported && !m_shotFailed && stopped;
  if (cut && !held)
    m_stoppedLine = "STOPPED: " + m_app.OverText() + " before the run's steps were done; " + screens;
  return held ? 0 : 1;
}

int WindowRun(ui::WindowHost& window, const std::string& pack, int seconds, const std::vector<uint16_t>& codes,
              bool transmissionFirst) {
  int rc = 1;
  {
    CWindowHost host(window);
    CDemoRoute route;
    CApp app(host, pack);
    const bool launched = app.Launch();
    printf("[start] work folder %s; the logic started: %s\n", app.Delegate()->work.c_str(), launched ? "yes" : "NO");
    auto g = DEZUVGlobalMgr::peekInstance();
    if (launched && g) {
      // An hour of driving behind the adapter, round the route. Nobody signed
      // in has no car connected (every page says so); once an account is
      // signed in (registered on the demo back end), its current
      // vehicle is bound to the adapter and connected.
      constexpr int kHourMs = 3600 * 1000;
      CDemoCar car(kHourMs);
      if (!codes.empty()) car.SetStoredCodes(codes);
      car.SetTransmissionFirst(transmissionFirst);
      route.Play(*ui::MainLoop::current(), kHourMs);
      printf("[window] the car drives behind the adapter at %s round its route; close the window to end\n",
             car.Address().c_str());
      if (!g->isLogined())
        printf("[window] nobody is signed in: no car is connected. To connect the simulated car, open the side "
               "menu, tap \"Sign in or register\" and sign in, or register (a name of 3 to 16 letters, digits or _, "
               "a password of 6 to 20)\n");
      std::string boundFor;  // the signed-in account whose vehicle is bound to the car
      // Frames when something changed; every two seconds the car and the needle.
      const auto start = std::chrono::steady_clock::now();
      auto next = start;
      while (host.Frame()) {
        const auto now = std::chrono::steady_clock::now();
        if (!g->isLogined()) {
          boundFor.clear();
        } else if (g->getCurAccount() != boundFor && now >= next) {
          // Asked again at most every two seconds while the account opens.
          const _DEZUVUuid_t vehicle = car.BindCurrentVehicle(*g->userMgr());
          if (!DEZUVUuidIsZero(vehicle)) {
            boundFor = g->getCurAccount();
            g->userMgr()->connectVehicle();
            printf("[window] \"%s\" signed in: vehicle %s bound to the adapter and connecting\n", boundFor.c_str(),
                   RunIdText(vehicle).c_str());
          }
        }
        if (now >= next) {
          const double needle = SpeedNeedle();
          printf("  car %5.1f km/h, speed needle %s\n", car.SpeedKmh(),
                 needle < 0 ? "-" : std::to_string(static_cast<int>(needle)).c_str());
          fflush(stdout);
          next += std::chrono::seconds(2);
        }
        if (seconds > 0 && now - start >= std::chrono::seconds(seconds)) host.App().terminate();
        if (g_stopSignal.load() != 0) {
          printf("[window] stop signal: the app terminates as on closing the window\n");
          host.App().terminate();
        }
        // No fixed frame rate: the window sleeps until something is to be done.
        window.waitForWork();
      }
      app.Release();
      rc = 0;
    } else {
      host.App().terminate();
      app.Release();
    }
    DEZUVGlobalMgr::releaseInstance();
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // Each step's line is out as it happens, also into a pipe or a file: a
  // person (or a program) following the run sees where it stands.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const int threadsAtStart = std::max(RunThreadCount(false), 1 + kRuntimeThreads);
  const fs::path bin = RunExeDir(argv[0]);
  const bool display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  CAppOptions options;
  options.window = display;
  options.scale = ui::WindowHost::kFitDisplay;
  options.pack = (bin.parent_path() / "share" / "logic_pack.db").string();
  const std::string refused = options.Parse(argc, argv);
  if (!refused.empty()) {
    fprintf(stderr, "kestrovane-app: %s\n", refused.c_str());
    CAppOptions::Usage(stderr);
    return 2;
  }
  if (options.help) {
    CAppOptions::Usage(stdout);
    return 0;
  }
  const bool window = options.window;
  const bool keep = options.keep;
  const int seconds = options.seconds;
  const double scale = options.scale;
  const std::string pack = options.pack;
  const std::vector<uint16_t> codes = options.codes;
  const bool transmissionFirst = options.transmissionFirst;
  std::string out = options.out;
  const std::string noPack = CRunArgs::FileRefusal("data pack", pack);
  if (!noPack.empty()) {
    fprintf(stderr, "kestrovane-app: %s (build the target logic_pack or give --pack)\n", noPack.c_str());
    return 2;
  }
  if (window && !display && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    fprintf(stderr, "kestrovane-app: --window needs a display (or SDL_VIDEODRIVER)\n");
    return 2;
  }
  // A folder the pictures cannot go into is refused now, not after the run.
  const std::string noOut = window || out.empty() ? "" : CRunArgs::MakeFolderRefusal("--out", out);
  if (!noOut.empty()) {
    fprintf(stderr, "kestrovane-app: %s\n", noOut.c_str());
    CAppOptions::Usage(stderr);
    return 2;
  }
  if (!window) ui::Speech::shared().setAudible(false);
  std::string docs;
  if (!window) {
    char tmpl[] = "/tmp/kestrovane-app-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
      fprintf(stderr, "cannot make a documents folder\n");
      return 1;
    }
    docs = tmpl;
    // From here on a stop signal ends the run through its own end, which
    // removes this folder.
    CatchStopSignals();
    StaticTools::setAppDocDir(docs);
    if (out.empty()) out = docs + "/screens";
  }
  // The core's log lines go to a file, not among the run's steps: the
  // window's into its work folder, which stays; the headless run's beside its
  // pictures, as its work folder goes at the end.
  std::string log = AppDelegate::workPath() + "/log.txt";
  if (!window) {
    std::error_code ec;
    fs::create_directories(out, ec);
    log = (fs::absolute(out) / "log.txt").string();
    fs::remove(log, ec);  // an earlier run's, into the same folder
    // So are its pictures: the folder then shows this run's alone.
    const std::vector<std::string> earlier = CRunPictures::ClearEarlier(out);
    if (!earlier.empty())
      printf("[out] %zu picture%s of an earlier run removed from %s\n", earlier.size(), earlier.size() == 1 ? "" : "s",
             fs::absolute(out).c_str());
  }
  SysSetConsoleFile(log.c_str());
  printf("[log] the core's log lines go to %s\n", log.c_str());
  fflush(stdout);
  int rc = 1;
  std::string stoppedLine;  // the headless run's, when it was cut short
  if (window) {
    ui::WindowHost host("Kestrovane", ui::Screen::size(), scale);
    if (!host.ok()) {
      fprintf(stderr, "kestrovane-app: no window: %s\n", host.error().c_str());
      return 1;
    }
    CatchStopSignals();
    printf("[window] %dx%d pixels, %g a point; resize it and the page follows\n",
           static_cast<int>(host.pageArea().width()), static_cast<int>(host.pageArea().height()), host.window().scale());
    rc = WindowRun(host, pack, seconds, codes, transmissionFirst);
  } else {
    {
      COffscreenHost host;
      CHeadlessRun run(host, pack, out, codes, transmissionFirst, seconds);
      rc = run.Main();
      stoppedLine = run.StoppedLine();
    }
    printf("screens: %s\n", fs::absolute(out).c_str());
  }
  if (!window) {
    const bool clean = NoThreadLeft(threadsAtStart);
    printf("%s: no thread is left\n", clean ? "OK" : "FAILED");
    if (!clean) rc = 1;
  }
  SysSetConsoleFile(nullptr);
  if (!docs.empty()) {
    if (keep || fs::absolute(out).string().rfind(docs, 0) == 0) {
      // The pictures live in the documents folder: only the work folder goes.
      std::error_code ec;
      if (!keep) fs::remove_all(fs::path(docs) / "Kestrovane", ec);
      else printf("documents folder kept: %s\n", docs.c_str());
    } else {
      std::error_code ec;
      fs::remove_all(docs, ec);
    }
  }
  // A run cut short says so last, where a reader of its end looks: the lines
  // above it are the checks of what it reached.
  if (!stoppedLine.empty()) printf("%s\n", stoppedLine.c_str());
  return rc;
}
