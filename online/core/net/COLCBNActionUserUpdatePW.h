#pragma once
// Changes the account's password. The back end sends the old password before the
// new one. Both are cut to 31 characters, kept in clear only as long as the
// request lives, and wiped when it is released (or given again).
#include "online/core/net/IOLCBNActionUserUpdatePW.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserUpdatePW final : public TOLCBNAction<IOLCBNActionUserUpdatePW, 0x10004> {
public:
    COLCBNActionUserUpdatePW();

    int Request() override;

    int SetResult(int code) override;
    int SetParam(const char16_t* oldPW, const char16_t* newPW) override;
    const char16_t* GetNewPW() override { return m_newPW; }
    const char16_t* GetOldPW() override { return m_oldPW; }

private:
    ~COLCBNActionUserUpdatePW() override;
    void Wipe();

    char16_t m_newPW[32];
    char16_t m_oldPW[32];
};
