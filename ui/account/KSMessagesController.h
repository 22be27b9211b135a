#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSEmptyListNote.h"
#include "ui/shell/KSNaviBarView.h"

class DEZUVNotify;

// The account's notifications, read once when the view loads, each row with
// its date and a read or unread mark; a touched row opens the notification
// (with or without pictures) and marks it read; a delete mode removes
// notifications row by row. A mark or a deletion shows only once the facade
// has taken it. An empty list says so, and offers nothing to delete.
class KSMessagesController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    std::vector<std::shared_ptr<DEZUVNotify>> msgList;
    std::shared_ptr<KSNaviBarView> naviBarView;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> myTableView;
    // Over an empty list: there are no messages yet, and where they come from.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    // The date line of a row: "yyyy-MM-dd " and the read or unread text.
    static std::string dateLine(const DEZUVNotify& msg);

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void goDelete();
    void goDeleteFinish();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView& table, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath ip) override;

private:
    void setRightButton(bool deleting);
    // The note shows over an empty list; the delete button, and its mode,
    // only while there is something to delete.
    void showWhetherEmpty();
};
