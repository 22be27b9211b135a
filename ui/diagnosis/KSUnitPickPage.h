#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/shell/KSEmptyListNote.h"

// What the two pickers of units a vehicle lacks share: the account's units
// of one kind (index entries of type Info) that the vehicle does not use,
// in the account's order, read once; a tap hands the unit's id to the
// opener and pops.
template <class Info>
class KSUnitPickPage : public KSDiagPageController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Set before the view loads.
    _DEZUVUuid_t curVehicleUuid{};
    std::vector<std::shared_ptr<Info>> unitArray;
    std::shared_ptr<ui::TableView> unitTableView;
    // Over an empty list: no unit is left to add, and how to get one.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    void setCurVehicleUuid(const _DEZUVUuid_t& id) { curVehicleUuid = id; }

    void loadView() override {
        KSDiagPageController::loadView();
        view()->setBackgroundColor(ui::Color::white());
        unitTableView = std::make_shared<ui::TableView>(contentView->bounds());
        KSDiagRegisterUnitCell(*unitTableView, "UnitCell", false);
        contentView->addSubview(unitTableView);
    }

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(unitArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override {
        if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return nullptr;
        auto cell = table.dequeueReusableCell("UnitCell");
        const Info& info = *unitArray[static_cast<size_t>(ip.row)];
        KSDiagSetCellText(*cell, 100, KSDiagUnitTitle(info.title, noTitleKeyOf(info)));
        return cell;
    }
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override {
        if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
        auto keep = shared_from_this();
        tellChosen(unitArray[static_cast<size_t>(ip.row)]->uuid);
        goBack();
    }

protected:
    // What an untitled unit of the list is called; a list of more than one
    // kind names each by its own.
    virtual const char* noTitleKeyOf(const Info&) const { return m_noTitleKey; }

    // The opener hears of the chosen unit.
    virtual void tellChosen(const _DEZUVUuid_t& unit) = 0;

    // The facade's count and reader of the account's list and its test of a
    // unit in a vehicle; an entry that cannot be read is left out. With none
    // left, the note of emptyKey says so.
    void setUpPicker(const char* titleKey, const char* noTitleKey, const char* emptyKey, int count,
                     const std::function<bool(Info*, int)>& read,
                     const std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)>& inVehicle) {
        m_noTitleKey = noTitleKey;
        setUpBar(titleKey);
        unitArray.clear();
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<Info>();
            if (read(info.get(), i) && !inVehicle(info->uuid, curVehicleUuid)) unitArray.push_back(info);
        }
        auto me = self<KSUnitPickPage>();
        unitTableView->setDataSource(me);
        unitTableView->setDelegate(me);
        unitTableView->reloadData();
        emptyNote = KSEmptyListNote::addOver(*unitTableView, emptyKey);
        emptyNote->showIfEmpty(unitArray.empty());
    }

private:
    const char* m_noTitleKey = "";
};
