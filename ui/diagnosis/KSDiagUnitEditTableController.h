#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"
#include "ui/diagnosis/KSDiagDescTextView.h"

// What the field tables of the diagnosis and warning unit editors share: the
// title field, the vehicle type, the share switch and the description with
// the button that ends its editing, and the values they hold between the
// sub-pages.
class KSDiagUnitEditTableController : public KSFormTableController, public KSVehicleTypeSelDelegate {
public:
    std::optional<std::string> unitTitle;
    std::optional<std::string> unitDesc;
    uint32_t unitVehicleType = 0;
    bool unitShared = false;
    std::weak_ptr<ui::ViewController> parentController;

    std::shared_ptr<ui::TextField> titleTextField;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Switch> shareSwitch;
    std::shared_ptr<KSDiagDescTextView> descTextView;
    std::shared_ptr<ui::Button> descFinishBtn;

    virtual void updateDataToUI() = 0;
    // Takes the title, the description and the share switch (and what a
    // kind's table adds); the text of a field's fault, nothing taken, or
    // nullopt. A diagnosis unit has nothing to refuse.
    std::optional<std::string> updateUIToData() { return updateDataToData(); }
    std::optional<std::string> updateDataToData() override;
    void cancelEditStatus() { cancelTextEditStatus(); }
    void cancelTextEditStatus() override;
    void descFinishBtnClick();
    void seledVehicleType(uint32_t typeId) override;

protected:
    // The title row, whose return ends the editing.
    void addTitleRow(const std::string& titleKey);
    // The share row and the description row after it.
    void addShareAndDescRows(const std::string& shareKey, const std::string& descKey);
    // The shared fields shown from the values.
    void updateSharedFieldsToUI();
    // The vehicle-type picker over the editor, reporting here.
    std::shared_ptr<ui::ViewController> makeVehicleTypePicker();
};
