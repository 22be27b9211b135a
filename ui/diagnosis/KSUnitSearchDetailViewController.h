#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVSearchDelegate.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/diagnosis/KSStoreItem.h"

// One shared item of the store: its figures, picture (meter boards and
// skins) and description; whether the user has it and in which version; and
// its download, after which it is taken into use and put first in the
// current vehicle's list of its kind.
class KSUnitSearchDetailViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public DEZUVSearchDelegate {
public:
    // What the figures row shows of the user's own copy.
    struct UseState {
        bool found = false;
        bool upToDate = false;  // nothing newer to fetch: the download button hides
        uint32_t shownVersion = 0;
        // What the mark beside the versions says; empty: the mark hides. An
        // item of the user's own (its id) whose version differs from the
        // store's is not "up to date": the store holds an older or a newer
        // version of it.
        std::string markKey;
    };

    ~KSUnitSearchDetailViewController() override;

    void setIdxInfo(const KSStoreItem& info) { idxInfo = info; }
    KSStoreItem idxInfo;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::TableView> myTableView;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitIndicatorView;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void goBack();
    void goShare();
    void downloadBtnClick();
    bool isDownloading() const { return waitView && !waitView->hidden(); }
    bool hasPicture() const { return idxInfo.kind == KSStoreVIUnit || idxInfo.kind == KSStoreVISkin; }
    // Walks the user's list of the kind for a copy of the item.
    UseState useState() const;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;

    void onFinished(int result) override;

private:
    // Before a second copy of an item the user already has is made.
    void askForAnotherCopy(uint32_t versionInUse);
    void beginDownload();
    void endDownload();
    // A download taken into use once the busy boards answer.
    std::shared_ptr<bool> m_useWait;
    // The item taken into use, into the vehicle's list; refused while the
    // boards are busy, again once they answer.
    void insertIntoVehicle(const _DEZUVUuid_t& item, const _DEZUVUuid_t& vehicle);
    static void insertIntoVehicle(int kind, const _DEZUVUuid_t& item, const _DEZUVUuid_t& vehicle,
                                  std::weak_ptr<KSUnitSearchDetailViewController> page);
    std::string descText() const;
};
