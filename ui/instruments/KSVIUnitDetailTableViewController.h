#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"

// The board detail's rows: title (0), vehicle type (1, opens the type
// picker), shared in the store (2) and the description (3), whose finish
// button shows while it is being edited.
class KSVIUnitDetailTableViewController : public KSFormTableController, public KSVehicleTypeSelDelegate {
public:
    std::string unitTitle;
    uint32_t unitVehicleType = 0;
    std::string unitDesc;
    bool unitShared = false;
    // The detail page, for pushing.
    std::weak_ptr<ui::ViewController> parentController;

    std::shared_ptr<ui::TextField> titleTextField;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Switch> shareSwitch;
    std::shared_ptr<ui::TextView> descTextView;
    std::shared_ptr<ui::Button> descFinishBtn;

    void viewDidLoad() override;
    // Properties to controls.
    void updateDataToUI();
    // Controls to properties; nothing here can fail.
    std::optional<std::string> updateUIToData();
    std::optional<std::string> updateDataToData() override { return updateUIToData(); }
    // Both inputs give up the keyboard.
    void cancelEditStatus();
    void cancelTextEditStatus() override { cancelEditStatus(); }
    void textViewDidBeginEditing();
    void textViewDidEndEditing();
    void onDescFinishBtnClick();
    void didSelectRow(int row) override;
    void seledVehicleType(uint32_t typeId) override;

protected:
    void buildRows() override;
};
