#pragma once

#include <memory>

#include "client/facade/DOZERUZMeter.h"
#include "ui/instruments/KSVIMeterDetailBaseTableViewController.h"
#include "ui/instruments/KSVIMeterDetailViewControllerDelegate.h"
#include "ui/instruments/KSVIPageController.h"

// The settings of one meter in an embedded table: the number table
// ("KSVIMeterDetailNumViewController") or the enumeration table
// ("KSVIMeterDetailEnumViewController"). Finish checks the table and hands the
// result to the delegate; back hands nothing over.
class KSVIMeterDetailViewController : public KSVIPageController {
public:
    // The table this scene embeds.
    explicit KSVIMeterDetailViewController(std::shared_ptr<KSVIMeterDetailBaseTableViewController> table);

    std::shared_ptr<DOZERUZMeter> meterInfo;
    int graphiceType = 0;
    bool showMinValue = false, showMaxValue = false, showAvgValue = false, showTitle = false, showUnit = false;
    std::weak_ptr<KSVIMeterDetailViewControllerDelegate> delegate;
    std::shared_ptr<ui::View> contentContainerView;

    void setMeterInfo(const std::shared_ptr<DOZERUZMeter>& m) { meterInfo = m; }
    void setGraphiceType(int t) { graphiceType = t; }
    void setShowMinValue(bool on) { showMinValue = on; }
    void setShowMaxValue(bool on) { showMaxValue = on; }
    void setShowAvgValue(bool on) { showAvgValue = on; }
    void setShowTitle(bool on) { showTitle = on; }
    void setShowUnit(bool on) { showUnit = on; }
    std::shared_ptr<KSVIMeterDetailBaseTableViewController> contentController() const { return m_content.lock(); }

    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goFinish();

private:
    std::shared_ptr<KSVIMeterDetailBaseTableViewController> m_made;
    std::weak_ptr<KSVIMeterDetailBaseTableViewController> m_content;
};
