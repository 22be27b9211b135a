#pragma once

#include "ui/account/KSPagedSearchController.h"

// The bulletins of the vehicle's provider: each row the first picture and
// the title; a row opens the bulletin's page.
class KSServiceMsgsController : public KSPagedSearchController {
public:
    KSServiceMsgsController();

protected:
    std::shared_ptr<ui::TableViewCell> makeCell() const override;
    Record readRecord(int row) override;
    void fillCell(ui::TableViewCell& cell, const Record& record) override;
    void clearCell(ui::TableViewCell& cell) const override;
    void openRecord(const Record& record) override;
};
