#include "ui/shell/AppDelegate.h"

#include <sys/xattr.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "platform/foundation/CUserDefaults.h"
#include "platform/share/FeedbackPanel.h"
#include "platform/share/UsageAnalytics.h"
#include "platform/ui/Application.h"
#include "systemlib/system/systemapi.h"
#include "ui/shell/KSAppKeys.h"
#include "ui/shell/StaticTools.h"

namespace fs = std::filesystem;

namespace {

// The application's version as the analytics component reports it.

// The version the marker file holds; nullopt when it is missing or is no number.
std::optional<long> readMarker(const fs::path& file) {
    std::ifstream in(file);
    long v = 0;
    if (in && (in >> v)) return v;
    return std::nullopt;
}

}  // namespace

AppDelegate::AppDelegate(KSAppServices services) : m_services(std::move(services)) {}

AppDelegate::~AppDelegate() = default;

std::string AppDelegate::workPath() { return StaticTools::appDocDir() + "/Kestrovane"; }

std::string AppDelegate::packPath() { return (fs::path(StaticTools::appResourceDir()) / "logic_pack.db").string(); }

std::string AppDelegate::defaultsFile(const std::string& work) {
    return (fs::path(work) / CUserDefaults::kFileName).string();
}

bool AppDelegate::prepareWorkFolder(const std::string& work, const std::string& defaultsPath) {
    std::error_code ec;
    const fs::path marker = fs::path(work) / kVersionMarker;
    bool removed = false;
    {
        CUserDefaults defaults(defaultsPath);
        const bool keyed = defaults.hasKey(kVersionKey);
        const long stored = keyed ? static_cast<long>(defaults.integerForKey(kVersionKey)) : 0;
        const std::optional<long> marked = readMarker(marker);
        // The defaults alone used to decide, so a lost defaults file cost every
        // local account's data, unsynchronised tours included: a folder whose
        // own marker names a later layout stays.
        const bool keptByDefaults = keyed && stored != 1;
        const bool keptByMarker = marked && *marked != 1;
        if (!keptByDefaults && !keptByMarker) {
            fs::remove_all(work, ec);
            removed = true;
        }
    }
    // The defaults are read again: removing the folder may have taken their file.
    fs::create_directories(work, ec);
    CUserDefaults defaults(defaultsPath);
    defaults.setInteger(kCurVersion, kVersionKey);
    defaults.synchronize();
    std::ofstream out(marker, std::ios::binary | std::ios::trunc);
    out << kCurVersion << "\n";
    return removed;
}

bool AppDelegate::addSkipBackupAttributeToItemAtURL(const std::string& path) {
    const char one = 1;
    return setxattr(path.c_str(), "user.com.apple.MobileBackup", &one, 1, 0) == 0;
}

void AppDelegate::note(const std::string& line) {
    m_log.push_back(line);
    SysLog("%s\n", line.c_str());
}

bool AppDelegate::didFinishLaunching() {
    KSAppKeys& keys = KSAppKeys::shared();
    const std::string appKey = keys.value("share_app_key");
    // 1-3: analytics, feedback and share. The feedback and share panels take
    // the key when they open; the share handlers' ids are read by the share panel.
    ui::UsageAnalytics& analytics = ui::UsageAnalytics::shared();
    analytics.start(appKey, 1, "");
    analytics.setLogEnabled(true);
    analytics.setAppVersion(StaticTools::appVersion());
    analytics.checkUpdate();

    // 4-6: the work folder in the version this program writes. The facade's
    // settings live in the same defaults file.
    const std::string defaults = defaultsFile(work);
    prepareWorkFolder(work, defaults);
    CUserDefaults::setStandard(std::make_shared<CUserDefaults>(defaults));

    // 7: the logic; blocks until it has started.
    const bool started = m_services.globalInit && m_services.globalInit(work + "/", pack, 0);
    if (!started) note("the logic did not start");

    // 8: nobody logged in keeps no vehicle connected.
    if (!m_services.isLogined() && m_services.isConnectVehicle()) m_services.disconnectVehicle();

    // 9: not to be backed up; failures ignored.
    addSkipBackupAttributeToItemAtURL(StaticTools::appDocDir() + "/");

    // 10: the map component has nothing to start on the desktop beyond its
    // key, which must be present.
    if (keys.value("map_key").empty()) note("manager start failed!");

    // 11: the keep-screen-lit setting.
    m_services.setIdleTimerDisabled(m_services.isScreenLongLight());

    // 12: global events.
    m_services.addListener(shared_from_this());
    return started;
}

void AppDelegate::attach(ui::Application& app) {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    app.addLifecycleListener(
        [weak](ui::LifeEvent e) {
            auto self = weak.lock();
            if (!self) return;
            switch (e) {
                case ui::LifeEvent::DidEnterBackground:
                    self->applicationWillResignActive();
                    self->applicationDidEnterBackground();
                    break;
                case ui::LifeEvent::WillEnterForeground: self->applicationWillEnterForeground(); break;
                case ui::LifeEvent::DidBecomeActive: self->applicationDidBecomeActive(); break;
                case ui::LifeEvent::WillTerminate: self->applicationWillTerminate(); break;
            }
        },
        ui::Owner(weak));
}

bool AppDelegate::isMultitaskingSupported() const {
    const std::optional<bool> answer = m_services.multitaskingSupported ? m_services.multitaskingSupported()
                                                                        : std::nullopt;
    return answer.value_or(false);
}

void AppDelegate::keepAlive() {
    // The platform never lets a background task expire; its log line would be
    // "beginBackgroundTaskWithExpirationHandler:1".
    m_bgTask = m_services.beginBackgroundTask();
}

void AppDelegate::endBackgroundTask() {
    if (m_bgTask != kBackgroundTaskInvalid) m_services.endBackgroundTask(m_bgTask);
    m_bgTask = kBackgroundTaskInvalid;
}

void AppDelegate::applicationWillResignActive() {
    if (isMultitaskingSupported()) {
        m_services.enterBGRun();
        m_isSpeakBKRun = true;
        m_status = 1;
    } else {
        m_services.enterBGRun();
        m_services.enterBGPause();
        m_status = 2;
    }
}

void AppDelegate::applicationDidEnterBackground() {
    if (m_status == 1) {
        // On the main thread already: the task exists before this goes on.
        keepAlive();
        if (m_isSpeakBKRun) {
            const _DEZUVUuid_t vehicle = m_services.getCurSelVehicle();
            if (m_services.getVehicleConnectStatus(vehicle) != 0 && m_services.isDeviceConnectedSucTishiSpeak())
                m_services.speak(StaticTools::getUILocalString("KSEnterBackGroundRunMode"));
            m_isSpeakBKRun = false;
        }
    }
    // The top screen hears of it from the application itself (its visible
    // screens get the background notice).
}

void AppDelegate::onEnterPause() {
    if (m_status != 1) return;
    m_services.enterBGPause();
    endBackgroundTask();
    m_status = 2;
}

void AppDelegate::applicationWillEnterForeground() {
    if (m_status == 1) endBackgroundTask();
}

void AppDelegate::applicationDidBecomeActive() {
    m_services.enterFGRun();
    m_status = 0;
}

void AppDelegate::applicationWillTerminate() {
    if (m_terminated) return;
    m_terminated = true;
    m_services.removeListener(this);
    if (m_status == 1 || m_status == 2) m_services.globalUninitNoWait();
    else m_services.globalUninit();
    for (const auto& release : terminationReleases)
        if (release) release();
}

void AppDelegate::applicationDidReceiveMemoryWarning() { m_services.memoryWarning(); }
