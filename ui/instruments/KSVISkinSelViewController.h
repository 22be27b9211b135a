// KSVISkinSelViewController.h - the skin picker: the local skins, one row
// each; a tap hands the skin's index in the local list to the target and
// leaves; the download button opens the store of shared skins.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/diagnosis/KSUnitSearchViewControllerDelegate.h"

// The local skins in the order of the local list: the index of a row is the
// index of its skin there.
std::vector<std::shared_ptr<DOZERUZSkinIdxInfo>> KSVIReadLocalSkins();

class KSVISkinSelViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public KSUnitSearchViewControllerDelegate {
public:
    std::vector<std::shared_ptr<DOZERUZSkinIdxInfo>> skinDatas;
    // Told the index of the chosen skin while the target lives (not kept).
    std::weak_ptr<void> seledTarget;
    std::function<void(int)> seledSelector;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::TableView> unitTableView;
    std::shared_ptr<ui::Button> downloadButton;

    KSVISkinSelViewController();

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void onDownload();
    void unitAddedInSearchViewController(KSUnitSearchViewController& sender) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
};
