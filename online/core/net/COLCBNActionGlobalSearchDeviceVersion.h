#pragma once
// Asks the newest adapter software version. No parameters; goes through the
// back end's root operation, not a group.
#include "online/core/net/IOLCBNActionSearchDeviceVersion.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGlobalSearchDeviceVersion final : public TOLCBNAction<IOLCBNActionSearchDeviceVersion, 0x90001> {
public:
    COLCBNActionGlobalSearchDeviceVersion();

    int Request() override;

    int SetResult(int code, const char16_t* version) override;
    const char16_t* GetVersion() override { return m_version; }

private:
    ~COLCBNActionGlobalSearchDeviceVersion() override = default;

    char16_t m_version[32];
};
