#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/facade/DOZERUZMeter.h"
#include "platform/ui/Switch.h"
#include "ui/account/KSFormTableController.h"
#include "ui/instruments/KSVIGraphicTypeSelViewControllerDelegate.h"

// What both settings tables of the meter detail share: the working copy of
// the meter, the graphic type with its row and picker, the five shown flags
// with their switches, and the three operations the detail screen drives.
class KSVIMeterDetailBaseTableViewController : public KSFormTableController,
                                               public KSVIGraphicTypeSelViewControllerDelegate {
public:
    // The detail screen, for its navigation controller and its view.
    std::weak_ptr<ui::ViewController> parentController;
    // The working copy being edited.
    std::shared_ptr<DOZERUZMeter> meterInfo;
    int graphiceType = 0;
    bool showMinValue = false, showMaxValue = false, showAvgValue = false, showTitle = false, showUnit = false;

    std::shared_ptr<ui::Label> graphiceTypeLabel;
    std::shared_ptr<ui::Switch> showMinValueSwitch, showMaxValueSwitch, showAvgValueSwitch, showTitleSwitch,
        showUnitSwitch;

    virtual void updateDataToUI() {}
    // nullopt when every field passed (the working copy and flags then hold
    // the input); else the text of the first failing check's key.
    virtual std::optional<std::string> updateDataToLogic() { return std::nullopt; }
    virtual void cancelInputStatus() { cancelTextEditStatus(); }
    std::optional<std::string> updateDataToData() override { return updateDataToLogic(); }

    void didSelectRow(int row) override;
    void viGraphicTypeSelViewController(KSVIGraphicTypeSelViewController& sender, int type) override;

    // The checks of a whole-number field: no text answers "<field>_Null";
    // not a number, a number with a fraction (2.9 is no count of divisions)
    // or a whole value outside lo ... hi, "<field>_Error".
    static std::optional<std::string> checkWhole(const std::optional<std::string>& text, const std::string& field,
                                                 int lo, int hi, int* value);

protected:
    // Titles such as "Time divisions" need more than the form's first column:
    // the values move right rather than the titles shrink or wrap.
    bool titlesTakeTheirRoom() const override { return true; }
    // Both tables' curve fields: at least two seconds and two divisions (a
    // curve has nothing to draw below), at most what the renderers draw.
    static std::optional<std::string> checkCurve(const std::optional<std::string>& seconds,
                                                 const std::optional<std::string>& divisions, int* secondsValue,
                                                 int* divisionsValue);
    // The row that opens the graphic-type picker.
    virtual int graphicTypeRow() const = 0;
    void pushGraphicTypePicker();
    void addGraphicTypeRow();
    void addShownSwitchRows();
    // The type's text on the graphic type row and the flags on the switches.
    void showTypeAndFlags();
    void takeFlagsFromSwitches();
};
