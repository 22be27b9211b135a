#pragma once

#include <cstdint>
#include <vector>

class KSDiagTraceUnitEditCheckItemSelViewController;

// The client of the trace item picker: one id in its single mode, the marked
// ids in list order in its multiple mode.
class KSDiagTraceUnitEditCheckItemSelViewControllerDelegate {
public:
    virtual ~KSDiagTraceUnitEditCheckItemSelViewControllerDelegate() = default;
    virtual void diagTraceUnitEditCheckItemSelViewControllerSeledItem(KSDiagTraceUnitEditCheckItemSelViewController&,
                                                                       uint32_t itemId) {
        (void)itemId;
    }
    virtual void diagTraceUnitEditCheckItemSelViewControllerSeledItems(KSDiagTraceUnitEditCheckItemSelViewController&,
                                                                        const std::vector<uint32_t>& itemIds) {
        (void)itemIds;
    }
};
