#pragma once

#include "ui/account/KSSessionInfoController.h"

// The read-only page of one rescue request.
class KSSuccorReportInfoController : public KSSessionInfoController {
public:
    KSSuccorReportInfoController() : KSSessionInfoController(KSSessionKind::Succor) {}
};
