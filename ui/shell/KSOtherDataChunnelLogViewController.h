#pragma once
// The adapter-log page: switches the core's log of the adapter's data channel,
// lists the stored log files grouped by logging run, deletes marked or all
// files, and mails the marked files as one ZIP archive.
#include <memory>
#include <string>
#include <vector>

#include "platform/mail/IMailComposeDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSODCLogRecord.h"

class KSNaviBarView;

class KSOtherDataChunnelLogViewController : public ui::ViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public IMailComposeDelegate {
public:
    enum MenuItem { kMenuDelRecord = 0, kMenuDelAllRecord = 1, kMenuSendRecord = 2 };

    std::shared_ptr<ui::View> myNaviBar;
    std::shared_ptr<KSNaviBarView> barView;
    std::shared_ptr<ui::Switch> logEnableSwitch;
    std::shared_ptr<ui::Button> loadBtn;
    std::shared_ptr<ui::TableView> myTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;
    std::vector<std::vector<KSODCLogRecord>> recordGroups;

    // Where the archive is written, and the outbox the composer sends into.
    static std::string archivePath();
    static std::string outboxFolder();

    void loadView() override;
    void viewDidLoad() override;

    void logEnableSwitchValueChanged();
    void onLoadRecordBtnClicked();
    void goBack();
    void goMore();
    void seledAction(int index);

    void insertRecord(const DEZUVDataChunnelLogRecord& record);
    void sortRecords();
    // The group and the file within it of a row; the file is -1 for a group
    // row. False beyond the last row.
    bool getGroupIdx(int* group, int* record, int row) const;
    bool isGroupAllSeled(int group) const;
    static std::string getDataSizeString(int bytes);

    void sendMailInApp();
    void displayMailPicker();
    void mailComposeControllerDidFinish(CMailComposeViewController& controller, int result, int error) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    void deleteMarked();
    void deleteAll();
    bool anyMarked() const;
};
