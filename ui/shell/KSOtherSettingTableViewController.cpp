/*
 * Builds the settings list from static cells in one section and turns a tap on an opening row into
 * a pushed screen. Rows get their index from the order in which loadView appends them, and
 * didSelectRow matches that index against a fixed table of scenes. The five bool fields and the
 * five switches are separate copies, joined only by the two update methods. Other modules may
 * register a preparer by screen identifier, which runs on a new screen before it is pushed.
 */
#include "ui/shell/KSOtherSettingTableViewController.h"

#include <map>

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/StaticTools.h"

namespace {

// A function-local static is built on first use, so a preparer can be set even while other files'
// globals are still being initialised.
std::map<std::string, KSOtherSettingTableViewController::Preparer>& preparers()
{
    static std::map<std::string, KSOtherSettingTableViewController::Preparer> table;
    return table;
}

const ui::Color kPageGray = ui::Color::rgb255(236, 240, 241);

}  // namespace

void KSOtherSettingTableViewController::setScreenPreparer(const std::string& identifier, Preparer preparer)
{
    // One preparer is kept per identifier: a later one replaces the earlier, and an empty function
    // removes it.
    if (preparer)
        preparers()[identifier] = std::move(preparer);
    else
        preparers().erase(identifier);
}

// A header is an ordinary row in the same section, so it takes up an index: the first opening row
// is 8 because three headers and five switches come before it.
void KSOtherSettingTableViewController::addHeader(const std::string& key)
{
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    cell->setBackgroundColor(kPageGray);
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 12, ui::Screen::kWidth - 30, 20));
    title->setFont(ui::Font::system(13));
    title->setTextColor(ui::Color::gray(0.45));
    title->setText(StaticTools::getUILocalString(key));
    cell->contentView()->addSubview(title);
    m_source->sections[0].rows.push_back({cell, 34});
}

// Appends the row and hands back its switch, which the caller must store, as nothing else here can
// reach it by name. With no selection colour a tap on the row shows no highlight.
std::shared_ptr<ui::Switch> KSOtherSettingTableViewController::addSwitchRow(const std::string& key)
{
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 0, ui::Screen::kWidth - 90, 44));
    title->setText(StaticTools::getUILocalString(key));
    cell->contentView()->addSubview(title);
    auto sw = std::make_shared<ui::Switch>(ui::Rect(ui::Screen::kWidth - 66, 6, 51, 31));
    cell->contentView()->addSubview(sw);
    m_source->sections[0].rows.push_back({cell, -1});
    return sw;
}

// The cell does not know what it opens; that is decided only by its index in didSelectRow.
void KSOtherSettingTableViewController::addOpenRow(const std::string& key)
{
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 0, ui::Screen::kWidth - 60, 44));
    title->setText(StaticTools::getUILocalString(key));
    cell->contentView()->addSubview(title);
    m_source->sections[0].rows.push_back({cell, -1});
}

