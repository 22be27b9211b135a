/*
 * Lets the side pages run against a facade held in memory. FakeOther::install() fills the
 * process-wide KSOtherServices table with lambdas bound to one FakeOther, so what a page asks or
 * stores ends up in fields that a test can set and check. OtherPages owns that fake together with
 * a test host and a navigation stack, and gives each test a fresh document folder. Flags and files
 * are best set before push(), since a page may read them as it loads. TearDown puts the saved
 * table and folder back, which also ends the use of the fake's address.
 */
#pragma once
// The shell's side pages on a test host, over a navigation stack and a fake
// facade that answers at once: per-account switches that read as on until
// written, and log files of the data channel kept in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/facade/DEZUVDataChunnelLogRecord.h"
#include "platform/map/CMapOfflineDownloads.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "ui/shell/KSOtherMapController.h"
#include "ui/shell/KSOtherScenes.h"
#include "ui/shell/KSOtherServices.h"
#include "ui/shell/StaticTools.h"

struct FakeOther {
    std::map<std::string, bool> flags;  // absent: never written, reads on
    // Names in the order the setters ran, repeats included, so a test can check the sequence as
    // well as the values.
    std::vector<std::string> writes;
    int reads = 0;
    bool logEnabled = false;
    bool refuseLogEnable = false;  // the log's switch not taken
    // Each value asked for, the refused ones too.
    std::vector<bool> enables;
    int iterBegins = 0, iterEnds = 0;
    struct File {
        DEZUVDataChunnelLogRecord record;
        std::string path;
    };
    std::vector<File> files;
    std::set<std::string> undeletable;  // paths whose deletion the core refuses
    bool deleteAllOk = true;

    // Fills the whole id with one byte, so equal numbers give equal ids: two files added with run
    // 1 belong to the same run.
    static _DEZUVUuid_t run(uint8_t n)
    {
        _DEZUVUuid_t u{};
        std::memset(&u, n, sizeof u);
        return u;
    }

    // Writes a real file and the record that describes it, so the size always agrees with the
    // bytes on disk. The folder must exist already, because ofstream creates none.
    void addFile(const std::string& dir, uint8_t runId, double time, const std::string& name, const std::string& data)
    {
        File f;
        f.record.uuid = run(runId);
        f.record.time = time;
        f.record.size = static_cast<int>(data.size());
        f.path = dir + "/" + name;
        std::ofstream(f.path, std::ios::binary) << data;
        files.push_back(f);
    }
    // A record is known by its run and time, not its size, so files of one run need different
    // times or the first one is found for both. The pointer leads into files and is good only
    // until that vector changes.
    const File* find(const DEZUVDataChunnelLogRecord* r) const
    {
        for (const auto& f : files)
            if (std::memcmp(&f.record.uuid, &r->uuid, sizeof r->uuid) == 0 && f.record.time == r->time) return &f;
        return nullptr;
    }

