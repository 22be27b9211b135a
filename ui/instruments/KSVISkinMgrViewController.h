// KSVISkinMgrViewController.h - the skin manager: the local skins, deleted
// in the table's editing mode, never the last one. Leaving after the
// current skin was deleted makes the first remaining skin current (through
// the target when there is one).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class KSNaviBarView;

class KSVISkinMgrViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    std::vector<std::shared_ptr<DOZERUZSkinIdxInfo>> skinDatas;
    std::weak_ptr<void> seledTarget;
    std::function<void(int)> seledSelector;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::TableView> unitTableVIew;
    std::weak_ptr<KSNaviBarView> naviBarView;
    _DEZUVUuid_t curUuid{};

    KSVISkinMgrViewController();

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void goDelete();
    void goDeleteFinish();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath ip) override;
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;
};
