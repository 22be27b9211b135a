/*
 * Shows one meter's settings in an embedded table and carries them both ways. Loading the view
 * embeds the table handed to the constructor and fills it from the scene's fields. Finishing lets
 * the table check its input, then passes the edited values to the delegate and leaves. The table
 * works on a clone of the meter, and only a finish that passes the checks writes base information
 * back to the scene's meter.
 */
#include "ui/instruments/KSVIMeterDetailViewController.h"

#include "ui/shell/StaticTools.h"

KSVIMeterDetailViewController::KSVIMeterDetailViewController(
    std::shared_ptr<KSVIMeterDetailBaseTableViewController> table)
    : m_made(std::move(table)) {}

void KSVIMeterDetailViewController::loadView() {
    KSVIPageController::loadView();
    contentContainerView = embed(m_made);
    // The scene's own reference ends once the table is embedded; from here on the table is reached
    // only through the weak m_content, which each user locks and tests.
    m_made.reset();
}

void KSVIMeterDetailViewController::viewDidLoad() {
    KSVIPageController::viewDidLoad();
    std::weak_ptr<KSVIMeterDetailViewController> weak = self<KSVIMeterDetailViewController>();
    installBar("KSVIMeterDetailViewController_title", [weak] {
        if (auto s = weak.lock()) s->goFinish();
    });
    m_content = contentContainerView->findEmbeddedController<KSVIMeterDetailBaseTableViewController>();
    auto table = m_content.lock();
    if (!table) return;
    // The fields are copied to the table just once, here, so the meter, graphic type and flags
    // must be set before the view loads. updateDataToUI comes last because it shows what these
    // lines assign.
    table->parentController = weak;
    table->meterInfo = meterInfo ? meterInfo->clone() : nullptr;
    table->graphiceType = graphiceType;
    table->showMinValue = showMinValue;
    table->showMaxValue = showMaxValue;
    table->showAvgValue = showAvgValue;
    table->showTitle = showTitle;
    table->showUnit = showUnit;
    table->updateDataToUI();
}

void KSVIMeterDetailViewController::goFinish() {
    auto table = m_content.lock();
    if (!table) return;
    table->cancelInputStatus();
    // A title or unit longer than the meter keeps is refused whole.
    auto msg = table->textRoomRefusal();
    if (!msg) msg = table->updateDataToLogic();
    if (msg) {
        StaticTools::showAlertWithTitle(*msg, std::string(), StaticTools::getUILocalString("btn_sure"));
        return;
    }
    if (meterInfo && table->meterInfo) meterInfo->baseInfo = table->meterInfo->baseInfo;
    // The delegate may drop its last reference to this scene during the call; keep holds the
    // object alive until leave() has run.
    auto keep = shared_from_this();
    if (auto d = delegate.lock())
        d->viMeterDetailViewController(*this, meterInfo, table->graphiceType, table->showMinValue,
                                       table->showMaxValue, table->showAvgValue, table->showTitle, table->showUnit);
    leave();
}

void KSVIMeterDetailViewController::goBack() {
    if (auto table = m_content.lock()) table->cancelInputStatus();
    leave();
}
