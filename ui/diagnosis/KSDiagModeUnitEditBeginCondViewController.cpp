#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewController.h"

#include <climits>
#include <string>

#include "ui/shell/KSFigureInput.h"
#include "ui/shell/StaticTools.h"

namespace {
// The most seconds of the start parameter: a day, a limit a person reads at a
// glance, well inside what its figure holds.
constexpr long long kMaxParamSeconds = 86400;
}  // namespace

void KSDiagModeUnitEditBeginCondViewController::loadView() {
    KSDiagPageController::loadView();
    containerView = std::make_shared<ui::View>(ui::Rect(0, 10, 320, 5 * 44));
    contentView->addSubview(containerView);
    auto table = std::make_shared<KSDiagModeUnitEditBeginCondTableViewController>();
    addChild(table);
    table->view()->setFrame(containerView->bounds());
    containerView->addSubview(table->view());
    paramTitleLabel = std::make_shared<ui::Label>(ui::Rect(15, 250, 150, 40));
    contentView->addSubview(paramTitleLabel);
    paramTextField = std::make_shared<ui::TextField>(ui::Rect(170, 255, 135, 30));
    paramTextField->setBordered(true);
    contentView->addSubview(paramTextField);
}

void KSDiagModeUnitEditBeginCondViewController::viewDidLoad() {
    setUpBar("KSDiagModeUnitEditBeginCondViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSDiagModeUnitEditBeginCondViewController::goFinish));
    std::weak_ptr<ui::TextField> weakField = paramTextField;
    paramTextField->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weakField] {
        if (auto f = weakField.lock()) f->resignFirstResponder();
    }));
    auto table = containerView->findEmbeddedController<KSDiagModeUnitEditBeginCondTableViewController>();
    m_content = table;
    if (table) {
        table->delegate = std::static_pointer_cast<KSDiagModeUnitEditBeginCondTableViewControllerDelegate>(
            self<KSDiagModeUnitEditBeginCondViewController>());
        table->startCond = startCond;
        table->updateDataToUI();
    }
    paramTextField->setText(std::to_string(startParam));
    updateParamRow();
}

void KSDiagModeUnitEditBeginCondViewController::updateParamRow() {
    if (startCond < 1 || startCond > 5) return;
    const bool withParam = startCond == 2 || startCond == 3;
    if (withParam)
        paramTitleLabel->setText(StaticTools::getUILocalString(startCond == 2 ? "DiagModeUnitBeginCondConnectedTime"
                                                                              : "DiagModeUnitBeginCondLoopTime"));
    paramTitleLabel->setHidden(!withParam);
    paramTextField->setHidden(!withParam);
}

void KSDiagModeUnitEditBeginCondViewController::diagModeUnitEditBeginCondTableViewControllerStartCondUpdated(
    KSDiagModeUnitEditBeginCondTableViewController*, int cond) {
    startCond = cond;
    updateParamRow();
}

void KSDiagModeUnitEditBeginCondViewController::goFinish() {
    paramTextField->resignFirstResponder();
    if (startCond == 2 || startCond == 3) {
        const auto& text = paramTextField->text();
        if (!text) {
            alertKey("DiagModeUnitBeginCondInputError_Null");
            return;
        }
        // Every refusal says the range: a text that is no number, one of more
        // seconds than the stored figure holds (never cut to its limit) and
        // one below a second alike, and so is a fraction the stored figure
        // would lose (7.5 is not kept as 7).
        const auto seconds = KSFigureInput::whole(text, 1, kMaxParamSeconds);
        if (!seconds) {
            alertKey("DiagModeUnitBeginCondInputError_Regule");
            return;
        }
        startParam = static_cast<int>(*seconds);
    }
    if (auto d = delegate.lock()) d->diagModeUnitEditBeginCondViewControllerUpdated(this, startCond, startParam);
    popSelf(true);
}

void KSDiagModeUnitEditBeginCondViewController::goBack() {
    paramTextField->resignFirstResponder();
    popSelf(true);
}