    // The lambdas keep this object's address, so the fake must stay in place for as long as they
    // are in the shared table.
    void install()
    {
        auto& s = KSOtherServices::shared();
        // Only the pointer to the name is captured, which is enough for the string literals passed
        // below.
        auto flag = [this](const char* name) {
            return [this, name] {
                ++reads;
                auto it = flags.find(name);
                return it == flags.end() ? true : it->second;
            };
        };
        auto set = [this](const char* name) {
            return [this, name](bool on) {
                flags[name] = on;
                writes.push_back(name);
            };
        };
        s.isScreenLongLight = flag("screen");
        s.setScreenLongLight = set("screen");
        s.isShakeChangeSkin = flag("shake");
        s.setShakeChangeSkin = set("shake");
        s.isWarnVoiceTishi = flag("voice");
        s.setWarnVoiceTishi = set("voice");
        s.isWarnTishiContentSpeak = flag("content");
        s.setWarnTishiContentSpeak = set("content");
        s.isDeviceConnectedSucTishiSpeak = flag("connected");
        s.setDeviceConnectedSucTishiSpeak = set("connected");
        s.dataChunnelLogEnable = [this](bool on) {
            enables.push_back(on);
            // A refused request is on record in enables by now but leaves logEnabled as it was.
            if (refuseLogEnable) return false;
            logEnabled = on;
            return true;
        };
        s.dataChunnelLogIsEnabled = [this] { return logEnabled; };
        s.dataChunnelLogBeginIter = [this] {
            ++iterBegins;
            return true;
        };
        s.dataChunnelLogEndIter = [this] {
            ++iterEnds;
            return true;
        };
        s.dataChunnelLogGetRecordCount = [this] { return static_cast<int>(files.size()); };
        s.dataChunnelLogGetRecord = [this](DEZUVDataChunnelLogRecord* r, int i) {
            // Indexes run from 0 to size minus one; outside that the caller's record is left
            // untouched.
            if (i < 0 || i >= static_cast<int>(files.size())) return false;
            *r = files[static_cast<size_t>(i)].record;
            return true;
        };
        s.dataChunnelLogGetRecordFilePathByRecord = [this](const DEZUVDataChunnelLogRecord* r) -> DEZUVText {
            const File* f = find(r);
            if (!f) return std::nullopt;
            return f->path;
        };
        s.dataChunnelLogDelRecord = [this](const DEZUVDataChunnelLogRecord* r) {
            const File* f = find(r);
            if (!f || undeletable.count(f->path)) return false;
            std::filesystem::remove(f->path);
            // f points into files, so its distance from the start is the index: the second of
            // three files gives 1. The path is used before this line because erase invalidates f.
            files.erase(files.begin() + (f - files.data()));
            return true;
        };
        s.dataChunnelLogDelAllRecord = [this] {
            // Empties only the list; the files on disk stay until TearDown removes the folder.
            if (deleteAllOk) files.clear();
            return deleteAllOk;
        };
    }
};

struct OtherPages : ::testing::Test {
    ui::TestHost host;
    FakeOther fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    // Copied while the fixture is constructed, before SetUp installs the fake.
    KSOtherServices saved = KSOtherServices::shared();
    std::string savedDocDir = StaticTools::appDocDir();
    std::filesystem::path dir;

    void SetUp() override
    {
        // Process id and test name keep test processes running side by side out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("kv_other_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "device_log");
        StaticTools::setAppDocDir(dir.string());
        ui::Strings::shared().clear();
        KSOtherScenes::registerAll();
        CMapOfflineDownloads::setSharedStoreFile("");
        CMapOfflineDownloads::resetShared();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override
    {
        // Pages go before the services are put back, so one that stores something on its way out
        // still reaches the fake.
        nav->popToRootViewController(false);
        host.pump();
        KSOtherMapController::destory();
        CMapOfflineDownloads::resetShared();
        KSOtherServices::shared() = saved;
        StaticTools::setAppDocDir(savedDocDir);
        std::filesystem::remove_all(dir);
    }

    // An unknown id fails the test and gives null. The view() call makes sure the page's view is
    // loaded, and its controls with it, before the test uses them.
    template <class T>
    std::shared_ptr<T> push(const char* id, const char* scene = "other")
    {
        auto vc = ui::Scenes::shared().instantiateAs<T>(scene, id);
        EXPECT_TRUE(vc) << id;
        if (!vc) return nullptr;
        nav->pushViewController(vc, false);
        host.pump();
        vc->view();
        return vc;
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
    std::string lastAlertTitle()
    {
        auto& a = host.recorder().alerts;
        return a.empty() ? std::string() : a.back().title;
    }
    std::string lastAlertMessage()
    {
        auto& a = host.recorder().alerts;
        return a.empty() ? std::string() : a.back().message;
    }
    // Answers with button 0 until no alert is left open, then forgets the recorded ones so that
    // later checks start from none.
    void closeAlerts()
    {
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
};
