#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDeviceFileOptDelegate.h"
#include "client/facade/DEZUVDeviceTourRecordIdx.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSEmptyListNote.h"

// The tour files the connected adapter recorded by itself and the phone does
// not have yet: the user chooses some and copies them to the phone (where they
// become tours of the vehicle) or deletes them on the adapter, and sees each
// file's state and copy progress. One file exchange of the facade, from the
// first appearance to back.
class KSOtherDeviceTourSyncViewController : public ui::ViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public DEZUVDeviceFileOptDelegate {
public:
    using Files = std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>;

    // Storyboard "other", identifier "KSOtherDeviceTourSyncViewController".
    static void registerScene();
    // The facade keeps a plain pointer to the screen while its file exchange
    // is open: a screen that goes without back ends it here.
    ~KSOtherDeviceTourSyncViewController() override;

    std::shared_ptr<Files> selFileIdxInfos;
    DEZUVDeviceTourRecordIdx tmpDeviceTourRecordIdx;
    bool bInited = false;
    bool bDisconnected = false;

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> myTableView;
    // Over the list when the adapter holds no trip.
    std::shared_ptr<KSEmptyListNote> emptyNote;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::View> optView;
    std::shared_ptr<ui::Button> syncBtn;
    std::shared_ptr<ui::Button> delBtn;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void onSyncFileBtnClick();
    void onDelFileBtnClick();
    void goBack();

    void onFileStatRecved(int result) override;
    void onSyncFile(int fileId, int procStepRatio) override;
    void onSyncFileFinished(int fileId, int finishedRet) override;
    void onVehicleNotConnected() override;
    void onSyncFileDeled(int fileId, int finishedRet) override;
    void onSyncFileDeling(int fileId) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    bool isFileIdInSeledFileIdInfos(int recordId) const;
    // "%d%@" seconds within a minute, else "%d%@%d%@" minutes and seconds.
    static std::string getGujiTime(int seconds);
    // "yyyy-MM-dd HH:mm:ss" in local time: two trips begun within one minute stay apart.
    static std::string dateText(const DEZUVDate& date);

private:
    void fileRequest(bool copy);
    void showNotice(const std::string& text);
    // The wait overlay goes on every outcome of the list request.
    void stopWaiting();
    std::shared_ptr<ui::ActivityIndicator> waitIndicator() const;
    void endSession();

    bool m_sessionOpen = false;
};
