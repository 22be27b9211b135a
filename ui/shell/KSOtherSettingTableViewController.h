#pragma once
// The settings table: five switches and the rows that open the skin
// manager, the user's boards, diagnosis units and warning units, and the
// offline maps. Rows are numbered as the page has always numbered them; only
// the row index decides what a tap opens.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/StaticTableSource.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class KSOtherSettingTableViewController : public ui::ViewController {
public:
    enum Row {
        kRowScreenLongLight = 1,
        kRowShakeChangeSkin = 2,
        kRowWarnVoice = 4,
        kRowWarnContent = 5,
        kRowConnectedNotice = 6,
        kRowSkinMgr = 8,
        kRowVIUnits = 9,
        kRowDiagUnits = 10,
        kRowWarnUnits = 11,
        kRowOfflineMaps = 13,
        kRowCount = 14,
    };

    // What a screen opened from a row needs before it shows (its delegate or
    // target, which live in other screen modules): the module that owns the
    // screen sets it by the screen's identifier.
    using Preparer = std::function<void(const std::shared_ptr<ui::ViewController>&)>;
    static void setScreenPreparer(const std::string& identifier, Preparer preparer);

    bool screenLongLight = true;
    bool sheckChangedSkin = true;
    bool warnVoiceTishi = true;
    bool warnCententTishi = true;
    bool deviceConnectedSucTishi = true;

    std::shared_ptr<ui::Switch> screenLongLightSwitch;
    std::shared_ptr<ui::Switch> sheckChangeSkinSwitch;
    std::shared_ptr<ui::Switch> warnVoiceTishiSwitch;
    std::shared_ptr<ui::Switch> warnContentTishiSwitch;
    std::shared_ptr<ui::Switch> deviceConnectedSucTishiSwitch;

    void loadView() override;
    void updateDataToUI();
    void updateDataToLogic();
    void didSelectRow(int row);
    std::shared_ptr<ui::TableView> tableView() const { return m_table; }

private:
    void addHeader(const std::string& key);
    std::shared_ptr<ui::Switch> addSwitchRow(const std::string& key);
    void addOpenRow(const std::string& key);

    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<ui::StaticTableSource> m_source;
};
