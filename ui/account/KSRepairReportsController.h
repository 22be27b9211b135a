#pragma once

#include "ui/account/KSSessionListController.h"

// The repair bookings the vehicle's service provider holds.
class KSRepairReportsController : public KSSessionListController {
public:
    KSRepairReportsController() : KSSessionListController(KSSessionKind::Repair) {}
};
