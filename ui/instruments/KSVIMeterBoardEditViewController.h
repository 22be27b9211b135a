#pragma once

#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/instruments/KSMeterBoardEditView.h"
#include "ui/instruments/KSMeterBoardEditViewDelegate.h"
#include "ui/instruments/KSVIGraphicTypeSelViewControllerDelegate.h"
#include "ui/instruments/KSVIMeterBoardEditToolBarViewController.h"
#include "ui/instruments/KSVIMeterBoardEditViewControllerDelegate.h"
#include "ui/instruments/KSVIMeterDetailViewControllerDelegate.h"
#include "ui/instruments/KSVIMonitorItemSelViewControllerDelegate.h"
#include "ui/instruments/KSVIUnitDetailViewControllerDelegate.h"
#include "ui/shell/KSNaviBarView.h"

// The screen on which the user designs one meter board: the board in an edit
// view under a floating tool bar whose cells drive it, open the pickers and
// the detail pages, and note whether anything changed. Leaving a changed
// board stores its picture as the board's sample and tells the opener which
// board was added or updated. Without a board id it creates a new board; when
// the store refuses to make one, it says so and leaves, reporting nothing.
class KSVIMeterBoardEditViewController : public ui::ViewController,
                                         public KSVIMeterBoardEditToolBarViewControllerDelegate,
                                         public KSMeterBoardEditViewDelegate,
                                         public KSVIUnitDetailViewControllerDelegate,
                                         public KSVIMonitorItemSelViewControllerDelegate,
                                         public KSVIGraphicTypeSelViewControllerDelegate,
                                         public KSVIMeterDetailViewControllerDelegate {
public:
    // The file of the board's picture, in the work folder; written anew each time.
    static constexpr const char* kSamplePicName = "/viUnitImage.png";

    std::weak_ptr<KSVIMeterBoardEditViewControllerDelegate> delegate;
    _DEZUVUuid_t unitUuid{};
    bool isNewCreated = false;
    bool isEdited = false;

    std::weak_ptr<KSNaviBarView> barView;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::ScrollView> myContentScrollView;
    std::shared_ptr<ui::View> toolbarContainerView;
    std::shared_ptr<KSMeterBoardEditView> meterBoardView;
    // Says, right under the board, that the meters show made-up values;
    // shown while the board has meters.
    std::shared_ptr<ui::Label> previewCaption;
    std::shared_ptr<KSVIMeterBoardEditToolBarViewController> toobarController() const { return m_toolbar.lock(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void buildEnv();
    ui::Rect calcToolbarFrame();
    ui::Rect calcToolbarSubViewFrame();
    void hideMyTool();
    void fullScreen();
    void exitFullScreen();
    void goBack();
    void delMeter();
    // The path of the board's picture.
    static std::string samplePicPath();

    void viMeterBoardEditToolBarViewController(KSVIMeterBoardEditToolBarViewController& sender, int action) override;
    void meterBoardEditViewUnSeledMeter(KSMeterBoardEditView& view) override;
    void meterBoardEditViewMeterUpdated(KSMeterBoardEditView& view) override;
    void viUnitDetailViewController(KSVIUnitDetailViewController& sender,
                                    const std::shared_ptr<DOZERUZUnitIdxInfo>& idxInfo) override;
    void viMonitorItemSelViewController(KSVIMonitorItemSelViewController& sender, uint32_t itemId) override;
    void viGraphicTypeSelViewController(KSVIGraphicTypeSelViewController& sender, int type) override;
    void viMeterDetailViewController(KSVIMeterDetailViewController& sender,
                                     const std::shared_ptr<DOZERUZMeter>& meterInfo, int graphicType,
                                     bool showMinValue, bool showMaxValue, bool showAvgValue, bool showTitle,
                                     bool showUnit) override;

private:
    // The edit view and the tool bar to the same state, the view first.
    void bothToStatus(int status);
    // The tool bar's frame anew for its page, and the board's beside it.
    void relay();
    // The room the board may take in the scroll view: its width less the tool
    // bar's column, its height less the caption.
    ui::Rect boardRoom();
    // The board fitted whole into its room, right under the bar, and the
    // caption under the board.
    void layoutBoard();
    void setScrolling(bool on);
    // A screen of the editor's storyboard, given the editor as delegate and
    // configured, then pushed.
    template <class T>
    void pushScreen(const char* identifier, const std::function<void(T&)>& configure = {});
    std::shared_ptr<DOZERUZMeter> readSeledMeter();
    void setRightImages(const char* normal, const char* selected);
    // The board has no meter, title or description (false when unreadable).
    bool isStillEmpty();

    std::weak_ptr<KSVIMeterBoardEditToolBarViewController> m_toolbar;
    // The store made no board for a new one.
    bool m_createRefused = false;
    // The detail was asked for while the boards answered no reads: it opens
    // when they answer again.
    bool m_detailWaiting = false;
    // The board detail's entries written; a write the busy boards refused
    // again once they answer.
    void writeDetail(const std::shared_ptr<DOZERUZUnitIdxInfo>& info);
    std::shared_ptr<int> m_detailWriteWait;
    void openDetail();
};
