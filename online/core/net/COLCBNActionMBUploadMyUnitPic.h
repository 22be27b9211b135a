#pragma once
// Uploads the picture of one of the account's own meter-board units
// (COLWorkerVISync); the service answers the name it gave the picture, kept cut
// to 63 characters. The picture file path is stored empty when it has 512 bytes
// or more.
#include "online/core/net/IOLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionMBUploadMyUnitPic final : public TOLCBNAction<IOLCBNActionMBUploadMyUnitPic, 0x30007> {
public:
    COLCBNActionMBUploadMyUnitPic();

    int Request() override;
    int SetParam(const _taguuid_t* unitId, const char* picFile) override;
    const _taguuid_t* GetUnitID() override { return &m_unitId; }
    const char* GetPicFile() override { return m_picFile; }
    int SetResult(int code, const char16_t* picName) override;
    const char16_t* GetPicName() override { return m_picName; }

private:
    char16_t m_picName[64];
    _taguuid_t m_unitId;
    char m_picFile[kOLCBNPathSize];
};
