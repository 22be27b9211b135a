#pragma once

#include "ui/account/KSSessionEditController.h"

// The form of a new rescue request of the vehicle.
class KSSuccorReportEditController : public KSSessionEditController {
public:
    KSSuccorReportEditController() : KSSessionEditController(KSSessionKind::Succor) {}
};
