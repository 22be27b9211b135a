#pragma once
// Key test of the request manager's pending list: a request matches its id.
#include "online/core/net/IOLCBNAction.h"

class COLNetActionCompare {
public:
    static bool IsMatch(IOLCBNAction* const& item, const unsigned& id)
    {
        return item != nullptr && item->GetID() == id;
    }
};
