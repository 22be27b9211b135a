/*
 * Builds the read-only page: the kind picks the title and the table, and viewDidLoad copies the
 * record and the vehicle id into that table.
 */
#include "ui/account/KSSessionInfoController.h"

namespace {
const char* titleKey(KSSessionKind k) {
    switch (k) {
        case KSSessionKind::Maintain: return "KSMaintainReportInfoController_title";
        case KSSessionKind::Repair: return "KSRepairReportInfoController_title";
        case KSSessionKind::Succor: return "KSSuccorReportInfoController_title";
    }
    return "";
}
}  // namespace

std::shared_ptr<KSFormTableController> KSSessionInfoController::makeFormTable() {
    return std::make_shared<KSSessionInfoTableController>(m_kind);
}

void KSSessionInfoController::viewDidLoad() {
    setUpForm(backBar(titleKey(m_kind)));
    auto table = contentController();
    if (!table) return;
    table->appointment = appointment;
    table->succor = succor;
    table->vehicleUuid = vehicleUuid;
    // Comes last because it reads the three fields just set; later changes to them do not reach
    // the labels.
    table->updateDataToUI();
}
