#pragma once

#include <cstdint>

class KSVIMonitorItemSelViewController;

// Told of the monitor item the user chose for a new meter.
class KSVIMonitorItemSelViewControllerDelegate {
public:
    virtual ~KSVIMonitorItemSelViewControllerDelegate() = default;
    virtual void viMonitorItemSelViewController(KSVIMonitorItemSelViewController& sender, uint32_t itemId) = 0;
};
