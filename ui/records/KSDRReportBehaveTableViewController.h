#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/records/KSDRReportItemContinusSamplesView.h"

// Page 5 of the drive-record report: four fixed blocks, each an item graph of
// a driving-behaviour count with the count's sum over the range under it.
class KSDRReportBehaveTableViewController : public ui::ViewController {
public:
    using Samples = std::vector<std::shared_ptr<DEZUVDriveRecordSample>>;

    std::shared_ptr<KSDRReportItemContinusSamplesView> urgentAccSpeedGraphicView;
    std::shared_ptr<KSDRReportItemContinusSamplesView> urgentDecSpeedGraphiceView;
    std::shared_ptr<KSDRReportItemContinusSamplesView> tiredDriveGraphiceView;
    std::shared_ptr<KSDRReportItemContinusSamplesView> noXiHuoGraphiceView;
    DEZUVDate beginTime;
    DEZUVDate endTime;
    Samples sampleArray;
    std::shared_ptr<ui::Label> urgentAccSpeedCntLabel;
    std::shared_ptr<ui::Label> urgentDecSpeedCntLabel;
    std::shared_ptr<ui::Label> noXiHuoCntLabel;
    std::shared_ptr<ui::Label> tiredCntLabel;
    int timeSpan = 0;

    void setBeginTime(DEZUVDate d) { beginTime = d; }
    void setEndTime(DEZUVDate d) { endTime = d; }
    void setTimeSpan(int s) { timeSpan = s; }
    void setSampleArray(Samples s) { sampleArray = std::move(s); }
    // Feeds the four graphs (kinds 4 to 7) and shows the four sums.
    void updateDataToUI();

    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::ScrollView> m_scroll;
};
