#pragma once

#include <cstdint>

class KSDRTourDetailStatItemSelViewController;

// Hears the item chosen in the tour's item picker.
class KSDRTourDetailStatItemSelViewControllerDelegate {
public:
    virtual ~KSDRTourDetailStatItemSelViewControllerDelegate() = default;
    virtual void drTourDetailStatItemSelViewController(KSDRTourDetailStatItemSelViewController& picker,
                                                       uint32_t seledItemId) = 0;
};
