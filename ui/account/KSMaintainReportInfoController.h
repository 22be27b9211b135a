#pragma once

#include "ui/account/KSSessionInfoController.h"

// The read-only page of one maintenance booking.
class KSMaintainReportInfoController : public KSSessionInfoController {
public:
    KSMaintainReportInfoController() : KSSessionInfoController(KSSessionKind::Maintain) {}
};
