#pragma once
// Downloads a service provider's logo into a file below the
// work folder (the worker names it after the picture). The picture name is cut to
// 63 characters; a destination of 512 bytes or more is kept empty.
#include "online/core/net/IOLCBNActionGroupDownloadLogo.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGroupDownloadLogo final : public TOLCBNAction<IOLCBNActionGroupDownloadLogo, 0x70002> {
public:
    COLCBNActionGroupDownloadLogo();

    int Request() override;
    int SetParam(const char16_t* picName, const char* dstFile) override;
    const char16_t* GetPicName() override;
    const char* GetDstFile() override;
    int SetResult(int code) override;

private:
    ~COLCBNActionGroupDownloadLogo() override = default;

    char16_t m_szPicName[64];
    char m_szDstFile[kOLCBNPathSize];
};
