#pragma once

#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/IOLIOSDelegate.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSServiceServices.h"
#include "ui/account/KSSessionEditTableController.h"

// The container of a request form: back and finish on its bar, the field
// table, the wait view while the provider answers. Finishing checks the
// fields, needs an online login, sends the request and closes on success.
// Only an accepted request writes a changed plate, type or mileage back to
// the vehicle, and only onto the vehicle as it was read.
class KSSessionEditController : public KSFormController, public IOLIOSDelegate {
public:
    // The facade keeps a plain pointer to the form while its commit runs.
    ~KSSessionEditController() override;

    _DEZUVUuid_t vehicleUuid = {};
    // Called once the provider accepted the request and the form has closed:
    // the list it was opened from shows the new request at once.
    std::function<void()> onAccepted;

    KSSessionKind kind() const { return m_kind; }
    std::shared_ptr<KSSessionEditTableController> contentController() const {
        return std::dynamic_pointer_cast<KSSessionEditTableController>(formTable());
    }

    void viewDidLoad() override;
    void goCommit();
    void onFinished(int result) override;

protected:
    explicit KSSessionEditController(KSSessionKind kind) : m_kind(kind) {}
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void writeBackVehicle();
    KSSessionKind m_kind;
};
