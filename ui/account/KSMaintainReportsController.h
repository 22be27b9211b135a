#pragma once

#include "ui/account/KSSessionListController.h"

// The maintenance bookings the vehicle's service provider holds.
class KSMaintainReportsController : public KSSessionListController {
public:
    KSMaintainReportsController() : KSSessionListController(KSSessionKind::Maintain) {}
};
