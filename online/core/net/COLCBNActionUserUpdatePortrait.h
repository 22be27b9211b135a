#pragma once
// Uploads a picture file as the account's portrait; the answer is the name the
// service gave the picture, with the score status and sync time.
#include "online/core/net/IOLCBNActionUserUpdatePortrait.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNScoreStatus.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserUpdatePortrait final : public TOLCBNAction<IOLCBNActionUserUpdatePortrait, 0x10006> {
public:
    COLCBNActionUserUpdatePortrait();

    int Request() override;

    int SetParam(const char* picFile) override;
    const char* GetPicFile() override { return m_picFile; }

    int SetResult(int code, const char16_t* picName, const tagOLUserEncourageStatusInfo_t* scoreStatus,
                  int syncTime) override;
    const char16_t* GetPicName() override { return m_picName; }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return m_scoreStatus.Get(); }
    int GetSyncTime() override { return m_nSyncTime; }

private:
    ~COLCBNActionUserUpdatePortrait() override = default;

    COLCBNScoreStatus m_scoreStatus;
    int m_nSyncTime = 0;
    char16_t m_picName[64];
    char m_picFile[kOLCBNPathSize];
};
