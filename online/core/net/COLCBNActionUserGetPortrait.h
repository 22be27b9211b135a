#pragma once
// Downloads a portrait picture by its name into a file; no result beyond the code.
#include "online/core/net/IOLCBNActionUserGetPortrait.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserGetPortrait final : public TOLCBNAction<IOLCBNActionUserGetPortrait, 0x10007> {
public:
    COLCBNActionUserGetPortrait();

    int Request() override;

    int SetResult(int code) override;
    int SetParam(const char16_t* picName, const char* dstFile) override;
    const char16_t* GetPicName() override { return m_picName; }
    const char* GetDstFile() override { return m_dstFile; }

private:
    ~COLCBNActionUserGetPortrait() override = default;

    char16_t m_picName[64];
    char m_dstFile[kOLCBNPathSize];
};
