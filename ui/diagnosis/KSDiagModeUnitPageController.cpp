/*
 * Turns the unit held in idxInfo and dashBoard into table rows, and passes the results of editing
 * and removal on to the opener. Filling a cell and measuring a row both go through rowText,
 * isLeafRow and the subclass's row metrics, so the text that is measured is the text that is
 * drawn. Check rows carry ids, whose titles are looked up through KSDiagServices whenever a row is
 * measured or filled. Missing unit data gives empty texts or no check rows instead of an error.
 */
#include "ui/diagnosis/KSDiagModeUnitPageController.h"

#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

std::string KSDiagModeUnitPageController::startCondText(int startCond, uint32_t startParam) {
    // Just 2 and 3 put startParam into their text; the other conditions ignore it.
    switch (startCond) {
    case 1: return StaticTools::getUILocalString("DEZUV_DMUSC_ConnectStarted");
    case 2: return ui::format("KSDiagUnitDetailStartCondConnectedTime", startParam);
    case 3: return ui::format("KSDiagUnitDetailStartCondLoopTime", startParam);
    case 4: return StaticTools::getUILocalString("DEZUV_DMUSC_ExistTC");
    case 5: return StaticTools::getUILocalString("DEZUV_DMUSC_Manual");
    default: return std::string();
    }
}

int KSDiagModeUnitPageController::numberOfRows(ui::TableView&, int section) {
    switch (section) {
    case 0: return 2;
    case 1: return 1;
    // Root items and their leaves share one flat row index, so the count covers both kinds.
    case 2: return dashBoard && dashBoard->modeDB ? dashBoard->modeDB->totalItemNodeCnt() : 0;
    default: return 0;
    }
}

bool KSDiagModeUnitPageController::isLeafRow(ui::IndexPath ip) const {
    // False also for the other sections and without mode data, which then get the root style.
    return ip.section == 2 && dashBoard && dashBoard->modeDB && !dashBoard->modeDB->isCheckItemAtIdx(ip.row);
}

std::string KSDiagModeUnitPageController::rowText(ui::IndexPath ip) {
    auto shownOr = [](const DEZUVText& t, const char* key) {
        return t && !t->empty() ? *t : StaticTools::getUILocalString(key);
    };
    if (ip.section == 0) {
        if (!idxInfo) return std::string();
        return ip.row == 0 ? shownOr(idxInfo->title, noTitleKey()) : shownOr(idxInfo->desc, "UnitNoDesc_title");
    }
    auto mode = dashBoard ? dashBoard->modeDB : nullptr;
    if (ip.section == 1) return mode ? startCondText(mode->startCond, mode->startParam) : std::string();
    if (ip.section != 2 || !mode) return std::string();
    auto& s = KSDiagServices::shared();
    // The scratch item is shared by all rows; without clearing, a lookup that fills nothing could
    // show the previous row's title.
    m_tmpMonitorItem.clear();
    const uint32_t rootId = mode->checkItemIdAtIdx(ip.row);
    // A root row is found by its id alone, while a leaf row needs its root's id and its own leaf
    // id together.
    if (mode->isCheckItemAtIdx(ip.row))
        s.getRawModeMonitorItemById(&m_tmpMonitorItem, rootId);
    else
        s.getRawModeMonitorSubItemById(&m_tmpMonitorItem, rootId, static_cast<uint32_t>(mode->checkItemLeafIdAt(ip.row)));
    return m_tmpMonitorItem.title.value_or(std::string());
}

std::shared_ptr<ui::TableViewCell> KSDiagModeUnitPageController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    const bool leaf = isLeafRow(ip);
    auto cell = table.dequeueReusableCell(leaf ? kLeafItemCell : kRootItemCell);
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100))) {
        const RowMetrics m = leaf ? leafRowMetrics() : rootRowMetrics();
        label->setText(rowText(ip));
        // The label takes the full height measured for this row, so text that wraps has the room
        // it was measured for.
        const double h = heightForRow(table, ip);
        label->setFrame(ui::Rect(label->frame().x(), 0, m.width, h));
    }
    return cell;
}

std::string KSDiagModeUnitPageController::titleForHeader(ui::TableView&, int section) {
    const char* const keys[] = {"KSDiagUnitDetailSectionBaseInfo", "KSDiagUnitDetailSectionStartCond",
                                "KSDiagUnitDetailSectionCheckItme"};
    // The bounds check comes before the array access, as section is used directly as its index.
    return section >= 0 && section < 3 ? StaticTools::getUILocalString(keys[section]) : std::string();
}

double KSDiagModeUnitPageController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.section < 0 || ip.section > 2) return 44;
    const RowMetrics m = isLeafRow(ip) ? leafRowMetrics() : rootRowMetrics();
    return measuredRowHeight(rowText(ip), m.fontSize, m.width, m.margin);
}

std::shared_ptr<KSDiagUnitEditController<KSDiagUnitKind>> KSDiagModeUnitPageController::makeEditor() {
    auto editor = instantiate<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    // The editor gets a weak reference, so an open editor does not keep this page alive; the cast
    // shares ownership with the page's own pointer.
    if (editor)
        editor->delegate = std::weak_ptr<KSDiagModeUnitEditViewControllerDelegate>(
            std::static_pointer_cast<KSDiagModeUnitEditViewControllerDelegate>(self<KSDiagModeUnitPageController>()));
    return editor;
}

void KSDiagModeUnitPageController::notifyDeleted(const _DEZUVUuid_t& unit) {
    if (auto d = delegate.lock()) d->diagModeUnitDetailViewControllerDeledUnit(detailScreen(), unit);
}

void KSDiagModeUnitPageController::diagModeUnitEditViewControllerUpdated(
    KSDiagModeUnitEditViewController*, const std::shared_ptr<DEZUVDiagUnitIdxInfo>& info,
    const std::shared_ptr<DEZUVDiagDashBoard>& board) {
    // The opener hears of the change before the table reloads. The reload reads this page's
    // idxInfo and dashBoard, not the two arguments, which are only handed on.
    if (auto d = delegate.lock()) d->diagModeUnitDetailViewControllerUpdated(detailScreen(), info, board);
    if (contentTableView) contentTableView->reloadData();
}
