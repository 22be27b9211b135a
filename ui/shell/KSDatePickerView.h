#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/shell/KSDatePickerViewDelegate.h"

// The date sheet: a dimmed cover over a screen with a rounded panel holding
// a title, a date-only picker and Cancel and OK. Owners make it once, keep it
// hidden in their view and show it to ask for a date; OK (or Return on a
// wheel) tells the delegate and hides the sheet, Cancel (or Escape) only hides
// it, and the picker goes back to the date it was shown on, so that a day
// turned to and cancelled is not offered again.
class KSDatePickerView : public ui::View {
public:
    explicit KSDatePickerView(const ui::Rect& frame);

    // A visible sheet of the frame with the limits (none when unset) and texts.
    static std::shared_ptr<KSDatePickerView> createPickViewWithFrame(const ui::Rect& frame, const std::string& title,
                                                                     const std::string& okBtnTitle,
                                                                     const std::string& cancelBtnTitle,
                                                                     std::optional<long long> minDate,
                                                                     std::optional<long long> maxDate);

    void setMinDate(std::optional<long long> minDate, std::optional<long long> maxDate);
    // Shows the sheet on the date its row shows (set the limits first: the
    // date is kept within them); a row that shows none opens it on the date
    // the picker holds.
    void showWithDate(std::optional<long long> date);
    void okBtnClick();
    void cancelBtnClick();
    // Escape cancels a sheet that shows, as it cancels an alert or a menu.
    bool pageKeyDown(ui::Key key, unsigned mods) override;
    void updateFrame(const ui::Rect& rect);
    // Orientations 1, 2 portrait, 3, 4 landscape; others change nothing.
    void willRotateToInterfaceOrientation(int orientation);

    // The frames of the parts for the sheet's current size.
    ui::Rect calcPickFrame() const;
    ui::Rect calcTitleFrame() const;
    ui::Rect calcCancelBtnFrame() const;
    ui::Rect calcOkBtnFrame() const;
    ui::Rect calcBackLayerFrame() const;

    const std::shared_ptr<ui::View>& backLayer() const { return m_backLayer; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return m_datePicker; }
    const std::shared_ptr<ui::Button>& btnCancel() const { return m_btnCancel; }
    const std::shared_ptr<ui::Button>& btnOK() const { return m_btnOK; }
    // The sheet holds its delegate.
    const std::shared_ptr<KSDatePickerViewDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<KSDatePickerViewDelegate> d) { m_delegate = std::move(d); }
    std::optional<long long> selDate() const { return m_selDate; }
    void setSelDate(std::optional<long long> d) { m_selDate = d; }

    // Free for the owner: which of its date fields the sheet is editing.
    int flag = 0;

private:
    std::shared_ptr<ui::View> m_backLayer;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::DatePicker> m_datePicker;
    std::shared_ptr<ui::Button> m_btnCancel;
    std::shared_ptr<ui::Button> m_btnOK;
    std::shared_ptr<KSDatePickerViewDelegate> m_delegate;
    std::optional<long long> m_selDate;
    // The picker's date as the sheet was shown, for Cancel to go back to.
    std::optional<long long> m_shownOn;
};
