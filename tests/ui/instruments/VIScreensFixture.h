// VIScreensFixture.h - the board screens on a fake facade: an account with
// boards, vehicles with their board lists, monitor items with ranges,
// supported graphic types and states, and a log of what the screens wrote.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/instruments/KSVIScenes.h"
#include "ui/instruments/KSVIUnitServices.h"

namespace vitest {

inline _DEZUVUuid_t Id(uint32_t n) {
    _DEZUVUuid_t id{};
    id.data1 = n;
    return id;
}

inline DEZUVMonitorValue Whole(int n) {
    DEZUVMonitorValue v;
    v.nValue = n;
    return v;
}

inline DEZUVMonitorValue Real(double d) {
    DEZUVMonitorValue v;
    v.mvk = 3;
    v.dValue = d;
    return v;
}

struct FakeVI {
    bool logined = true;
    bool removeAnswer = true;
    std::vector<DOZERUZUnitIdxInfo> units;
    struct Vehicle {
        _DEZUVUuid_t id;
        std::vector<_DEZUVUuid_t> units;
    };
    std::vector<Vehicle> vehicles;
    // Writes as "call:unit" (and the value where it matters).
    std::vector<std::string> log;
    uint32_t nextUnit = 100;

    std::vector<DEZUVMonitorItem> items;
    std::map<uint32_t, std::pair<DEZUVMonitorValue, DEZUVMonitorValue>> ranges;
    std::map<uint32_t, int> decimals;
    std::map<uint32_t, std::set<int>> types;
    std::map<uint32_t, std::vector<std::pair<std::string, int>>> states;

