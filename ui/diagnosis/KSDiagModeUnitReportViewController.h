#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ScrollView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"

// One report of a mode unit: a summary box (time, state, hint, the passed
// stamp) and a box per top-level result with its sub results nested below,
// coloured by result. A report not on the phone is downloaded first.
//
// The result tree comes from outside: nesting is drawn to kMaxDepth levels,
// a result whose id is already on its own path is drawn but not opened
// again (a loop would never end), and at most kMaxLines results are drawn.
class KSDiagModeUnitReportViewController : public KSDiagPageController, public DEZUVSearchDelegate {
public:
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxLines = 2000;

    _DEZUVUuid_t vehicleUuid{};
    _DEZUVUuid_t unitUuid{};
    _DEZUVUuid_t reportUuid{};
    std::shared_ptr<ui::View> contentStageView;
    std::shared_ptr<ui::ScrollView> contentScrollView;
    std::shared_ptr<ui::View> waitStageView;
    std::shared_ptr<ui::ActivityIndicator> waitActivityIndicatorView;

    ~KSDiagModeUnitReportViewController() override;
    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goShare();
    void onFinished(int result) override;

    // Results drawn by the last build.
    int drawnLines() const { return m_lines; }

private:
    void openAndBuild();
    void buildContent();
    double buildChildren(KSDiagReportBoxes& boxes, uint32_t parentId, int level, std::vector<uint32_t>& path);
    void showWaiting(bool waiting);
    bool m_downloading = false;
    int m_lines = 0;
};
