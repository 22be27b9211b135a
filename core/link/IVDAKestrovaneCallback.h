#pragma once
// The data-access manager's call back into its vehicle manager, right after
// the maker's adapter entered state 3 (worker thread).

namespace Obd2Core {

class IVDAKestrovaneCallback {
public:
    virtual int OnDeviceReady() = 0;

protected:
    ~IVDAKestrovaneCallback() = default;
};

} // namespace Obd2Core