void KSOtherSettingTableViewController::loadView()
{
    m_table = std::make_shared<ui::TableView>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    m_table->setRowHeight(44);
    m_table->setBackgroundColor(kPageGray);
    m_source = std::make_shared<ui::StaticTableSource>();
    // The section must exist before the first row is added, because the row builders index
    // sections[0] unchecked.
    m_source->sections.push_back({});
    // Weak because this controller owns the source and the source owns the callback; a strong
    // reference would close a cycle and neither would be freed.
    std::weak_ptr<KSOtherSettingTableViewController> weak =
        std::static_pointer_cast<KSOtherSettingTableViewController>(shared_from_this());
    m_source->onSelect = [weak](ui::IndexPath ip) {
        if (auto self = weak.lock()) self->didSelectRow(ip.row);
    };
    setView(m_table);

    // The order of these calls is the numbering: a row inserted or moved shifts those after it,
    // and the Row enum must change with it. "SettingSkinMgr" is the ninth call, so it gets index
    // 8, which is kRowSkinMgr.
    addHeader("SettingGroupScreen");                                        // 0
    screenLongLightSwitch = addSwitchRow("SettingScreenLongLight");         // 1
    sheckChangeSkinSwitch = addSwitchRow("SettingShakeChangeSkin");         // 2
    addHeader("SettingGroupWarn");                                          // 3
    warnVoiceTishiSwitch = addSwitchRow("SettingWarnVoice");                // 4
    warnContentTishiSwitch = addSwitchRow("SettingWarnContentSpeak");       // 5
    deviceConnectedSucTishiSwitch = addSwitchRow("SettingConnectedSpeak");  // 6
    addHeader("SettingGroupUnits");                                         // 7
    addOpenRow("SettingSkinMgr");                                           // 8
    addOpenRow("SettingVIUnits");                                           // 9
    addOpenRow("SettingDiagUnits");                                         // 10
    addOpenRow("SettingWarnUnits");                                         // 11
    addHeader("SettingGroupMap");                                           // 12
    addOpenRow("SettingOfflineMaps");                                       // 13

    // Attached once all rows are in place, so the reload sees the complete list.
    m_table->setDataSource(m_source);
    m_table->setDelegate(m_source);
    m_table->reloadData();
}

void KSOtherSettingTableViewController::updateDataToUI()
{
    // Asking for the view makes sure loadView has run; until then the switch pointers are null.
    view();
    sheckChangeSkinSwitch->setOn(sheckChangedSkin);
    screenLongLightSwitch->setOn(screenLongLight);
    warnVoiceTishiSwitch->setOn(warnVoiceTishi);
    warnContentTishiSwitch->setOn(warnCententTishi);
    deviceConnectedSucTishiSwitch->setOn(deviceConnectedSucTishi);
}

// The reverse of updateDataToUI: the switches win and the fields are overwritten. Until it is
// called, a turned switch leaves its field at the old value.
void KSOtherSettingTableViewController::updateDataToLogic()
{
    view();
    screenLongLight = screenLongLightSwitch->isOn();
    sheckChangedSkin = sheckChangeSkinSwitch->isOn();
    warnVoiceTishi = warnVoiceTishiSwitch->isOn();
    warnCententTishi = warnContentTishiSwitch->isOn();
    deviceConnectedSucTishi = deviceConnectedSucTishiSwitch->isOn();
}

void KSOtherSettingTableViewController::didSelectRow(int row)
{
    if (m_table) {
        // The selection is cleared first, so no row stays highlighted, whether or not it opens
        // something.
        if (auto sel = m_table->selectedRow()) m_table->deselectRow(*sel);
    }
    struct Target {
        int row;
        const char* scene;
        const char* identifier;
    };
    static const Target targets[] = {
        {kRowSkinMgr, "mgr_viskin", "KSVISkinMgrViewController"},
        {kRowVIUnits, "mgr_vi", "KSVIUnitsViewController"},
        {kRowDiagUnits, "mgr_diag", "KSDiagUnitsViewController"},
        {kRowWarnUnits, "mgr_warn", "KSWarnUnitsViewController"},
        {kRowOfflineMaps, "other", "KSOtherOfflineMapController"},
    };
    for (const auto& t : targets) {
        // Headers and switch rows match no target, so the loop runs out and the tap does nothing.
        if (t.row != row) continue;
        auto screen = ui::Scenes::shared().instantiate(t.scene, t.identifier);
        // A screen that cannot be made ends the tap quietly, with nothing prepared or pushed.
        if (!screen) return;
        auto it = preparers().find(t.identifier);
        // Runs before the push, so the screen has its delegate or target by the time it shows.
        if (it != preparers().end()) it->second(screen);
        auto p = parent();
        // Embedded, the table is not itself a page of the navigation stack, so the parent is asked
        // first; its own controller serves only when it has no parent.
        auto nav = p ? p->navigationController() : navigationController();
        if (nav) nav->pushViewController(screen, true);
        return;
    }
}
