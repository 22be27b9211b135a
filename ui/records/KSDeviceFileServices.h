#pragma once

#include <functional>
#include <memory>
#include <vector>

class DEZUVDeviceFileOptDelegate;
class DEZUVDeviceTourRecordIdx;

// What the adapter tour-file screen asks of the facade's file exchange, in
// one place so that a test can answer in its stead. By default every call
// goes to the facade's user manager.
struct KSDeviceFileServices {
    using Files = std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>;
    std::function<bool(DEZUVDeviceFileOptDelegate*)> begin;
    std::function<bool()> recvStat;
    std::function<void()> end;
    std::function<int()> count;
    std::function<bool(DEZUVDeviceTourRecordIdx*, int)> fileAtIdx;
    std::function<bool(DEZUVDeviceTourRecordIdx*, int)> fileById;
    std::function<bool(int*, int*, int)> status;
    std::function<bool()> allFinished;
    std::function<bool(const Files&)> syncFiles;
    std::function<bool(const Files&)> delFiles;

    static KSDeviceFileServices& shared();
    static KSDeviceFileServices facade();
};
