#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"

// The report of a trace check: when it ran, how long, how many items, and per
// item its first and last value and a graph of all its values; a tap opens the
// item's samples. A report not on the phone is downloaded first while a wait
// view shows. Opened by the running check, back returns to the page that
// started it.
class KSDiagTraceUnitReportViewController : public KSDiagPageController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public DEZUVSearchDelegate {
public:
    ~KSDiagTraceUnitReportViewController() override;

    _DEZUVUuid_t vehicleUuid{};
    _DEZUVUuid_t unitUuid{};
    _DEZUVUuid_t reportUuid{};
    std::weak_ptr<ui::ViewController> myRootController;

    std::shared_ptr<ui::View> contentStageView;
    std::shared_ptr<ui::View> waitStageView;
    std::shared_ptr<ui::ActivityIndicator> waitActivityIndicatorView;
    std::shared_ptr<ui::Label> checkDateLabel;
    std::shared_ptr<ui::Label> spendTimeLabel;
    std::shared_ptr<ui::Label> checkItemCntLabel;
    std::shared_ptr<ui::TableView> myTableView;

    // The duration as the summary writes it: the two largest units, the
    // smaller left out when it is 0.
    static std::string spendTimeText(int ms);

    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goShare();
    void onFinished(int result) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    static constexpr double kRowHeight = 190;

private:
    void fillSummary();
    void showContent();
    // Ends the download and closes the opened report, each once.
    void release();

    bool m_reportOpen = false;
    // A download begun and not yet ended, its outcome come or not.
    bool m_downloading = false;
};
