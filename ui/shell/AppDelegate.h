#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/IOLIOSGobalDelegate.h"
#include "ui/shell/KSAppServices.h"

namespace ui {
class Application;
}

// The application delegate: the start-up of the components, the work folder
// and the logic, and the life-cycle states that keep the logic in step with
// the application (0 foreground, 1 background run with a background task
// held, 2 background paused). Everything runs on the main thread.
class AppDelegate : public IOLIOSGobalDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // The work folder's layout version this program writes.
    static constexpr int kCurVersion = 2;
    static constexpr const char* kVersionKey = "KestrovaneCurVersion";
    // The marker that keeps the version inside the folder too, so that a lost
    // defaults file does not cost the folder.
    static constexpr const char* kVersionMarker = "KestrovaneCurVersion";

    explicit AppDelegate(KSAppServices services = KSAppServices::shared());
    ~AppDelegate() override;

    // The documents folder + "/Kestrovane"; the pack beside the resources.
    static std::string workPath();
    static std::string packPath();

    // Start-up; the facade's answer. The remaining steps run whatever it is.
    bool didFinishLaunching();
    // Hooks the life-cycle events of the platform's application to the
    // transitions below (the desktop's "to the background" is a resign
    // followed by the entry into the background).
    void attach(ui::Application& app);

    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

    void onEnterPause() override;
    void onRemainSecondEnterPause(int seconds) override { (void)seconds; }

    bool isMultitaskingSupported() const;
    void keepAlive();
    // Sets the "user.com.apple.MobileBackup" attribute to the byte 1 on the
    // path (the platform's do-not-back-up mark); false when it could not.
    static bool addSkipBackupAttributeToItemAtURL(const std::string& path);

    // The work-folder version: the folder is removed when neither the
    // defaults (kVersionKey in `defaultsFile`) nor the marker in the folder
    // hold a version other than 1; then both are set to kCurVersion. True
    // when the folder was removed. Failures to remove are ignored.
    static bool prepareWorkFolder(const std::string& work, const std::string& defaultsFile);
    static std::string defaultsFile(const std::string& work);

    // Where this run keeps its data and finds its pack (the two paths
    // above unless the host sets others before the start).
    std::string work = workPath();
    std::string pack = packPath();

    int status() const { return m_status; }
    bool isSpeakBKRun() const { return m_isSpeakBKRun; }
    int bgTask() const { return m_bgTask; }
    static constexpr int kBackgroundTaskInvalid = 0;

    // Run at termination after the logic has stopped: the map pages' class
    // level release (set up by the application's wiring).
    std::vector<std::function<void()>> terminationReleases;
    // The log lines written (also to the system log).
    const std::vector<std::string>& log() const { return m_log; }

private:
    void endBackgroundTask();
    void note(const std::string& line);

    KSAppServices m_services;
    int m_status = 0;
    bool m_isSpeakBKRun = false;
    int m_bgTask = kBackgroundTaskInvalid;
    bool m_terminated = false;
    std::vector<std::string> m_log;
};
