#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/TextView.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSServiceServices.h"

class OLIOSSPAppointment;
class OLIOSSPSuccorSession;

// The read-only table of one booking or rescue request: the vehicle's current
// plate and type, then what the record holds.
class KSSessionInfoTableController : public KSFormTableController {
public:
    explicit KSSessionInfoTableController(KSSessionKind kind) : m_kind(kind) {}

    std::shared_ptr<OLIOSSPAppointment> appointment;  // maintenance and repair
    std::shared_ptr<OLIOSSPSuccorSession> succor;     // rescue
    _DEZUVUuid_t vehicleUuid = {};

    std::shared_ptr<ui::Label> vehicleNoLabel;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Label> curMileLabel;  // maintenance and repair
    std::shared_ptr<ui::Label> bespeakLabel;  // maintenance and repair
    std::shared_ptr<ui::Label> succorTypeLabel;     // rescue
    std::shared_ptr<ui::Label> succorAddressLabel;  // rescue
    std::shared_ptr<ui::Label> linkManLabel;
    std::shared_ptr<ui::Label> linkTelLabel;
    std::shared_ptr<ui::Label> statusLabel;
    std::shared_ptr<ui::TextView> remarkTextView;

    // Fills the labels once.
    void updateDataToUI();
    std::optional<std::string> updateDataToData() override { return std::nullopt; }

protected:
    void buildRows() override;
    bool titlesTakeTheirRoom() const override { return true; }

private:
    static constexpr double kRemarkMinHeight = 90;
    std::shared_ptr<ui::Label> addValueRow(const std::string& titleKey);
    void fitRemark();
    std::shared_ptr<ui::TableViewCell> remarkCell;
    KSSessionKind m_kind;
};
