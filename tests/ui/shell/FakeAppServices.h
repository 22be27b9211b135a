// FakeAppServices.h - the application's seam to the facade answered by a
// small state the test sets, with every call it receives recorded in order.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVUserStatusInfo.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "ui/shell/KSAppServices.h"

// The functions returned by services() read and change this object through its address. It must
// therefore outlive their users and stay where it is. Assigning a fresh FakeAppState to it resets
// the answers and the records, and functions handed out earlier then see the new values.
struct FakeAppState {
    bool inited = true;
    bool logined = true;
    std::string account = "driver";
    // Null unless a test sets it, and getStatInfo passes the null on.
    std::shared_ptr<DEZUVUserStatusInfo> stat;
    _DEZUVUuid_t vehicle{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // Separate from connectStatus: connectVehicle and disconnectVehicle change this flag only, so
    // a test that needs a matching status sets it too.
    bool connected = false;
    // The facade refuses to connect or disconnect: the state stays.
    bool refuseConnection = false;
    int connectStatus = 0;
    std::string statusText = "Connected";
    bool vehicleKnown = true;
    std::string plate;
    std::string btAddr, btName;
    int vehicleIdx = 0;
    bool hasSP = false;
    bool screenLongLight = false;
    bool speakConnected = true;
    // nullopt stands for a platform that gives no answer, which is different from a plain false.
    std::optional<bool> multitasking = true;
    int nextTask = 1;
    // Tasks begun and not yet ended; empty means that every task was given back.
    std::vector<int> openTasks;
    // Stays nullopt until setIdleTimerDisabled is called.
    std::optional<bool> idleDisabled;
    std::vector<std::string> calls;
    std::vector<std::string> spoken;
    int listeners = 0;

    // Names must match in full, so counting "globalUninit" leaves out "globalUninitNoWait". Each
    // comparison adds 0 or 1.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    KSAppServices services() {
        KSAppServices s;
        FakeAppState* me = this;
        // Copied into the functions below, each copy holding the same pointer to this object. Only
        // functions that use it show up in calls; plain queries, listeners and speech do not.
        const auto note = [me](const char* call) { me->calls.push_back(call); };
        // Succeeds only for language 0, so passing another language looks like a failed start. The
        // two strings are ignored.
        s.globalInit = [me, note](const std::string&, const std::string&, int language) {
            note("globalInit");
            return me->inited && language == 0;
        };
        s.globalUninit = [note] {
            note("globalUninit");
            return true;
        };
        s.globalUninitNoWait = [note] { note("globalUninitNoWait"); };
        s.enterBGRun = [note] { note("enterBGRun"); };
        s.enterBGPause = [note] { note("enterBGPause"); };
        s.enterFGRun = [note] { note("enterFGRun"); };
        s.memoryWarning = [note] { note("memoryWarning"); };
        s.addListener = [me](const std::shared_ptr<IOLIOSGobalDelegate>&) { ++me->listeners; };
        s.removeListener = [me](const IOLIOSGobalDelegate*) { --me->listeners; };
        s.isLogined = [me] { return me->logined; };
        s.getCurAccount = [me] { return me->account; };
        s.getSecondaryInfo = [] { return std::make_shared<DEZUVUserSecondaryInfo>(); };
        s.getStatInfo = [me] { return me->stat; };
        s.getCurSelVehicle = [me] { return me->vehicle; };
        s.isConnectVehicle = [me] { return me->connected; };
        // The same status is given for whichever vehicle is asked about.
        s.getVehicleConnectStatus = [me](const _DEZUVUuid_t&) { return me->connectStatus; };
        s.getVehicleConnectStatusContent = [me](DEZUVConnectStatusContent* c, const _DEZUVUuid_t&) {
            c->status = me->connectStatus;
            c->statusContent = me->statusText;
        };
        // Returns false and leaves info untouched for an unknown vehicle or one other than the
        // selected one. Empty texts are not assigned, so those fields keep the state they have in
        // a new object.
        s.getVehicle = [me](DEZUVVehicleInfo* info, const _DEZUVUuid_t& v) {
            if (!me->vehicleKnown || !(v == me->vehicle)) return false;
            info->uuid = v;
            info->baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
            if (!me->plate.empty()) info->baseInfo->vehicleID = me->plate;
            info->deviceInfo = std::make_shared<DEZUVVehicleDeviceInfo>();
            if (!me->btAddr.empty()) info->deviceInfo->btAddr = me->btAddr;
            if (!me->btName.empty()) info->deviceInfo->btName = me->btName;
            return true;
        };
        s.getVehicleIdx = [me](const _DEZUVUuid_t&) { return me->vehicleIdx; };
        // The call is noted before the refusal is checked, so a refused attempt is counted
        // although connected does not change.
        s.connectVehicle = [me, note] {
            note("connectVehicle");
            if (me->refuseConnection) return false;
            me->connected = true;
            return true;
        };
        s.disconnectVehicle = [me, note] {
            note("disconnectVehicle");
            if (me->refuseConnection) return false;
            me->connected = false;
            return true;
        };
        s.hasSPByVehicle = [me](const _DEZUVUuid_t&) { return me->hasSP; };
        s.isScreenLongLight = [me] { return me->screenLongLight; };
        s.isDeviceConnectedSucTishiSpeak = [me] { return me->speakConnected; };
        s.multitaskingSupported = [me] { return me->multitasking; };
        s.beginBackgroundTask = [me, note] {
            note("beginBackgroundTask");
            me->openTasks.push_back(me->nextTask);
            // Returns the number just stored and then moves on: the first task is 1, the next 2.
            return me->nextTask++;
        };
        s.endBackgroundTask = [me, note](int id) {
            note("endBackgroundTask");
            // Ending a number that is not open changes nothing in the list, but the call is still
            // recorded.
            std::erase(me->openTasks, id);
        };
        s.setIdleTimerDisabled = [me](bool on) { me->idleDisabled = on; };
        s.speak = [me](const std::string& text) { me->spoken.push_back(text); };
        return s;
    }
};
