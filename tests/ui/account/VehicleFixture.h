/*
 * Gives UI tests a vehicle core held in plain memory. install() points the callbacks of the shared
 * KSVehicleServices at one FakeVehicles object, so a test fills its fields, drives a screen, and
 * then reads the stored vehicles and the call log. The flags decide whether a request succeeds,
 * and a refused request is still logged. VehicleScreens installs the fake after the base set-up
 * and puts the saved services back before the base tear-down.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountFixture.h"
#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "ui/account/KSVehicleServices.h"

// The account's vehicles as a fake user manager keeps them, with what the
// vehicle screens asked of it.
struct FakeVehicles {
    std::vector<DEZUVVehicleInfo> vehicles;
    // Held weakly, so registering here keeps no closed screen alive; an entry has to be locked
    // before use.
    std::vector<std::weak_ptr<IOLIOSGobalDelegate>> listeners;
    _DEZUVUuid_t current = {};
    bool connected = false;
    // Reported for the current vehicle only, others read 0. It is independent of connected, so a
    // test sets both.
    int status = 0;
    // Each flag is what its callback returns; false also leaves the stored vehicles as they were.
    bool storeBase = true, storeDyna = true, storeMaintain = true, storeDevice = true, deleteOk = true, addOk = true;
    bool selectOk = true, connectOk = true;
    bool hasSP = false;
    // Requests in order, such as "add", "del 101" or "sel 100". Self checks and debug switches go
    // to their own lists.
    std::vector<std::string> calls;
    std::vector<DEZUVVehicleDeviceInfo> selfChecks;
    bool selfCheckSent = true;
    std::vector<bool> debugSwitches;
    DEZUVText version = std::string("V2.1.7");

    static _DEZUVUuid_t id(int n) {
        _DEZUVUuid_t u{};
        u.data1 = static_cast<decltype(u.data1)>(100 + n);
        return u;
    }
    // The reference points into the vector, so use it before the next add, which may move the
    // elements.
    DEZUVVehicleInfo& add(const std::string& plate = "") {
        DEZUVVehicleInfo v;
        // Numbered by the size before the push: the first vehicle gets 100, the second 101,
        // matching id(row) while nothing has been deleted.
        v.uuid = id(static_cast<int>(vehicles.size()));
        v.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
        v.baseInfo->vehicleID = plate;
        v.baseInfo->buyDate = 0.0;
        v.dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
        v.maintainInfo = std::make_shared<DEZUVVehicleMaintainInfo>();
        v.maintainInfo->lastDate = 0.0;
        v.deviceInfo = std::make_shared<DEZUVVehicleDeviceInfo>();
        vehicles.push_back(v);
        return vehicles.back();
    }
    DEZUVVehicleInfo* find(const _DEZUVUuid_t& u) {
        for (auto& v : vehicles)
            if (v.uuid == u) return &v;
        return nullptr;
    }
    // A deep copy, as the facade fills a new object.
    static void copy(const DEZUVVehicleInfo& from, DEZUVVehicleInfo* to) {
        to->uuid = from.uuid;
        // All four parts of the source must be set, since each is dereferenced; add() creates
        // them.
        to->baseInfo = std::make_shared<DEZUVVehicleBaseInfo>(*from.baseInfo);
        to->dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>(*from.dynaInfo);
        to->maintainInfo = std::make_shared<DEZUVVehicleMaintainInfo>(*from.maintainInfo);
        to->deviceInfo = std::make_shared<DEZUVVehicleDeviceInfo>(*from.deviceInfo);
    }
    // The lambdas capture this, so the object must stay in place for as long as they are
    // installed.
    void install() {
        auto& s = KSVehicleServices::shared();
        s.addListener = [this](const std::shared_ptr<IOLIOSGobalDelegate>& l) { listeners.push_back(l); };
        s.removeListener = [this](const IOLIOSGobalDelegate* l) {
            // Compares addresses without dereferencing l, and drops listeners that have already
            // gone.
            std::erase_if(listeners, [l](auto& w) { return w.expired() || w.lock().get() == l; });
        };
        s.getVehicleCount = [this] { return static_cast<int>(vehicles.size()); };
        s.getVehicleAtIdx = [this](DEZUVVehicleInfo* v, int i) {
            if (i < 0 || i >= static_cast<int>(vehicles.size())) return false;
            copy(vehicles[static_cast<size_t>(i)], v);
            return true;
        };
        s.getVehicleById = [this](DEZUVVehicleInfo* v, const _DEZUVUuid_t& u) {
            auto* f = find(u);
            if (f) copy(*f, v);
            return f != nullptr;
        };
        // Stores under a fresh id and copies only the base and maintenance facts; device and dyna
        // stay at their defaults. The id is written back so the caller can refer to the new
        // vehicle.
        s.addVehicle = [this](DEZUVVehicleInfo* v) {
            calls.push_back("add");
            if (!addOk) return false;
            auto& n = add();
            *n.baseInfo = *v->baseInfo;
            *n.maintainInfo = *v->maintainInfo;
            v->uuid = n.uuid;
            return true;
        };
        s.delVehicle = [this](const _DEZUVUuid_t& u) {
            calls.push_back("del " + std::to_string(u.data1));
            if (!deleteOk) return false;
            std::erase_if(vehicles, [&](auto& v) { return v.uuid == u; });
            return true;
        };
        s.modifyVehicleBase = [this](const _DEZUVUuid_t& u, const DEZUVVehicleBaseInfo* b) {
            calls.push_back("base");
            // The id must belong to a held vehicle when the flag is true, here and in the three
            // callbacks below.
            if (storeBase) *find(u)->baseInfo = *b;
            return storeBase;
        };
        s.modifyVehicleDyna = [this](const _DEZUVUuid_t& u, const DEZUVVehicleDynaInfo* d) {
            calls.push_back("dyna");
            if (storeDyna) *find(u)->dynaInfo = *d;
            return storeDyna;
        };
        s.modifyVehicleMaintain = [this](const _DEZUVUuid_t& u, const DEZUVVehicleMaintainInfo* m) {
            calls.push_back("maintain");
            if (storeMaintain) *find(u)->maintainInfo = *m;
            return storeMaintain;
        };
        s.modifyVehicleDevice = [this](const _DEZUVUuid_t& u, const DEZUVVehicleDeviceInfo* d) {
            calls.push_back("device " + d->btAddr.value_or(""));
            if (storeDevice) *find(u)->deviceInfo = *d;
            return storeDevice;
        };
        s.selCurVehicle = [this](const _DEZUVUuid_t& u) {
            calls.push_back("sel " + std::to_string(u.data1));
            if (!selectOk) return false;
            const bool changed = !(u == current);
            // Set before the listeners run, so one that asks for the current vehicle gets the new
            // one. Choosing the same vehicle again tells nobody.
            current = u;
            if (changed)
                for (auto& w : listeners)
                    if (auto l = w.lock()) l->onVehicleSelChanged();
            return true;
        };
        s.getCurSelVehicle = [this] { return current; };
        s.isCurVehicle = [this](const _DEZUVUuid_t& u) { return u == current; };
        s.isConnectVehicle = [this] { return connected; };
        s.isConnectVehicleById = [this](const _DEZUVUuid_t& u) { return connected && u == current; };
        s.getVehicleConnectStatusContent = [this](DEZUVConnectStatusContent* c, const _DEZUVUuid_t& u) {
            c->status = u == current ? status : 0;
            c->statusContent = "state " + std::to_string(c->status);
        };
        s.getVehicleConnectStatus = [this](const _DEZUVUuid_t& u) { return u == current ? status : 0; };
        // Only logs and answers; connected stays as it is until the test changes it, as
        // disconnectVehicle does too.
        s.connectVehicle = [this] {
            calls.push_back("connect");
            return connectOk;
        };
        s.disconnectVehicle = [this] {
            calls.push_back("disconnect");
            return true;
        };
        s.hasSPByVehicle = [this](const _DEZUVUuid_t&) { return hasSP; };
        s.deviceSelfCheck = [this](const DEZUVVehicleDeviceInfo* d) {
            selfChecks.push_back(*d);
            return selfCheckSent;
        };
        s.deviceEnableDebug = [this](const DEZUVVehicleDeviceInfo*, bool on) {
            debugSwitches.push_back(on);
            return true;
        };
        s.deviceGetVersion = [this](const DEZUVVehicleDeviceInfo*) { return version; };
    }
};

struct VehicleScreens : AccountScreens {
    FakeVehicles cars;
    // Copied while the fixture is constructed, before SetUp replaces the callbacks.
    KSVehicleServices savedVehicles = KSVehicleServices::shared();
    void SetUp() override {
        AccountScreens::SetUp();
        cars.install();
    }
    void TearDown() override {
        // The installed lambdas point into cars, which dies with the fixture; left in place they
        // would dangle in the next test.
        KSVehicleServices::shared() = savedVehicles;
        AccountScreens::TearDown();
    }
};
