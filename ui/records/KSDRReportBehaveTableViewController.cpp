/*
 * Builds a scrolling page of four equal blocks, each with a step chart, a caption and a total, and
 * refills them from the stored samples. loadView creates the graphs and labels, viewDidLoad rounds
 * the graphs' corners, and updateDataToUI copies the range and samples into the graphs and writes
 * the sums. The controller's setters only store values, so updateDataToUI has to run after them
 * for the page to change.
 */
#include "ui/records/KSDRReportBehaveTableViewController.h"

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/shell/StaticTools.h"

namespace {
// The pitch from one block to the next: the graph covers y + 6 to y + 170 and the caption row ends
// at y + 198, which leaves 2 units before the next block.
constexpr double kBlock = 200;
constexpr double kGraphHeight = 164;
}  // namespace

void KSDRReportBehaveTableViewController::loadView() {
    const double w = ui::Screen::kWidth;
    m_scroll = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, w, ui::Screen::kHeight - 105));
    m_scroll->setBackgroundColor(ui::Color::white());
    m_scroll->setContentSize({w, 4 * kBlock});
    setView(m_scroll);
    // The three arrays run in parallel and must keep one order: entry 2 is tired driving in heads,
    // graphs and counts alike.
    const char* const heads[] = {"KSDRReportBehaveUrgentAcce", "KSDRReportBehaveUrgentDece", "KSDRReportBehaveTired",
                                 "KSDRReportBehaveIdlingLong"};
    std::shared_ptr<KSDRReportItemContinusSamplesView>* graphs[] = {&urgentAccSpeedGraphicView, &urgentDecSpeedGraphiceView,
                                                                    &tiredDriveGraphiceView, &noXiHuoGraphiceView};
    std::shared_ptr<ui::Label>* counts[] = {&urgentAccSpeedCntLabel, &urgentDecSpeedCntLabel, &tiredCntLabel,
                                            &noXiHuoCntLabel};
    for (int i = 0; i < 4; ++i) {
        const double y = i * kBlock;
        *graphs[i] = std::make_shared<KSDRReportItemContinusSamplesView>(ui::Rect(8, y + 6, w - 16, kGraphHeight));
        m_scroll->addSubview(*graphs[i]);
        auto head = std::make_shared<ui::Label>(ui::Rect(10, y + kGraphHeight + 6, w - 120, 28),
                                                StaticTools::getUILocalString(heads[i]));
        head->setFont(ui::Font::system(15));
        m_scroll->addSubview(head);
        *counts[i] = std::make_shared<ui::Label>(ui::Rect(w - 110, y + kGraphHeight + 6, 100, 28));
        (*counts[i])->setFont(ui::Font::boldSystem(17));
        (*counts[i])->setAlignment(ui::TextAlignment::Right);
        m_scroll->addSubview(*counts[i]);
    }
}

void KSDRReportBehaveTableViewController::viewDidLoad() {
    for (auto* g : {&urgentAccSpeedGraphicView, &urgentDecSpeedGraphiceView, &tiredDriveGraphiceView, &noXiHuoGraphiceView}) {
        (*g)->setCornerRadius(5);
        (*g)->setClipsToBounds(true);
    }
}

void KSDRReportBehaveTableViewController::updateDataToUI() {
    // The graphs and labels used below are created in loadView and would still be null if the view
    // had not been loaded by now.
    view();
    // The kind selects the field the graph reads, so it has to agree with the sum under that
    // graph: kind 6 plots tiredDriveCnt, which is also what tired adds up.
    const std::pair<KSDRReportItemContinusSamplesView*, int> graphs[] = {{urgentAccSpeedGraphicView.get(), 4},
                                                                         {urgentDecSpeedGraphiceView.get(), 5},
                                                                         {tiredDriveGraphiceView.get(), 6},
                                                                         {noXiHuoGraphiceView.get(), 7}};
    for (auto [graph, kind] : graphs) {
        graph->setItemKind(kind);
        graph->setBeginTime(beginTime);
        graph->setEndTime(endTime);
        graph->setTimeSpan(timeSpan);
        graph->setSampleArray(sampleArray);
        graph->setNeedsDisplay();
    }
    long long acce = 0, dece = 0, tired = 0, idling = 0;
    for (const auto& s : sampleArray) {
        if (!s) continue;
        acce += s->urgentAcceCnt;
        dece += s->urgentDeceCnt;
        tired += s->tiredDriveCnt;
        idling += s->idlingLongCnt;
    }
    urgentAccSpeedCntLabel->setText(std::to_string(acce));
    urgentDecSpeedCntLabel->setText(std::to_string(dece));
    tiredCntLabel->setText(std::to_string(tired));
    noXiHuoCntLabel->setText(std::to_string(idling));
}
