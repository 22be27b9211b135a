#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// What the four figure pages of the drive-record and fuel tabs share: rows of
// a title, a value and a unit, the begin date, the reset button with its
// confirmation, and refreshing on the global events while the page lives,
// shown or not (it listens from its view's loading to its end), and each time
// it comes into sight. A signed-in account whose figures cannot be read yet
// (its vehicle and records still opening after a sign-in) has the wait view
// over the rows, never another account's figures or zeros in their place.
class KSRecordsInfoViewController : public ui::ViewController, public IOLIOSGobalDelegate {
public:
    ~KSRecordsInfoViewController() override;

    std::shared_ptr<ui::Label> beginDateLabel;
    std::shared_ptr<ui::Button> resetBtn;

    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitIndicatorView;
    bool isWaiting() const { return waitView && !waitView->hidden(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Reads the selected vehicle's figures anew into the labels.
    virtual void fillData() = 0;
    // Asks to confirm, then clears this page's kind of figures.
    void resetBtnClick();
    void resetOk();

    void onUserLogout() override { fillData(); }
    void onVehicleSelChanged() override { fillData(); }
    // Another account is open: its figures, not those of the one before.
    void onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { fillData(); }
    void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { fillData(); }

    // "%d.%02d" by the figure pages' one rule (KSReportCalendar::decimals):
    // read at single precision, truncated toward zero (1.239 shows 1.23).
    static std::string twoDecimals(float value);
    // "yyyy-MM-dd HH:mm" in local time (24-hour: 12-hour hours without a
    // day-half mark would show 21:52 as 09:52);
    // empty for no date and for 0 s since 1970, which stands for none.
    static std::string beginText(const DEZUVDate& date);

protected:
    // Builds the rows (addRow) while the view is made.
    virtual void buildRows() = 0;
    // Clears the figures of the selected vehicle in the core.
    virtual void clearFigures() = 0;
    // A row; answers its value label. The unit label, when asked for, goes to *unit.
    std::shared_ptr<ui::Label> addRow(const std::string& titleKey, const std::string& unitKey,
                                      std::shared_ptr<ui::Label>* unit = nullptr);
    _DEZUVUuid_t selectedVehicle() const;
    // A cost row shows its figure; while the selected vehicle has no fuel
    // price and no cost was worked out, it says so in place of a cost of 0
    // (the unit hidden), so that no cost reads as made from a price.
    void showCost(ui::Label& value, ui::Label* unit, float cost, const std::string& figure) const;
    // A fuel row (litres or consumption) shows its figure; while the car's
    // fuel estimate needs an engine size the vehicle lacks, it says so in
    // place of a 0 (the unit hidden). Cost rows do the same.
    void showFuel(ui::Label& value, ui::Label* unit, const std::string& figure) const;
    // After a read: the rows show its figures, or the wait view covers them
    // while a signed-in account's figures could not be read.
    void showRead(bool readOk);

private:
    double m_nextRowY = 8;
    bool m_listening = false;
};
