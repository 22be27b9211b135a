#pragma once

#include "ui/account/KSPagedSearchController.h"

// The bulletins of the vehicle's provider: each row the first picture and
// the title; a row opens the bulletin's page.
class KSServiceMsgsController : public KSPagedSearchController {
public:
    KSServiceMsgsController();

protected:
    std::shared_ptr<ui::TableViewCell> makeCell() const override;
    void fillCell(ui::TableViewCell& cell, int row) override;
    void clearCell(ui::TableViewCell& cell) const override;
    void openRow(int row) override;
};
