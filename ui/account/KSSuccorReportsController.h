#pragma once

#include "ui/account/KSSessionListController.h"

// The rescue requests the vehicle's service provider holds.
class KSSuccorReportsController : public KSSessionListController {
public:
    KSSuccorReportsController() : KSSessionListController(KSSessionKind::Succor) {}
};
