/*
 * Stands in for the account facade and sets up the screens that talk to it. The fake fills the
 * shared KSAccountServices table with lambdas that answer from its own fields, so a test steers a
 * screen by changing a field and then reads back what the screen asked. The fixture saves that
 * table at construction, installs the fake in SetUp before the first render, and puts the saved
 * table back in TearDown. The lambdas hold a pointer to the fake, so the table must not be used
 * after the fake is gone. Taps and typing go through uitap, which refuses controls a finger cannot
 * reach.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVVehicleType.h"
#include "client/facade/IOLIOSDelegate.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSAccountServices.h"
#include "tests/platform/ui/TapKit.h"

// A facade that answers at once and remembers what the screens asked.
struct FakeAccount {
    std::vector<std::weak_ptr<IOLIOSGobalDelegate>> listeners;
    bool acceptRequests = true;
    bool online = true;
    // Each pair is account then password, but passwordChanges holds the new password first and the
    // old one second. Requests are noted before the answer is chosen, so refused ones are here
    // too.
    std::vector<std::pair<std::string, std::string>> logins, registrations, passwordChanges;
    // The code a refused password change leaves (the logic's -24 for a wrong old password).
    int passwordRefusal = -1;
    // Not owned: set when a password change is accepted, cleared when its delegate is withdrawn.
    // The fake never calls it, so the outcome stays open until a test reports one through it.
    IOLIOSDelegate* pwDelegate = nullptr;
    int logouts = 0;
    // Catalogue: brand 0x00100000 with groups of the given type counts.
    std::vector<int> groupTypes{2, 3};
    // The stored vehicle and profile.
    DEZUVVehicleInfo vehicle;
    // Separate switches, so a test can let one half of a vehicle be stored while the other half is
    // refused.
    bool storeBase = true, storeDyna = true;
    std::shared_ptr<DEZUVUserSecondaryInfo> profile = std::make_shared<DEZUVUserSecondaryInfo>();
    bool storeProfile = true;
    std::vector<DEZUVUserSecondaryInfo> storedProfiles;

    // The group number sits above the low 12 bits and starts at 1, since 0 there means the brand
    // alone: group 1 gives 0x00102000, and its first type 0x00102001.
    static uint32_t groupId(int g) { return 0x00100000u | (static_cast<uint32_t>(g + 1) << 12); }
    // The catalogue's names: one brand, its model lines and their versions,
    // the way the shipped catalogue names them.
    static std::string brandName() { return "Volkswagen"; }
    static std::string groupName(int g) {
        // Names repeat after four, so group 5 is "Passat" again while its id stays distinct.
        static const char* const names[] = {"Golf", "Passat", "Polo", "Tiguan"};
        return g >= 0 ? names[g % 4] : std::string();
    }
    static std::string typeName(int i) {
        static const char* const names[] = {"1.4T 2014", "1.6L 2015", "2.0T 2016", "1.2T 2017"};
        return i >= 0 ? names[i % 4] : std::string();
    }
    // The text of a type id as the shell's date tools write it: the group and
    // version of a type, the brand and group of a group, the brand alone.
    static std::string typeDesc(uint32_t id) {
        if (id == 0) return ui::Strings::shared().text("VehicleTypeNull");
        // Undoes the 1-based parts, so -1 means that part is absent. 0x00102001 gives group 1 and
        // type 0, "Passat-1.4T 2014"; 0x00102000 gives type -1, "Volkswagen-Passat"; 0x00100000
        // gives "Volkswagen".
        const int group = static_cast<int>((id >> 12) & 0xFFu) - 1, type = static_cast<int>(id & 0xFFFu) - 1;
        if (type >= 0) return groupName(group) + "-" + typeName(type);
        if (group >= 0) return brandName() + "-" + groupName(group);
        return brandName();
    }

    // Counts live registrations, not distinct listeners: one added twice counts twice, and one
    // destroyed without removal no longer counts.
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners)
            if (!l.expired()) ++n;
        return n;
    }
    void install() {
        vehicle.uuid.data1 = 7;
        vehicle.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
        vehicle.baseInfo->gearBoxKind = 2;
        vehicle.baseInfo->gasPrice = 7.5f;
        vehicle.dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
        vehicle.dynaInfo->totalDist = 99;
        profile->nickName = "Kim";
        auto& s = KSAccountServices::shared();
        s.addListener = [this](const std::shared_ptr<IOLIOSGobalDelegate>& l) { listeners.push_back(l); };
        s.removeListener = [this](const IOLIOSGobalDelegate* l) {
            // A listener that takes itself off in its destructor has already expired, so lock()
            // gives null and cannot match it; dropping the expired entries covers that case.
            std::erase_if(listeners, [l](auto& w) { return w.expired() || w.lock().get() == l; });
        };
        s.loginAccount = [this](const std::string& a, const std::string& p) {
            logins.emplace_back(a, p);
            return acceptRequests;
        };
        s.registerAccount = [this](const std::string& a, const std::string& p) {
            registrations.emplace_back(a, p);
            return acceptRequests;
        };
        s.logoutAccount = [this] {
            ++logouts;
            return acceptRequests;
        };
        s.isOnlineLogined = [this] { return online; };
        s.getVehicleTypeBrandCnt = [] { return 1; };
        s.getVehicleTypeBrandAtIdx = [](DEZUVVehicleType& t, int i) {
            if (i != 0) return false;
            t.typeID = 0x00100000u;
            t.name = brandName();
            return true;
        };
        s.getVehicleTypeGroupCntByBrandId = [this](uint32_t b) {
            return b == 0x00100000u ? static_cast<int>(groupTypes.size()) : 0;
        };
        s.getVehicleTypeGroupByBrandId = [this](DEZUVVehicleType& t, uint32_t, int g) {
            // The brand id is ignored because there is one brand; the index alone is checked
            // against groupTypes.
            if (g < 0 || g >= static_cast<int>(groupTypes.size())) return false;
            t.typeID = groupId(g);
            t.name = groupName(g);
            return true;
        };
        s.getVehicleTypeCntByGroupId = [this](uint32_t id) {
            for (size_t g = 0; g < groupTypes.size(); ++g)
                if (groupId(static_cast<int>(g)) == id) return groupTypes[g];
            return 0;
        };
        s.getVehicleTypeByGroupId = [](DEZUVVehicleType& t, uint32_t id, int i) {
            // Relies on a group id whose low 12 bits are clear. The index is not checked here, so
            // callers take their bound from getVehicleTypeCntByGroupId.
            t.typeID = id | static_cast<uint32_t>(i + 1);
            t.name = typeName(i);
            return true;
        };
        s.getVehicleTypeDesc = [](uint32_t id) { return typeDesc(id); };
        s.getVehicleTypeById = [](DEZUVVehicleType& t, uint32_t id) {
            const int group = static_cast<int>((id >> 12) & 0xFFu) - 1, type = static_cast<int>(id & 0xFFFu) - 1;
            // Ids outside the one brand, 0 included, are unknown.
            if ((id & 0xFFF00000u) != 0x00100000u) return false;
            t.typeID = id;
            // Gives the bare name of the most specific part, unlike typeDesc: 0x00103002 is "1.6L
            // 2015" here and "Polo-1.6L 2015" there.
            t.name = type >= 0 ? typeName(type) : group >= 0 ? groupName(group) : brandName();
            return true;
        };
        s.getSecondaryInfo = [this] {
            // Hands out a copy, so a screen's edits reach the stored profile only through
            // setSecondaryInfo.
            return profile ? std::make_shared<DEZUVUserSecondaryInfo>(*profile) : nullptr;
        };
        s.setSecondaryInfo = [this](const DEZUVUserSecondaryInfo* i) {
            // A refused profile leaves no entry in storedProfiles, unlike the password and login
            // requests.
            if (!storeProfile) return false;
            storedProfiles.push_back(*i);
            *profile = *i;
            return true;
        };
        s.modifyPassword = [this](const std::string& n, const std::string& o, IOLIOSDelegate* d) {
            passwordChanges.emplace_back(n, o);
            if (acceptRequests) pwDelegate = d;
            return acceptRequests;
        };
        s.passwordChangeRefusal = [this] { return acceptRequests ? 0 : passwordRefusal; };
        s.withdrawDelegate = [this](const IOLIOSDelegate* d) {
            // Compares first, so a form that goes late does not take away the delegate of a newer
            // request.
            if (pwDelegate == d) pwDelegate = nullptr;
        };
        s.getVehicleAtIdx = [this](DEZUVVehicleInfo* v, int i) {
            if (i != 0) return false;
            v->uuid = vehicle.uuid;
            // Fresh copies of both halves keep edits in a form apart from the stored vehicle until
            // a modify call accepts them.
            v->baseInfo = std::make_shared<DEZUVVehicleBaseInfo>(*vehicle.baseInfo);
            v->dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>(*vehicle.dynaInfo);
            return true;
        };
        s.getVehicleById = [this](DEZUVVehicleInfo* v, const _DEZUVUuid_t&) {
            // Looks the function up in the shared table at call time, so a test that replaces
            // getVehicleAtIdx changes this answer as well. The id is not compared.
            return KSAccountServices::shared().getVehicleAtIdx(v, 0);
        };
        s.modifyVehicleBase = [this](const _DEZUVUuid_t&, const DEZUVVehicleBaseInfo* b) {
            if (storeBase) *vehicle.baseInfo = *b;
            return storeBase;
        };
        s.modifyVehicleDyna = [this](const _DEZUVUuid_t&, const DEZUVVehicleDynaInfo* d) {
            if (storeDyna) *vehicle.dynaInfo = *d;
            return storeDyna;
        };
    }
};

// The host, a navigation stack over a root page and the fake facade.
struct AccountScreens : ::testing::Test {
    // Declared first and so destroyed last, after the navigation stack and its pages.
    ui::TestHost host;
    FakeAccount fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    // Built from rootPage, which must therefore stay declared above it.
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    // Copied while the fixture is constructed, before SetUp lets the fake overwrite the table.
    KSAccountServices saved = KSAccountServices::shared();

    void SetUp() override {
        ui::Strings::shared().clear();
        KSAccountScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override { KSAccountServices::shared() = saved; }

    template <class T>
    std::shared_ptr<T> push(const char* scene, const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>(scene, id);
        EXPECT_TRUE(vc);
        nav->pushViewController(vc, false);
        host.pump();
        // Asks for the view at once, so a test can use the screen's controls as soon as push
        // returns.
        vc->view();
        return vc;
    }
    std::vector<std::string> alertTitles() const {
        std::vector<std::string> out;
        // The cast is there to reach the recorder from a const method; the alerts are only read.
        for (auto& a : const_cast<ui::TestHost&>(host).recorder().alerts) out.push_back(a.title);
        return out;
    }
    std::string lastAlert() {
        auto& a = host.recorder().alerts;
        // An empty string for no alert lets a comparison fail plainly instead of reading the back
        // of an empty list.
        return a.empty() ? std::string() : a.back().title;
    }
    void closeAlerts() {
        // Answers with choice 0 until the host has no alert to answer, then empties the record so
        // that later checks see new alerts only.
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }

    // Where a finger lands on the view (tests/platform/ui/TapKit.h).
    std::optional<ui::Point> reachable(const ui::View& v) { return uitap::Reachable(host, v); }
    // A finger on the view, where the window would send it; the slides run out.
    void tap(const std::shared_ptr<ui::View>& v, const char* what = "the control") {
        // A failed ASSERT leaves this helper, not the calling test, which goes on unless it checks
        // for a fatal failure itself.
        ASSERT_TRUE(v) << what << " is missing";
        ASSERT_TRUE(uitap::Tap(host, *v)) << what << " cannot be reached by a finger";
    }
    // A tap on the field, its text erased with the delete key and the text
    // typed on the keyboard (\n is Return).
    void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        ASSERT_TRUE(uitap::TypeInto(host, *field, text)) << "the field cannot be typed into";
    }
};
