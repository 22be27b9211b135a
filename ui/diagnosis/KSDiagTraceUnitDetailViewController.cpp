/*
 * Shows a trace unit as text in four sections: title and description, begin condition, end
 * condition and check items. All of it comes from getSelStringInRowAtIndexPath, which the cells
 * and the row heights both call, so that they agree. The tmp members are scratch space that is
 * cleared for each leaf or item. Changes made in the editor come back through its delegate call,
 * which passes them on to this page's own delegate and reloads the table.
 */
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
// Used both to measure a text and to set its label's width; if the two differed, wrapped lines
// could be cut off.
constexpr double kTextWidth = 280;

std::string fmt(const std::string& f, const std::vector<ui::FormatArg>& args) {
    return ui::StringFormat::render(f, args, std::string());
}
}  // namespace

// Numbers the leaves and puts the joining word at the end of each line but the last. Two leaves
// joined by And read "1. Speed > 60 km/h And", then "2. Load > 50 %" on the next line. A missing
// condition or leaf list gives an empty string.
std::string KSDiagTraceUnitDetailViewController::condBlock(const std::shared_ptr<DEZUVDiagTraceCond>& cond) {
    if (!cond || !cond->leafConds) return std::string();
    // 1 joins with And, any other value with Or. A single leaf shows no joining word.
    const std::string joint = StaticTools::getUILocalString(cond->rel == 1 ? "And" : "Or");
    std::string block;
    int pos = 0;
    for (const auto& leaf : *cond->leafConds) {
        ++pos;
        // Cleared for each leaf because a null leaf skips the fetch below and would otherwise
        // repeat the one before it.
        tmpMonitorValue.clear();
        tmpMonitorItem.clear();
        tmpMonitorItemValue.clear();
        if (leaf) KSDiagServices::shared().traceLeafCond(leaf.get(), &tmpMonitorItem, &tmpMonitorValue, &tmpMonitorItemValue);
        const std::string title = tmpMonitorItem.title.value_or(std::string());
        // A null leaf is looked up as relation 0 and still takes a number, so the numbers keep to
        // the positions in the list.
        const std::string rel = StaticTools::diagLeafCondByRelKind(leaf ? leaf->rel : 0).value_or(std::string());
        const std::string value = tmpMonitorItemValue.stringValue.value_or(std::string());
        const std::string unit = tmpMonitorItem.unit.value_or(std::string());
        // Two formats, so that a value without a unit leaves no trailing space.
        const std::string line = unit.empty() ? fmt("%d. %@ %@ %@", {pos, title, rel, value})
                                              : fmt("%d. %@ %@ %@ %@", {pos, title, rel, value, unit});
        block = pos == 1 ? line : fmt("%@ %@\n%@", {block, joint, line});
    }
    return block;
}

std::string KSDiagTraceUnitDetailViewController::getSelStringInRowAtIndexPath(ui::IndexPath ip) {
    auto trace = dashBoard ? dashBoard->traceDB : nullptr;
    switch (ip.section) {
    case 0: {
        if (!idxInfo) return std::string();
        const DEZUVText& t = ip.row == 0 ? idxInfo->title : idxInfo->desc;
        // A missing text and an empty one both show the placeholder.
        return t && !t->empty() ? *t : StaticTools::getUILocalString(ip.row == 0 ? noTitleKey() : "UnitNoDesc_title");
    }
    case 1: return condBlock(trace ? trace->beginCond : nullptr);
    case 2: return condBlock(trace ? trace->endCond : nullptr);
    case 3: {
        if (!trace || !trace->checkItems) return std::string();
        std::string block;
        int pos = 0;
        for (uint32_t id : *trace->checkItems) {
            ++pos;
            tmpMonitorItem.clear();
            // If the fetch finds nothing, the item keeps its number with an empty title, as in "3.
            // ".
            KSDiagServices::shared().getRawTraceMonitorItemById(&tmpMonitorItem, id);
            const std::string line = fmt("%d. %@", {pos, tmpMonitorItem.title.value_or(std::string())});
            block = pos == 1 ? line : fmt("%@\n%@", {block, line});
        }
        return block;
    }
    default: return std::string();
    }
}

int KSDiagTraceUnitDetailViewController::numberOfRows(ui::TableView&, int section) {
    return section == 0 ? 2 : (section >= 1 && section <= 3 ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitDetailViewController::cellForRow(ui::TableView& table,
                                                                                  ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell(kRootItemCell);
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100))) {
        label->setText(getSelStringInRowAtIndexPath(ip));
        // Row heights differ, so a reused cell needs its label sized again each time.
        label->setFrame(ui::Rect(15, 0, kTextWidth, heightForRow(table, ip)));
    }
    return cell;
}

std::string KSDiagTraceUnitDetailViewController::titleForHeader(ui::TableView&, int section) {
    // The order must follow the section cases of getSelStringInRowAtIndexPath.
    const char* const keys[] = {"KSDiagTraceUnitDetailSectionBaseInfo", "KSDiagTraceUnitDetailSectionBeginCond",
                                "KSDiagTraceUnitDetailSectionEndCond", "KSDiagTraceUnitDetailSectionCheckItem"};
    return section >= 0 && section < 4 ? StaticTools::getUILocalString(keys[section]) : std::string();
}

// Builds the row's text again instead of storing it, so the height follows the current data.
double KSDiagTraceUnitDetailViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    const std::string text = getSelStringInRowAtIndexPath(ip);
    // An empty block is a row of the margin alone.
    return text.empty() ? 23 : measuredRowHeight(text, 17, kTextWidth, 23);
}

// Null when the scene can't be made. The editor holds this page weakly and so doesn't keep it
// alive.
std::shared_ptr<KSDiagUnitEditController<KSDiagUnitKind>> KSDiagTraceUnitDetailViewController::makeEditor() {
    auto editor = instantiate<KSDiagTraceUnitEditViewController>("KSDiagTraceUnitEditViewController");
    if (editor)
        editor->delegate = std::weak_ptr<KSDiagTraceUnitEditViewControllerDelegate>(
            std::static_pointer_cast<KSDiagTraceUnitEditViewControllerDelegate>(self<KSDiagTraceUnitDetailViewController>()));
    return editor;
}

void KSDiagTraceUnitDetailViewController::notifyDeleted(const _DEZUVUuid_t& unit) {
    if (auto d = delegate.lock()) d->diagTraceUnitDetailViewControllerDeledUnit(this, unit);
}

// The delegate hears of the change first; then the rows are built again from the idxInfo and
// dashBoard this page holds.
void KSDiagTraceUnitDetailViewController::diagTraceUnitEditViewControllerUpdated(
    KSDiagTraceUnitEditViewController*, const std::shared_ptr<DEZUVDiagUnitIdxInfo>& info,
    const std::shared_ptr<DEZUVDiagDashBoard>& board) {
    if (auto d = delegate.lock()) d->diagTraceUnitDetailViewControllerUpdated(this, info, board);
    if (contentTableView) contentTableView->reloadData();
}

// A null vehicle id asks about deleting the unit itself, any other id about the unit in that
// vehicle.
std::string KSDiagTraceUnitDetailViewController::deleteConfirmKey() const {
    return StaticTools::isNullUuid(vehicleUuid) ? "Tishi_DeleteTraceUnit" : "Tishi_DeleteVehicleTraceUnit";
}
