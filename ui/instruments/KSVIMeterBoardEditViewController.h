#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
// board was added or updated. Without a board id it creates a new board (once
// the boards answer, when they are busy); when the store refuses to make one,
// it says so and leaves, reporting nothing. A call the busy boards refuse is
// made again when they answer, never said as a failure.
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
    // A new board made; one the busy boards refused is made once they
    // answer (false then, and when refused for good).
    bool createBoard();
    void createWhenAnswered();
    std::shared_ptr<void> m_createWait;
    // The board and its tools take touches (not while its board is awaited).
    void setDesignEnabled(bool on);
    // What leaving does once the boards answer: an empty new board dropped
    // (true), else the opener told and `picture` handed over.
    // `ownFile`: the picture is in a file of the board's own, which goes after.
    bool finishLeaving(const std::string& picture, bool ownFile);
    // The board's picture handed over; refused while the boards are busy,
    // once they answer. `ownFile` ("" none) is removed when done with.
    static void handOverPicture(const _DEZUVUuid_t& unit, const std::string& picture, const std::string& ownFile);
    // A copy of the picture in a file of the board's own ("" when none).
    static std::string keepPicture(const std::string& picture, const _DEZUVUuid_t& unit);
    // `then` once the boards answer, kept beyond the page.
    static void holdUntilBoardsAnswer(std::function<void()> then);
    // `call` once the boards answer, while the page lives.
    void retryWhenBoardsAnswer(std::function<void(KSVIMeterBoardEditViewController&)> call);
    std::vector<std::shared_ptr<void>> m_boardWaits;
    // A meter of the item added and chosen.
    void addMeter(uint32_t itemId);
    // A meter's settings from its detail page (shown: minimum, maximum,
    // average, title, unit).
    void writeMeter(const _DEZUVUuid_t& id, const std::shared_ptr<DOZERUZMeter>& meterInfo, int graphicType,
                    std::array<bool, 5> shown);
    // The detail was asked for while the boards answered no reads: it opens
    // when they answer again.
    bool m_detailWaiting = false;
    // The board detail's entries written; a write the busy boards refused
    // again once they answer.
    void writeDetail(const std::shared_ptr<DOZERUZUnitIdxInfo>& info);
    std::shared_ptr<int> m_detailWriteWait;
    void openDetail();
};
