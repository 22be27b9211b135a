#pragma once
// Downloads adapter software into a file. The version text stays with the
// request for the worker; the back end gets only the destination path.
#include "online/core/net/IOLCBNActionDownloadDeviceSoftware.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class OLCBNActionGlobalDownloadDeviceSoftware final
    : public TOLCBNAction<IOLCBNActionDownloadDeviceSoftware, 0x90002> {
public:
    OLCBNActionGlobalDownloadDeviceSoftware();

    int Request() override;

    int SetParam(const char16_t* version, const char* dstFile) override;
    const char16_t* GetVersion() override { return m_version; }
    const char* GetDstFile() override { return m_dstFile; }
    int SetResult(int code) override;

private:
    ~OLCBNActionGlobalDownloadDeviceSoftware() override = default;

    char16_t m_version[32];
    char m_dstFile[kOLCBNPathSize];
};
