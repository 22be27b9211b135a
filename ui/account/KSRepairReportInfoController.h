#pragma once

#include "ui/account/KSSessionInfoController.h"

// The read-only page of one repair booking.
class KSRepairReportInfoController : public KSSessionInfoController {
public:
    KSRepairReportInfoController() : KSSessionInfoController(KSSessionKind::Repair) {}
};
