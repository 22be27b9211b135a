#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ImageStore.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/shell/StaticTools.h"

// What my diagnosis units and my warning units share: the account's units
// of one kind (index entries of type Info) with the number of vehicles that
// use each, read once and then kept up to date by the detail and editor
// pages; a menu in the bar's right button, which turns into a finish button
// while the table is deleting; and the mark that something changed, which
// the page reports once, on leaving.
template <class Info>
class KSUnitListPage : public KSDiagPageController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 54;

    bool isEdited = false;
    std::vector<std::shared_ptr<Info>> unitArray;
    std::shared_ptr<ui::TableView> unitTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override {
        KSDiagPageController::loadView();
        view()->setBackgroundColor(ui::Color::white());
        unitTableView = std::make_shared<ui::TableView>(contentView->bounds());
        KSDiagRegisterUnitCell(*unitTableView, "UnitCell", true);
        contentView->addSubview(unitTableView);
    }

    void goMore() {
        auto bar = barView();
        if (!bar) return;
        auto menu = std::make_shared<ui::PopupMenu>(moreMenuItems);
        const auto& btn = bar->rightBtn();
        menu->showFrom(*view(), btn->convertRect(btn->bounds(), view().get()));
    }
    // The menu's entry by its index.
    virtual void seledUnit(int index) = 0;
    void finishEdit() {
        unitTableView->setEditing(false);
        setRightButton(false);
    }

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(unitArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override {
        if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return nullptr;
        const Info& info = *unitArray[static_cast<size_t>(ip.row)];
        auto cell = table.dequeueReusableCell("UnitCell");
        KSDiagSetCellText(*cell, 100, KSDiagUnitTitle(info.title, noTitleKeyOf(info)));
        KSDiagSetCellText(*cell, 101, KSDiagUseStatusText(KSDiagUsedVehicleCount(info.uuid, m_warn)));
        return cell;
    }
    double heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }

protected:
    // What an untitled unit of the list is called; a list of more than one
    // kind names each by its own.
    virtual const char* noTitleKeyOf(const Info&) const { return m_noTitleKey; }

    // Warning units (warn) or diagnosis units; the menu's entries by their
    // keys; the facade's count and reader of the account's list.
    void setUpList(const char* titleKey, const char* noTitleKey, bool warn, bool menuPicturesByTable,
                   const std::vector<const char*>& menuKeys, int count, const std::function<bool(Info*, int)>& read) {
        m_noTitleKey = noTitleKey;
        m_warn = warn;
        m_menuPicturesByTable = menuPicturesByTable;
        setUpBar(titleKey, StaticTools::getUILocalString("btn_menu_common"),
                 StaticTools::getUILocalString("btn_menu_pressed"), bind(&KSUnitListPage::goMore));
        unitArray.clear();
        isEdited = false;
        std::weak_ptr<KSUnitListPage> weak = self<KSUnitListPage>();
        moreMenuItems.clear();
        for (size_t i = 0; i < menuKeys.size(); ++i) {
            const int index = static_cast<int>(i);
            moreMenuItems.push_back({StaticTools::getUILocalString(menuKeys[i]), ui::Action(weak, [weak, index] {
                                         if (auto s = weak.lock()) s->seledUnit(index);
                                     }),
                                     ui::TextAlignment::Center});
        }
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<Info>();
            read(info.get(), i);
            unitArray.push_back(info);
        }
        auto me = self<KSUnitListPage>();
        unitTableView->setDataSource(me);
        unitTableView->setDelegate(me);
        unitTableView->reloadData();
    }

    void enterDeleting() {
        unitTableView->setEditing(true);
        setRightButton(true);
    }

    // The row goes only when the facade removed its unit: a unit the facade
    // kept would vanish now and come back on the next visit, and the opener
    // would be told of a change.
    void deleteRow(ui::TableView& table, ui::IndexPath ip, bool removed, bool animated) {
        if (!removed) {
            alertKey("DEZUV_Ret_failed");
            return;
        }
        unitArray.erase(unitArray.begin() + ip.row);
        isEdited = true;
        table.deleteRows({ip}, animated);
    }
    bool isRow(ui::IndexPath ip) const { return ip.row >= 0 && ip.row < static_cast<int>(unitArray.size()); }

    // The detail's callbacks: its entry refreshed or gone; both mark the list changed.
    void replaceEntry(const std::shared_ptr<Info>& idxInfo) {
        if (idxInfo)
            for (auto& entry : unitArray)
                if (entry->uuid == idxInfo->uuid) {
                    entry = idxInfo;
                    break;
                }
        unitTableView->reloadData();
        isEdited = true;
    }
    void removeEntry(const _DEZUVUuid_t& unit) {
        for (auto it = unitArray.begin(); it != unitArray.end(); ++it)
            if ((*it)->uuid == unit) {
                unitArray.erase(it);
                break;
            }
        unitTableView->reloadData();
        isEdited = true;
    }
    // The editor's new unit is used by no vehicle yet: nothing for the opener to hear of.
    void appendEntry(const std::shared_ptr<Info>& idxInfo) {
        if (idxInfo) unitArray.push_back(idxInfo);
        unitTableView->reloadData();
    }

private:
    void setRightButton(bool editing) {
        auto bar = barView();
        if (!bar) return;
        auto& btn = bar->rightBtn();
        auto& images = ui::ImageStore::shared();
        auto menuPicture = [this](const char* key) {
            return m_menuPicturesByTable ? StaticTools::getUILocalString(key) : std::string(key);
        };
        btn->setImage(images.image(editing ? "btn_finish_normal" : menuPicture("btn_menu_common")), ui::StateNormal);
        btn->setImage(images.image(editing ? "btn_finish_pressed" : menuPicture("btn_menu_pressed")),
                      ui::StateSelected);
        btn->removeAllActions();
        std::weak_ptr<KSUnitListPage> weak = self<KSUnitListPage>();
        btn->addAction(ui::ControlEvent::TouchUpInside,
                       ui::Action(weak, editing ? bind(&KSUnitListPage::finishEdit) : bind(&KSUnitListPage::goMore)));
    }

    const char* m_noTitleKey = "";
    bool m_warn = false;
    bool m_menuPicturesByTable = true;
};
