#pragma once
// Logs the account off. Without an online login there is nothing to log off
// from: the request then answers 0 by itself, on the next logic turn like any
// answer, and the back end never sees it.
#include "online/core/net/IOLCBNActionUserLogoff.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserLogoff final : public TOLCBNAction<IOLCBNActionUserLogoff, 0x10003> {
public:
    int Request() override;
    int SetResult(int code) override;

private:
    ~COLCBNActionUserLogoff() override = default;
};
