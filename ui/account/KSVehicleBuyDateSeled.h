#pragma once

#include "ui/account/KSVehicleDateSeled.h"

// The purchase date chosen on the editor's date sheet.
class KSVehicleBuyDateSeled : public KSVehicleDateSeled {
public:
    using KSVehicleDateSeled::KSVehicleDateSeled;

protected:
    void store(DEZUVVehicleInfo& vehicle, double date) override;
};
