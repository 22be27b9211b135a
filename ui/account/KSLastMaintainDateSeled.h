#pragma once

#include "ui/account/KSVehicleDateSeled.h"

// The date of the last maintenance chosen on the editor's date sheet.
class KSLastMaintainDateSeled : public KSVehicleDateSeled {
public:
    using KSVehicleDateSeled::KSVehicleDateSeled;

protected:
    void store(DEZUVVehicleInfo& vehicle, double date) override;
};