    void addUnit(uint32_t n, const std::string& title, int attr = 1, const std::string& desc = "") {
        DOZERUZUnitIdxInfo info;
        info.uuid = Id(n);
        info.title = title;
        info.desc = desc;
        info.attr = attr;
        units.push_back(info);
    }
    void addItem(uint32_t id, const std::string& title, int mvk, DEZUVMonitorValue lo, DEZUVMonitorValue hi,
                 std::set<int> graphicTypes = {1, 2, 3, 4, 5}) {
        DEZUVMonitorItem item;
        item.itemId = id;
        item.valueMVK = mvk;
        item.title = title;
        item.unit = mvk == 3 ? "V" : "rpm";
        items.push_back(item);
        ranges[id] = {lo, hi};
        types[id] = std::move(graphicTypes);
    }
    DOZERUZUnitIdxInfo* unit(const _DEZUVUuid_t& id) {
        for (auto& u : units)
            if (u.uuid == id) return &u;
        return nullptr;
    }
    Vehicle* vehicle(const _DEZUVUuid_t& id) {
        for (auto& v : vehicles)
            if (v.id == id) return &v;
        return nullptr;
    }
    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    void install() {
        auto& s = KSVIUnitServices::shared();
        s.isLogined = [this] { return logined; };
        s.getVehicleCount = [this] { return static_cast<int>(vehicles.size()); };
        s.getVehicleAtIdx = [this](DEZUVVehicleInfo* v, int i) {
            if (i < 0 || i >= static_cast<int>(vehicles.size())) return false;
            v->uuid = vehicles[i].id;
            return true;
        };
        s.getVehicleTypeDesc = [](uint32_t id) { return id == 0 ? std::string("NoType") : "Type" + std::to_string(id); };
        s.getUnitCnt = [this] { return static_cast<int>(units.size()); };
        s.getUnitIdxInfoAtIdx = [this](DOZERUZUnitIdxInfo* info, int i) {
            if (i < 0 || i >= static_cast<int>(units.size())) return false;
            *info = units[i];
            return true;
        };
        s.getUnitIdxInfo = [this](const _DEZUVUuid_t& id, DOZERUZUnitIdxInfo* info) {
            auto* u = unit(id);
            if (u) *info = *u;
            return u != nullptr;
        };
        s.getUnitCntInVehicle = [this](const _DEZUVUuid_t& v) {
            auto* veh = vehicle(v);
            return veh ? static_cast<int>(veh->units.size()) : 0;
        };
        s.getUnitIdxInfoInVehicle = [this](DOZERUZUnitIdxInfo* info, int i, const _DEZUVUuid_t& v) {
            auto* veh = vehicle(v);
            if (!veh || i < 0 || i >= static_cast<int>(veh->units.size())) return false;
            auto* u = unit(veh->units[i]);
            if (u) *info = *u;
            return u != nullptr;
        };
        s.hasUnitInVehicle = [this](const _DEZUVUuid_t& u, const _DEZUVUuid_t& v) {
            auto* veh = vehicle(v);
            return veh && std::find(veh->units.begin(), veh->units.end(), u) != veh->units.end();
        };
        s.insertUnitToVehicle = [this](const _DEZUVUuid_t& u, const _DEZUVUuid_t& v, int pos) {
            auto* veh = vehicle(v);
            if (!veh || pos < 0 || pos > static_cast<int>(veh->units.size())) return false;
            veh->units.insert(veh->units.begin() + pos, u);
            log.push_back("insert:" + std::to_string(u.data1) + "@" + std::to_string(pos));
            return true;
        };
        s.removeUnit = [this](const _DEZUVUuid_t& u) {
            log.push_back("remove:" + std::to_string(u.data1));
            if (!removeAnswer) return false;
            std::erase_if(units, [&](auto& x) { return x.uuid == u; });
            return true;
        };
        s.removeUnitInVehicle = [this](const _DEZUVUuid_t& u, const _DEZUVUuid_t& v) {
            log.push_back("removeInVehicle:" + std::to_string(u.data1));
            auto* veh = vehicle(v);
            if (!removeAnswer || !veh) return false;
            std::erase(veh->units, u);
            return true;
        };
        s.createUnitWithDashBoard = [this](const DOZERUZDashBoard*, const DEZUVText& t, const DEZUVText& d, uint32_t) {
            addUnit(nextUnit, t.value_or(""), 1, d.value_or(""));
            return Id(nextUnit++);
        };
        s.setUnitTitle = [this](const _DEZUVUuid_t& u, const DEZUVText& t) {
            log.push_back("title:" + t.value_or("<nil>"));
            if (auto* x = unit(u)) x->title = t;
            return true;
        };
        s.setUnitDesc = [this](const _DEZUVUuid_t& u, const DEZUVText& d) {
            log.push_back("desc:" + d.value_or("<nil>"));
            if (auto* x = unit(u)) x->desc = d;
            return true;
        };
        s.setUnitVehicleType = [this](const _DEZUVUuid_t& u, uint32_t vt) {
            log.push_back("vehicleType:" + std::to_string(vt));
            if (auto* x = unit(u)) x->vehicleType = vt;
            return true;
        };
        s.shareUnit = [this](const _DEZUVUuid_t& u) {
            log.push_back("share");
            if (auto* x = unit(u)) x->attr = x->attr == 1 ? 2 : x->attr == 4 ? 5 : x->attr;
            return true;
        };
        s.unshareUnit = [this](const _DEZUVUuid_t& u) {
            log.push_back("unshare");
            if (auto* x = unit(u)) x->attr = x->attr == 2 ? 1 : x->attr == 5 ? 4 : x->attr;
            return true;
        };
        s.setUnitSamplePic = [this](const _DEZUVUuid_t&, const std::string& p) {
            log.push_back("samplePic:" + p);
            return true;
        };
        s.getRawMonitorItemCnt = [this] { return static_cast<int>(items.size()); };
        s.getRawMonitorItemByIdx = [this](DEZUVMonitorItem* item, int i) {
            if (i < 0 || i >= static_cast<int>(items.size())) return false;
            *item = items[i];
            return true;
        };
        s.getRawMonitorItemById = [this](DEZUVMonitorItem* item, uint32_t id) {
            for (auto& x : items)
                if (x.itemId == id) {
                    *item = x;
                    return true;
                }
            return false;
        };
        s.getNumberMonitorItemMinValue = [this](DEZUVMonitorValue* v, uint32_t id) {
            auto it = ranges.find(id);
            if (it == ranges.end()) return false;
            *v = it->second.first;
            return true;
        };
        s.getNumberMonitorItemMaxValue = [this](DEZUVMonitorValue* v, uint32_t id) {
            auto it = ranges.find(id);
            if (it == ranges.end()) return false;
            *v = it->second.second;
            return true;
        };
        s.getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt = [this](uint32_t id) {
            auto it = decimals.find(id);
            return it == decimals.end() ? 0 : it->second;
        };
        s.getMonitorItemsInEnumByItemId = [this](uint32_t id) {
            auto it = states.find(id);
            if (it == states.end()) return DEZUVArray<DEZUVMonitorItemValue>();
            auto out = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemValue>>>();
            for (auto& [text, value] : it->second) {
                auto v = std::make_shared<DEZUVMonitorItemValue>();
                v->stringValue = text;
                v->dataValue = std::make_shared<DEZUVMonitorValue>(Whole(value));
                out->push_back(v);
            }
            return out;
        };
        s.isSupportGraphicType = [this](int type, uint32_t id) {
            auto it = types.find(id);
            return it != types.end() && it->second.count(type) != 0;
        };
    }
};

// The host, a navigation stack over a root page, the fake facade and the
// screens' scenes; texts show as their keys.
struct VIScreens : ::testing::Test {
    ui::TestHost host;
    FakeVI fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    KSVIUnitServices saved = KSVIUnitServices::shared();

    void SetUp() override {
        ui::Strings::shared().clear();
        KSVIScenes::registerAll();
        KSAccountScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override { KSVIUnitServices::shared() = saved; }

    template <class T>
    std::shared_ptr<T> make(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("mgr_vi", id);
        EXPECT_TRUE(vc) << id;
        return vc;
    }
    template <class T>
    void show(const std::shared_ptr<T>& vc) {
        nav->pushViewController(vc, false);
        host.pump();
        vc->view();
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
    void closeAlerts() {
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
    bool statusBarHidden() { return host.app().statusBarHidden(); }
};

}  // namespace vitest
