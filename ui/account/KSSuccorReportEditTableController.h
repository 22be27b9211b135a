#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/account/KSSessionEditTableController.h"

class OLIOSSPSuccorSession;

// The form of a rescue request: plate, kind of help (row 1, a pop-up menu),
// vehicle type (row 2), contact, phone, the place and a remark. The request
// carries the time the form was opened, and the vehicle's last recorded
// position with its address when there is one.
class KSSuccorReportEditTableController : public KSSessionEditTableController {
public:
    static constexpr int kSuccorTypeRow = 1;

    KSSuccorReportEditTableController();

    std::shared_ptr<OLIOSSPSuccorSession> session;
    std::shared_ptr<ui::Label> succorTypeLabel;
    std::shared_ptr<ui::Label> succorAddressLabel;
    // The menu's texts in menu order, and the kind each stands for.
    static const std::vector<std::pair<std::string, int>>& succorKinds();

    void finishSuperControllerLoad() override;
    std::optional<std::string> updateDataToData() override;
    bool commit(IOLIOSDelegate* delegate) override;
    void didSelectRow(int row) override;

    // Shows the menu of kinds from the kind's row.
    void onSelSuccorType();
    // Menu position chosen; a position outside the menu changes nothing.
    void onSeledSuccorKind(int position);
    // The address of the request's place arrived (nil: none found).
    void onSuccorAddress(const DEZUVText& address);

protected:
    void buildRows() override;
};
