#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "ui/account/KSPagedSearchController.h"
#include "ui/account/KSServiceServices.h"

// The maintenance bookings, repair bookings or rescue requests that the
// vehicle's service provider holds: each row the booked day of a booking
// ("yyyy-MM-dd": its form offers a day, not a time) or the time a rescue
// was asked for ("yyyy-MM-dd HH:mm", 24-hour: without a day-half mark
// 12-hour hours would read as another time), and the provider's status; a
// row opens its info page, the button below the list the form of a new
// request of the kind. An empty list says so and how to add to it.
class KSSessionListController : public KSPagedSearchController {
public:
    static constexpr double kButtonHeight = 50;

    KSSessionKind kind() const { return m_kind; }
    std::shared_ptr<ui::Button> commitSessionBtn;

    // A rescue's time of asking, as its row shows it.
    static std::string bespeakText(const DEZUVDate& date);
    // A booking's day, as its row and its info page show it.
    static std::string bespeakDayText(const DEZUVDate& date);
    // Scene identifiers of the kind's form and info page.
    static const char* editControllerId(KSSessionKind kind);
    static const char* infoControllerId(KSSessionKind kind);

    void commitSessionBtnClick();

protected:
    explicit KSSessionListController(KSSessionKind kind);

    std::shared_ptr<ui::TableViewCell> makeCell() const override;
    Record readRecord(int row) override;
    void fillCell(ui::TableViewCell& cell, const Record& record) override;
    void openRecord(const Record& record) override;
    void addExtraViews(ui::View& root) override;

private:
    KSSessionKind m_kind;
};
