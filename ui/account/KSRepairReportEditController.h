#pragma once

#include "ui/account/KSSessionEditController.h"

// The form of a new repair booking of the vehicle.
class KSRepairReportEditController : public KSSessionEditController {
public:
    KSRepairReportEditController() : KSSessionEditController(KSSessionKind::Repair) {}
};
