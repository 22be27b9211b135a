#pragma once

#include <memory>

#include "ui/account/KSServiceServices.h"
#include "ui/account/KSSessionEditTableController.h"
#include "ui/shell/KSDatePickerView.h"

class OLIOSSPAppointment;

// The form of a maintenance or a repair booking: plate, mileage, vehicle
// type (row 2), contact, phone, the booked day (row 5, from the date sheet:
// today to 30 days on) and a remark.
class KSAppointmentEditTableController : public KSSessionEditTableController {
public:
    static constexpr int kBespeakRow = 5;
    // The largest mileage in km: what a six-digit odometer shows, a limit
    // that reads at a glance and whose metres fit the vehicle's stored total.
    static constexpr long long kMaxMileKm = 999999;
    static constexpr long long kBespeakDays = 30;

    explicit KSAppointmentEditTableController(KSSessionKind kind);

    // The request being filled (an OLIOSSPMaintainSession or an
    // OLIOSSPRepairSession by the kind).
    std::shared_ptr<OLIOSSPAppointment> session;
    uint32_t curMile = 0;  // whole km

    std::shared_ptr<ui::TextField> curMileTextField;
    std::shared_ptr<ui::Label> bespeakDateLabel;
    std::shared_ptr<KSDatePickerView> datePickView;

    void finishSuperControllerLoad() override;
    std::optional<std::string> updateDataToData() override;
    bool commit(IOLIOSDelegate* delegate) override;
    void updateVehicle(DEZUVVehicleInfo& vehicle, bool* baseChanged, bool* dynaChanged) const override;
    void didSelectRow(int row) override;
    // A day was chosen on the date sheet (seconds since 1970).
    void onSelOK(long long date);

protected:
    void buildRows() override;
    bool titlesTakeTheirRoom() const override { return true; }

private:
    KSSessionKind m_kind;
};
