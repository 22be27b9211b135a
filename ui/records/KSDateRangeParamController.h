#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/records/KSDateRangeTableController.h"
#include "ui/shell/KSDatePickerView.h"

// A date-range page of a tab: begin and end buttons that open the date sheet,
// an analyse button that opens the next screen with the range (the end date's
// whole day), and the quick choices above them. The range opens on the day
// seven days ago to today, both at local midnight, and lives as long as the
// page. The sheet is made at the first date tap, over the parent's (the
// tab's) whole view, and reused.
class KSDateRangeParamController : public ui::ViewController {
public:
    static constexpr double kWeek = 604800;
    static constexpr double kDayLessOneSecond = 86399;

    DEZUVDate beginDate;
    DEZUVDate endDate;
    std::shared_ptr<ui::View> contentContainerView;
    std::shared_ptr<ui::Button> beginDateBtn;
    std::shared_ptr<ui::Button> endDateBtn;
    std::shared_ptr<ui::Button> anlysisBtn;
    std::shared_ptr<KSDatePickerView> datePickerView;
    // Found in the container when the view loads; not kept.
    std::weak_ptr<KSDateRangeTableController> statTableController;
    // The tab; not kept.
    std::weak_ptr<ui::ViewController> parentController;

    ~KSDateRangeParamController() override;

    // Keeps the tab and hands it to the quick choices.
    void setParentController(const std::shared_ptr<ui::ViewController>& parent);

    void loadView() override;
    void viewDidLoad() override;

    void loadDatePickerView();
    void beginDateBtnClick();
    void endDateBtnClick();
    // The date the sheet's OK gave, for the field its flag names.
    void onSelOK(long long date);
    void anlysisBtnClick();

    // The "%04d-%02d-%02d" text of the date's local day, and that day's
    // local midnight read back from it.
    static std::string dayText(double date);
    static double dayStart(double date);

protected:
    virtual std::shared_ptr<KSDateRangeTableController> makeTable() = 0;
    virtual std::string beginKey() const = 0;
    virtual std::string endKey() const = 0;
    virtual std::string selBeginTitleKey() const = 0;
    virtual std::string selEndTitleKey() const = 0;
    // The screen analyse opens, made from its scene.
    virtual std::shared_ptr<ui::ViewController> makeTarget() const = 0;

private:
    void setBegin(double date);
    void setEnd(double date);
    std::shared_ptr<KSDatePickerViewDelegate> m_pickerDelegate;
};
