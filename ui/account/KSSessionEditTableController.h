#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"

class DEZUVVehicleInfo;
class IOLIOSDelegate;
class KSSessionEditController;

// The field table of a request to the vehicle's service provider: the plate
// (row 0), the vehicle type (row 2, from the type picker), the contact, the
// phone and a remark, plus what the kind adds. The container calls
// finishSuperControllerLoad once to prefill from the stored vehicle.
class KSSessionEditTableController : public KSFormTableController, public KSVehicleTypeSelDelegate {
public:
    static constexpr int kVehicleTypeRow = 2;

    _DEZUVUuid_t vehicleUuid = {};
    std::weak_ptr<KSSessionEditController> parentController;
    std::optional<std::string> vehicleNo;
    uint32_t vehicleTypeID = 0;

    std::shared_ptr<ui::TextField> vehicleNoTextField;
    // Under the plate, in its row: what of the form is also saved to the car.
    std::shared_ptr<ui::Label> vehicleWriteBackLabel;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::TextField> linkManTextField;
    std::shared_ptr<ui::TextField> linkTelTextField;
    std::shared_ptr<ui::TextView> remarkTextView;
    std::shared_ptr<ui::Button> remarkEditFinishBtn;

    // Prefills the fields from the vehicle as stored.
    virtual void finishSuperControllerLoad();
    // Sends the checked request; true when the facade took it.
    virtual bool commit(IOLIOSDelegate* delegate) = 0;
    // Writes what the form changed into the vehicle as read: the plate and
    // the type into its base data, and what the kind adds; tells which parts
    // changed.
    virtual void updateVehicle(DEZUVVehicleInfo& vehicle, bool* baseChanged, bool* dynaChanged) const;

    void cancelTextEditStatus() override;
    void didSelectRow(int row) override;
    void seledVehicleType(uint32_t typeId) override;
    void onRemarkEditFinishBtnClick();
    // The remark view began or ended editing.
    void remarkEditingChanged(bool editing);

protected:
    // The fields in their rows; each kind builds its own order around them.
    // The plate's row says, in the text of `noteKey`, what of the form is
    // also saved to the car.
    std::shared_ptr<ui::TextField> addPlateRow(const std::string& noteKey);
    std::shared_ptr<ui::Label> addVehicleTypeRow();
    void addContactRows();
    void addRemarkRow();
    // Return in `from` moves to the remark view.
    void chainReturnToRemark(const std::shared_ptr<ui::TextField>& from);

    // The checks every kind shares, in their order.
    std::optional<std::string> checkVehicle() const;
    std::optional<std::string> checkContact() const;
    // Copies the plate and the contact once every check passed.
    template <class Session>
    void takeContact(Session& session) {
        vehicleNo = vehicleNoTextField->text();
        session.linkMan = linkManTextField->text();
        session.linktel = linkTelTextField->text();
        session.remark = remarkTextView->text();
    }
    std::shared_ptr<ui::View> parentView() const;
};
