#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSServiceServices.h"
#include "ui/account/KSSessionInfoTableController.h"

class OLIOSSPAppointment;
class OLIOSSPSuccorSession;

// The read-only page of one record of a session list; its only action is
// going back. The list hands it the record and the vehicle before it loads.
class KSSessionInfoController : public KSFormController {
public:
    std::shared_ptr<OLIOSSPAppointment> appointment;  // maintenance and repair
    std::shared_ptr<OLIOSSPSuccorSession> succor;     // rescue
    _DEZUVUuid_t vehicleUuid = {};

    KSSessionKind kind() const { return m_kind; }
    std::shared_ptr<KSSessionInfoTableController> contentController() const {
        return std::dynamic_pointer_cast<KSSessionInfoTableController>(formTable());
    }
    void viewDidLoad() override;

protected:
    explicit KSSessionInfoController(KSSessionKind kind) : m_kind(kind) {}
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    KSSessionKind m_kind;
};
