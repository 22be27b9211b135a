#pragma once

#include "ui/account/KSSessionEditController.h"

// The form of a new maintenance booking of the vehicle.
class KSMaintainReportEditController : public KSSessionEditController {
public:
    KSMaintainReportEditController() : KSSessionEditController(KSSessionKind::Maintain) {}
};
