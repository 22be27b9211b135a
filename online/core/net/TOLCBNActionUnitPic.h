#pragma once
// The shared part of the unit picture downloads (skin, meter-board unit and
// diagnosis unit pictures): the picture's name as the unit's index record gives
// it, cut to 63 characters, and the file to store the picture in (a path of 512
// bytes or more is stored empty). The result is the code alone; on failure the
// file may be missing or unchanged.
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

template <class TIface, int kKind>
class TOLCBNActionUnitPic : public TOLCBNAction<TIface, kKind> {
public:
    TOLCBNActionUnitPic()
    {
        SysMemSet(m_picName, 0, sizeof(m_picName));
        SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
    }

    // Slot 9.
    int SetParam(const char16_t* picName, const char* dstFile) override
    {
        OLCBNSetText(m_picName, picName);
        OLCBNSetPath(m_dstFile, dstFile);
        return 0;
    }
    const char16_t* GetPicName() override { return m_picName; }
    const char* GetDstFile() override { return m_dstFile; }
    // Slot 12.
    int SetResult(int code) override
    {
        this->m_nRet = code;
        return 0;
    }

private:
    char16_t m_picName[64];
    char m_dstFile[kOLCBNPathSize];
};
