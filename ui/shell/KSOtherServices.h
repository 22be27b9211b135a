#pragma once
// What the shell's side pages (settings, adapter log) ask of the facade, in
// one place so that a test can answer in its stead. By default every call
// goes to the global manager.
#include <functional>

#include "client/facade/DEZUVTypes.h"

class DEZUVDataChunnelLogRecord;

struct KSOtherServices {
    // The five per-account switches.
    std::function<bool()> isScreenLongLight;
    std::function<void(bool)> setScreenLongLight;
    std::function<bool()> isShakeChangeSkin;
    std::function<void(bool)> setShakeChangeSkin;
    std::function<bool()> isWarnVoiceTishi;
    std::function<void(bool)> setWarnVoiceTishi;
    std::function<bool()> isWarnTishiContentSpeak;
    std::function<void(bool)> setWarnTishiContentSpeak;
    std::function<bool()> isDeviceConnectedSucTishiSpeak;
    std::function<void(bool)> setDeviceConnectedSucTishiSpeak;

    // The adapter's data-channel log.
    std::function<bool(bool)> dataChunnelLogEnable;  // false: not taken
    std::function<bool()> dataChunnelLogIsEnabled;
    std::function<bool()> dataChunnelLogBeginIter;
    std::function<bool()> dataChunnelLogEndIter;
    std::function<int()> dataChunnelLogGetRecordCount;
    std::function<bool(DEZUVDataChunnelLogRecord*, int)> dataChunnelLogGetRecord;
    std::function<DEZUVText(const DEZUVDataChunnelLogRecord*)> dataChunnelLogGetRecordFilePathByRecord;
    std::function<bool(const DEZUVDataChunnelLogRecord*)> dataChunnelLogDelRecord;
    std::function<bool()> dataChunnelLogDelAllRecord;

    // The calls as the screens make them.
    static KSOtherServices& shared();
    // Every call to the facade.
    static KSOtherServices facade();
};
