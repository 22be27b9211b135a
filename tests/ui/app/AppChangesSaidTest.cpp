// What a person changes shows where they look next, in the whole app on the
// demo back end, by taps and typed keys: a board renamed in its editor's
// detail is named so in the gauges header on Back; a board shared on its
// first save shows its picture in the store's row and on its item page at
// once, reads up to date there, and is live on the gauges tab at once even
// when its picture's upload keeps the boards busy as the page shows;
// choosing another vehicle in the side menu while one is connected asks
// first, as the vehicle page does.
#include "tests/ui/app/AppHands.h"

#include <cmath>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/net/IOLCBNActionMBUploadMyUnitPic.h"
#include "tests/online/core/DemoRequestLatch.h"
#include "online/dashboards/COLMgrVI.h"
#include "online/dashboards/COLMgrVIVehicleUnit.h"
#include "online/dashboards/COLWorkerVIUnitWatcher.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"
#include "ui/diagnosis/KSUnitSearchDetailViewController.h"
#include "tools/demo/CDemoCar.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSMeterView.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/instruments/KSVIMeterMonitorValueMgr.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVIMonitorItemSelViewController.h"
#include "ui/instruments/KSVIUnitDetailTableViewController.h"
#include "ui/instruments/KSVIUnitDetailViewController.h"

namespace {

using namespace apphands;

using PictureLatch = DemoRequestLatch<IOLCBNActionMBUploadMyUnitPic>;

class AppChangesSaid : public AppHands {
protected:
    void TearDown() override {
        PictureLatch::Release();
        CDemoNetMgr::SetRequestHook(nullptr);
        AppHands::TearDown();
    }
    // The state of the logic's watch of a board on the current vehicle (0
    // none, 2 watching; -1 when there is no watcher).
    static int WatchState() {
        COLMgrCtrl* ctrl = OLPeekCtrl();
        auto* vi = ctrl != nullptr ? dynamic_cast<COLMgrVI*>(ctrl->GetMgrVI()) : nullptr;
        auto* units = vi != nullptr ? dynamic_cast<COLMgrVIVehicleUnit*>(vi->GetVehicleUnit()) : nullptr;
        COLWorkerVIUnitWatcher* watcher = units != nullptr ? units->GetWatcher() : nullptr;
        return watcher != nullptr ? watcher->GetState() : -1;
    }
    // Whether a meter of the board shown on the tab has a live value.
    static bool ShowsALiveValue(const KSMgrVIController& tab) {
        auto board = tab.visibleBoard();
        if (!board) return false;
        for (const auto& meter : board->meterViews())
            if (meter->monitorValueMgr().destValue().hasCur) return true;
        return false;
    }
    // A new board from the tab's menu, with the first item's meter, and its
    // detail given a title, a description and Share on; the editor stays open.
    std::shared_ptr<KSVIMeterBoardEditViewController> NewSharedBoard(const std::string& title) {
        auto editor = CreateNew();
        if (!editor) return nullptr;
        [&] {
            ASSERT_NO_FATAL_FAILURE(AddMeter(*editor));
            auto detail = OpenDetail(*editor);
            ASSERT_TRUE(detail);
            ASSERT_NO_FATAL_FAILURE(Type(*detail->titleTextField, title, "the board's title"));
            ASSERT_NO_FATAL_FAILURE(TapView(*detail->shareSwitch, "the share switch"));
            ASSERT_TRUE(detail->shareSwitch->isOn());
            ASSERT_TRUE(uitap::Tap(*host, *detail->descTextView, 0.1)) << "no finger reaches the description";
            host->type("Load");
            ASSERT_NO_FATAL_FAILURE(TapBarRight("the detail's finish button"));
            ASSERT_FALSE(host->app().topAlert()) << AlertText();
            ASSERT_EQ(Top<KSVIMeterBoardEditViewController>(), editor) << Screen();
        }();
        return ::testing::Test::HasFatalFailure() ? nullptr : editor;
    }
    // A new account signed in on the demo back end.
    void SignIn(const std::string& account) {
        auto g = DEZUVGlobalMgr::getInstance();
        ASSERT_TRUE(g->registerAccount(account, "pw-changes-1", nullptr));
        ASSERT_TRUE(Until([&] { return g->isLogined(); }, 60)) << "no sign-in";
        Settle();
        // The account's boards' pictures go up after a sign-in, one at a
        // time, and the boards answer no calls while one is in flight (a
        // board made then is refused a page): the test starts once none is
        // left to go up.
        ASSERT_TRUE(Until([&] { return BoardPicturesUp(); }, 60)) << "the account's board pictures did not go up";
    }
    // Every board of the account is there to read and has no picture left
    // to go up (a board keeps its picture's file until it has).
    static bool BoardPicturesUp() {
        auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
        const int n = vi->getUnitCnt();
        if (n <= 0) return false;
        for (int i = 0; i < n; ++i) {
            DOZERUZUnitIdxInfo info;
            if (!vi->getUnitIdxInfo(&info, i) || !info.samplePicFilePath.value_or("").empty()) return false;
        }
        return true;
    }
    void Type(ui::TextField& field, const std::string& text, const std::string& what) {
        ASSERT_TRUE(uitap::TypeInto(*host, field, text)) << "no finger reaches " << what << "; " << Screen();
        host->advance(0.1);
    }
    // The instrument tab, shown by its tab, with its "..." menu's entry chosen.
    std::shared_ptr<KSMgrVIController> TabMenu(const char* key) {
        [&] { ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrVIController")); }();
        auto tab = KSMgrVIController::getInstance();
        EXPECT_TRUE(tab && tab->barView);
        if (!tab || !tab->barView) return nullptr;
        [&] {
            ASSERT_NO_FATAL_FAILURE(TapView(*tab->barView->rightBtn(), "the instrument tab's \"...\""));
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local(key)));
        }();
        return tab;
    }
    // The new board's editor just opened from the menu: a meter, a title
    // given in its detail, ✓, and Back from the editor.
    void NameNewBoard(const std::string& title) {
        std::shared_ptr<KSVIMeterBoardEditViewController> editor;
        // Its board made (once busy boards answer).
        ASSERT_TRUE(Until([&] {
            editor = Top<KSVIMeterBoardEditViewController>();
            return editor && !DEZUVUuidIsZero(editor->unitUuid);
        }, 60)) << "no editor with a new board; " << AlertText() << Screen();
        ASSERT_NO_FATAL_FAILURE(AddMeter(*editor));
        auto detail = OpenDetail(*editor);
        ASSERT_TRUE(detail);
        ASSERT_NO_FATAL_FAILURE(Type(*detail->titleTextField, title, "the board's title"));
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the detail's finish button"));
        ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    }
    // A meter from the editor's tool bar: the add row, then the first item.
    void AddMeter(KSVIMeterBoardEditViewController& editor) {
        ASSERT_TRUE(editor.toobarController());
        ASSERT_NO_FATAL_FAILURE(TapRow(*editor.toobarController()->tableView(), {0, 3}));
        auto items = Top<KSVIMonitorItemSelViewController>();
        ASSERT_TRUE(items && items->tableView) << "the add row opened no item picker; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*items->tableView, {0, 0}));
        ASSERT_TRUE(Top<KSVIMeterBoardEditViewController>()) << Screen();
    }
    // The item picker's row of the first item `is` takes (-1 when none).
    static int ItemRow(const std::function<bool(const DEZUVMonitorItem&)>& is) {
        auto& services = KSMeterServices::shared();
        const int n = services.getRawMonitorItemCnt();
        for (int i = 0; i < n; ++i) {
            DEZUVMonitorItem item;
            if (services.getRawMonitorItemByIdx(&item, i) && is(item)) return i;
        }
        return -1;
    }
    static int ItemRow(uint32_t itemId) {
        return ItemRow([&](const DEZUVMonitorItem& item) { return item.itemId == itemId; });
    }
    // A meter of the item on the picker's row `row`, from the editor's add row.
    void AddMeterOf(KSVIMeterBoardEditViewController& editor, int row) {
        ASSERT_TRUE(editor.toobarController());
        // A meter chosen shows the meter's tools: their first row returns.
        if (editor.toobarController()->status() != 0) {
            ASSERT_NO_FATAL_FAILURE(TapRow(*editor.toobarController()->tableView(), {0, 1}));
        }
        ASSERT_NO_FATAL_FAILURE(TapRow(*editor.toobarController()->tableView(), {0, 3}));
        auto items = Top<KSVIMonitorItemSelViewController>();
        ASSERT_TRUE(items && items->tableView) << "the add row opened no item picker; " << Screen();
        ASSERT_GE(row, 0) << "the item picker lists no such item; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*items->tableView, {0, row}));
        ASSERT_TRUE(Top<KSVIMeterBoardEditViewController>()) << Screen();
    }
    // "Create new" from the tab's menu: the editor of a new board, once it
    // holds its board (made at once, or once busy boards answer).
    std::shared_ptr<KSVIMeterBoardEditViewController> CreateNew() {
        [&] {
            ASSERT_TRUE(TabMenu("KSVICtrlMenu_CreateMB"));
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitCreate")));
        }();
        std::shared_ptr<KSVIMeterBoardEditViewController> editor;
        EXPECT_TRUE(Until([&] {
            editor = Top<KSVIMeterBoardEditViewController>();
            return editor && !DEZUVUuidIsZero(editor->unitUuid);
        }, 60)) << "\"" << local("AddUnitCreate") << "\" opened no editor with a board; " << AlertText() << Screen();
        return editor;
    }
    // The boards busy from here until PictureLatch::Release(), as while a
    // board's picture goes up: a picture handed to the shared board `board`
    // (as a save of another session of the account would) goes up at once
    // and is held on its way. The set-up, no screen of the test.
    void HoldBoardsBusy(const _DEZUVUuid_t& board) {
        const std::string picture = m_dir + "/held.png";
        ASSERT_TRUE(ui::Image::create(ui::Size{40, 60}, 1).writePNG(picture));
        PictureLatch::Reset();
        CDemoNetMgr::SetRequestHook(&PictureLatch::Hook);
        ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->viMgr()->setUnitSamplePic(board, picture));
        ASSERT_TRUE(kvtest::PollUntil("the board picture's upload", [] { return PictureLatch::Held(); }))
            << "the board's picture never went up";
        DOZERUZUnitIdxInfo probe;
        ASSERT_FALSE(DEZUVGlobalMgr::getInstance()->viMgr()->getUnit(board, &probe)) << "the boards are not busy";
    }
    // Every meter of the board shown on the tab has its dial drawn: its
    // renderer made and its background showing more than one colour.
    static std::string UndrawnMeters(const KSMgrVIController& tab) {
        auto board = tab.visibleBoard();
        if (!board) return "no board shown";
        std::string undrawn;
        int i = 0;
        for (const auto& meter : board->meterViews()) {
            ++i;
            if (!meter->drawTool() || !HasColours(meter->imageBK()))
                undrawn += " meter " + std::to_string(i) + " (item " +
                           std::to_string(meter->meterInfo() ? meter->meterInfo()->unitId : 0) + ")";
        }
        return undrawn;
    }
    // The number the tab's meter of the item shows (NaN when none).
    static double Shown(const KSMgrVIController& tab, uint32_t itemId) {
        auto board = tab.visibleBoard();
        if (!board) return std::nan("");
        for (const auto& meter : board->meterViews()) {
            if (!meter->meterInfo() || meter->meterInfo()->unitId != itemId) continue;
            const auto& v = meter->monitorValueMgr().destValue();
            if (!v.hasCur || !v.curValue || !v.curValue->dataValue) return std::nan("");
            const auto& d = *v.curValue->dataValue;
            return d.mvk == 3 ? d.dValue : d.nValue;
        }
        return std::nan("");
    }
    static bool HasColours(const ui::Image& image) {
        if (image.isNull() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return false;
        const ui::Color first = image.pixel(0, 0);
        for (int y = 0; y < image.pixelHeight(); y += 2)
            for (int x = 0; x < image.pixelWidth(); x += 2)
                if (image.pixel(x, y) != first) return true;
        return false;
    }
    // The editor's ⓘ: the board's detail page.
    std::shared_ptr<KSVIUnitDetailTableViewController> OpenDetail(KSVIMeterBoardEditViewController& editor) {
        TapDetailRow(editor);
        return DetailFields();
    }
    // The editor's ⓘ row tapped.
    void TapDetailRow(KSVIMeterBoardEditViewController& editor) {
        // A meter chosen shows the meter's tools: their first row returns.
        if (editor.toobarController()->status() != 0) {
            ASSERT_NO_FATAL_FAILURE(TapRow(*editor.toobarController()->tableView(), {0, 1}));
        }
        ASSERT_EQ(editor.toobarController()->status(), 0);
        ASSERT_NO_FATAL_FAILURE(TapRow(*editor.toobarController()->tableView(), {0, 1}));
    }
    // The detail page the ⓘ row opens, once a finger reaches its fields.
    std::shared_ptr<KSVIUnitDetailTableViewController> DetailFields() {
        // While a board's picture goes up the detail opens once the boards
        // answer again, some turns after the tap, and slides in: while it
        // slides the pages take no touch (a finger aimed at a field meets the
        // sliding container), so the test waits for the page to stand with
        // its title field where a finger reaches it.
        std::shared_ptr<KSVIUnitDetailViewController> detail;
        std::shared_ptr<KSVIUnitDetailTableViewController> fields;
        EXPECT_TRUE(Until(
            [&] {
                detail = Top<KSVIUnitDetailViewController>();
                fields = detail ? detail->baseInfoController() : nullptr;
                return fields && fields->titleTextField && !Nav()->isTransitioning() &&
                       Reachable(*fields->titleTextField);
            },
            60))
            << "the tool bar's detail row opened no detail whose title a finger reaches; " << Screen();
        return fields;
    }
    // Whether the image view shows a picture with more than one colour (a
    // blank frame shows none, or one colour).
    static bool ShowsAPicture(const ui::ImageView& view) {
        const ui::Image image = view.image();
        if (image.isNull() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return false;
        const ui::Color first = image.pixel(0, 0);
        for (int y = 0; y < image.pixelHeight(); y += 3)
            for (int x = 0; x < image.pixelWidth(); x += 3)
                if (image.pixel(x, y) != first) return true;
        return false;
    }
};

}  // namespace

// Edit board, ⓘ, a new title, ✓ and Back: the gauges header names the board
// by its new title, as My boards does.
TEST_F(AppChangesSaid, ARenamedBoardIsNamedSoInTheGaugesHeaderOnBack) {
    ASSERT_NO_FATAL_FAILURE(SignIn("renamer"));
    auto tab = TabMenu("KSVICtrlMenu_CreateMB");
    ASSERT_TRUE(tab);
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitCreate")));
    ASSERT_NO_FATAL_FAILURE(NameNewBoard("Morning"));
    ASSERT_TRUE(tab->barView->titleLabel());
    // The new board is the page shown.
    ASSERT_EQ(tab->barView->titleLabel()->text(), "Morning") << Screen();

    ASSERT_TRUE(TabMenu("KSVICtrlMenu_EditMB"));
    auto editor = Top<KSVIMeterBoardEditViewController>();
    ASSERT_TRUE(editor) << "Edit board opened no editor; " << Screen();
    auto detail = OpenDetail(*editor);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->titleTextField->text(), "Morning");
    ASSERT_NO_FATAL_FAILURE(Type(*detail->titleTextField, "Evening", "the board's title"));
    ASSERT_NO_FATAL_FAILURE(TapBarRight("the detail's finish button"));
    ASSERT_TRUE(Top<KSVIMeterBoardEditViewController>()) << Screen();
    ASSERT_NO_FATAL_FAILURE(Back("the board editor"));
    ASSERT_EQ(Nav()->topViewController(), Nav()->viewControllers().front());
    EXPECT_EQ(tab->barView->titleLabel()->text(), "Evening") << "the header keeps the old title";
}

// A new board, its detail given a title, a description and Share on, a meter
// and Back: the store lists it with its picture in the row and on its item
// page, without a second save.
TEST_F(AppChangesSaid, ABoardSharedOnItsFirstSaveShowsItsPictureInTheStore) {
    ASSERT_NO_FATAL_FAILURE(SignIn("firstsharer"));
    auto editor = CreateNew();
    ASSERT_TRUE(editor);
    auto tab = KSMgrVIController::getInstance();
    ASSERT_TRUE(tab);
    {
        auto detail = OpenDetail(*editor);
        ASSERT_TRUE(detail);
        ASSERT_NO_FATAL_FAILURE(Type(*detail->titleTextField, "Shared at once", "the board's title"));
        ASSERT_TRUE(uitap::Tap(*host, *detail->descTextView, 0.1)) << "no finger reaches the description";
        host->type("Every dial I need");
        ASSERT_NO_FATAL_FAILURE(TapView(*detail->shareSwitch, "the share switch"));
        ASSERT_TRUE(detail->shareSwitch->isOn());
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the detail's finish button"));
        ASSERT_FALSE(host->app().topAlert()) << AlertText();
        ASSERT_EQ(Top<KSVIMeterBoardEditViewController>(), editor) << Screen();
    }
    ASSERT_NO_FATAL_FAILURE(AddMeter(*editor));
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    EXPECT_FALSE(host->app().topAlert()) << AlertText();
    editor.reset();
    // The tab shows the board while its picture goes up (the boards answer
    // nothing while a picture is in flight).
    // Each turn until it has gone up must show it.
    int turns = 0;
    std::string header;
    bool boardShown = true;
    ASSERT_TRUE(Until(
        [&] {
            ++turns;
            header = tab->barView->titleLabel()->text();
            boardShown = tab->visibleBoard() && !DEZUVUuidIsZero(tab->visibleBoard()->unitUuid());
            return header != "Shared at once" || !boardShown || BoardPicturesUp();
        },
        60))
        << "the board's picture did not go up";
    ASSERT_EQ(header, "Shared at once") << "after " << turns << " turns; " << Screen();
    ASSERT_TRUE(boardShown) << "after " << turns << " turns; " << Screen();

    // The store, from the tab's menu, once the picture has gone up: the
    // board shows with its picture loaded in its row (one held back for the
    // five minutes after the share's upload does not go up within the wait
    // above).
    ASSERT_TRUE(TabMenu("KSVICtrlMenu_CreateMB"));
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitFromNet")));
    auto store = Top<KSUnitSearchViewController>();
    ASSERT_TRUE(store) << Screen();
    int row = -1;
    std::shared_ptr<ui::ImageView> picture;
    const auto shown = Until(
        [&] {
            if (store->isSearching) return false;
            row = RowReading(*store->searchUnitsTable, "Shared at once");
            if (row < 0) return false;
            auto cell = store->searchUnitsTable->cellForRow({0, row});
            picture = cell ? std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(100)) : nullptr;
            return picture && ShowsAPicture(*picture);
        },
        60);
    ASSERT_TRUE(shown) << (row < 0 ? "the store does not list the shared board"
                                   : "the store's row shows a blank frame for the board's picture")
                       << "; " << Screen();

    // Its item page shows the picture too.
    ASSERT_NO_FATAL_FAILURE(TapRow(*store->searchUnitsTable, {0, row}));
    auto item = Top<KSUnitSearchDetailViewController>();
    ASSERT_TRUE(item) << "the row opened no item page; " << Screen();
    std::shared_ptr<ui::ImageView> big;
    ASSERT_TRUE(Until(
        [&] {
            Walk(item->view(), [&](const std::shared_ptr<ui::View>& v) {
                auto image = std::dynamic_pointer_cast<ui::ImageView>(v);
                if (image && Reachable(*image) && ShowsAPicture(*image)) big = image;
            });
            return big != nullptr;
        },
        30))
        << "the item page shows no picture of the board; " << Screen();
}

// The steps of a person who shares a new board, with the board's picture
// held on its way up until the gauges page has slid in: while it is in
// flight the boards refuse the page's watch; once it is up the page watches
// its board without a swipe, and the meter follows the car.
TEST_F(AppChangesSaid, ABoardSharedOnItsSaveIsLiveOnTheGaugesTabThoughTheFirstWatchWasRefused) {
    ASSERT_NO_FATAL_FAILURE(SignIn("livesharer"));
    ASSERT_NO_FATAL_FAILURE(ConnectCar());
    auto editor = NewSharedBoard("Third board");
    ASSERT_TRUE(editor);
    auto tab = KSMgrVIController::getInstance();
    ASSERT_TRUE(tab);

    PictureLatch::Reset();
    CDemoNetMgr::SetRequestHook(&PictureLatch::Hook);
    // Back, and the page's slide held until the picture is in flight.
    auto bar = TopBar();
    ASSERT_TRUE(bar);
    ui::Point at;
    ASSERT_TRUE(Reachable(*bar->leftBtn(), &at)) << Screen();
    host->tap(at);
    editor.reset();
    ASSERT_TRUE(kvtest::PollUntil("the board picture's upload", [] { return PictureLatch::Held(); }))
        << "the shared board's picture never went up";
    Settle();
    ASSERT_EQ(Nav()->topViewController(), Nav()->viewControllers().front()) << Screen();
    ASSERT_EQ(tab->barView->titleLabel()->text(), "Third board") << Screen();
    // The page asked for its watch while the boards were busy: refused.
    ASSERT_EQ(WatchState(), 0) << "the watch was not refused: this run shows nothing of the race";

    PictureLatch::Release();
    int watch = -1;
    ASSERT_TRUE(Until([&] {
        watch = WatchState();
        return watch == 2 && ShowsALiveValue(*tab);
    }, 60)) << "the shared board stayed still once its picture was up (watch state " << watch << "); " << Screen();
    EXPECT_EQ(tab->barView->titleLabel()->text(), "Third board");
}

// The ⓘ of a board's editor tapped while the board's picture is on its way
// up: the boards answer nothing then, so the detail waits for them and opens
// once they answer, with the board's title in a field a finger reaches.
TEST_F(AppChangesSaid, ABoardsDetailAskedForWhileItsPictureGoesUpOpensWithItsFieldsOnceTheBoardsAnswer) {
    ASSERT_NO_FATAL_FAILURE(SignIn("detailwaiter"));
    auto editor = NewSharedBoard("Waited for");
    ASSERT_TRUE(editor);
    PictureLatch::Reset();
    CDemoNetMgr::SetRequestHook(&PictureLatch::Hook);
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    editor.reset();
    ASSERT_TRUE(kvtest::PollUntil("the board picture's upload", [] { return PictureLatch::Held(); }))
        << "the shared board's picture never went up";

    ASSERT_TRUE(TabMenu("KSVICtrlMenu_EditMB"));
    editor = Top<KSVIMeterBoardEditViewController>();
    ASSERT_TRUE(editor) << "Edit board opened no editor; " << Screen();
    ASSERT_NO_FATAL_FAILURE(TapDetailRow(*editor));
    // Busy boards: the editor stays until they answer.
    ASSERT_EQ(Top<KSVIMeterBoardEditViewController>(), editor)
        << "the detail opened while the boards answer nothing; " << Screen();

    PictureLatch::Release();
    auto detail = DetailFields();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->titleTextField->text(), "Waited for");
    ASSERT_NO_FATAL_FAILURE(Type(*detail->titleTextField, "Waited again", "the board's title"));
    EXPECT_EQ(detail->titleTextField->text(), "Waited again");
}

// A board shared on its first save, then the store's item page: the author
// reads that the board in use is the one in the store, the picture's name
// that the upload brought back being no edit of the board.
TEST_F(AppChangesSaid, TheAuthorReadsUpToDateInTheStoreRightAfterSharing) {
    ASSERT_NO_FATAL_FAILURE(SignIn("uptodate"));
    auto editor = NewSharedBoard("Fresh share");
    ASSERT_TRUE(editor);
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    editor.reset();
    ASSERT_TRUE(Until([&] { return BoardPicturesUp(); }, 60)) << "the board's picture did not go up";

    ASSERT_TRUE(TabMenu("KSVICtrlMenu_CreateMB"));
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitFromNet")));
    auto store = Top<KSUnitSearchViewController>();
    ASSERT_TRUE(store) << Screen();
    int row = -1;
    ASSERT_TRUE(Until([&] {
        if (store->isSearching) return false;
        row = RowReading(*store->searchUnitsTable, "Fresh share");
        return row >= 0;
    }, 60)) << "the store does not list the shared board; " << Screen();
    ASSERT_NO_FATAL_FAILURE(TapRow(*store->searchUnitsTable, {0, row}));
    ASSERT_TRUE(Top<KSUnitSearchDetailViewController>()) << "the row opened no item page; " << Screen();
    EXPECT_TRUE(Find("\u2713 " + local("KSUnitSearchDetailUpToDate"))) << Screen();
    EXPECT_FALSE(Find(local("KSUnitSearchDetailStoreOlder"))) << Screen();
    EXPECT_FALSE(Find(local("btn_download"))) << Screen();
}

// A board's picture, as My boards and the store show it, is the board as
// the Gauges page shows it: a meter added and left chosen in the editor is
// drawn without the editor's selection box. Two new boards alike, one left
// with its meter chosen and one after the tools' return row let it go, get
// the same picture.
TEST_F(AppChangesSaid, ABoardsPictureDoesNotShowTheEditorsSelection) {
    ASSERT_NO_FATAL_FAILURE(SignIn("picturer"));
    auto picture = [&](bool leaveChosen, ui::Image* shot) {
        auto editor = CreateNew();
        ASSERT_TRUE(editor);
        ASSERT_NO_FATAL_FAILURE(AddMeter(*editor));
        const auto& meters = editor->meterBoardView->meterViews();
        ASSERT_EQ(meters.size(), 1u);
        ASSERT_TRUE(meters[0]->isEditing()) << "the new meter is not the one chosen";
        if (!leaveChosen) {
            ASSERT_NO_FATAL_FAILURE(TapRow(*editor->toobarController()->tableView(), {0, 1}));
            ASSERT_FALSE(meters[0]->isEditing()) << "the tools' return row kept the meter chosen";
        }
        ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
        *shot = ui::Image::fromPNG(KSVIMeterBoardEditViewController::samplePicPath());
        ASSERT_FALSE(shot->isNull()) << "no picture of the board was written";
    };
    ui::Image plain, chosen;
    ASSERT_NO_FATAL_FAILURE(picture(false, &plain));
    ASSERT_NO_FATAL_FAILURE(picture(true, &chosen));
    ASSERT_EQ(plain.pixelWidth(), chosen.pixelWidth());
    ASSERT_EQ(plain.pixelHeight(), chosen.pixelHeight());
    int differ = 0;
    for (int y = 0; y < plain.pixelHeight(); ++y)
        for (int x = 0; x < plain.pixelWidth(); ++x)
            if (plain.pixel(x, y) != chosen.pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0) << "the picture of the board left with its meter chosen shows the editor's selection";
}

// Share from the Gauges tab's menu: the message kept in the outbox names the
// board shown, as the header does.
TEST_F(AppChangesSaid, ABoardSharedFromTheGaugesTabIsNamedInItsMessage) {
    ASSERT_NO_FATAL_FAILURE(SignIn("boardsharer"));
    ASSERT_TRUE(TabMenu("KSVICtrlMenu_CreateMB"));
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitCreate")));
    ASSERT_NO_FATAL_FAILURE(NameNewBoard("Morning run"));
    auto tab = TabMenu("btn_share");
    ASSERT_TRUE(tab);
    ASSERT_EQ(tab->barView->titleLabel()->text(), "Morning run") << Screen();
    auto sheet = host->app().topAlert();
    ASSERT_TRUE(sheet && !sheet->buttonTitles().empty()) << "no share panel; " << Screen();
    ASSERT_TRUE(uitap::TapAlertButton(*host, sheet->buttonTitles().front())) << AlertText();
    Settle();
    auto& shares = host->app().recorder().shares;
    ASSERT_FALSE(shares.empty()) << "nothing kept in the outbox; " << AlertText();
    EXPECT_NE(shares.back().find("Morning run"), std::string::npos) << "the message: " << shares.back();
    EXPECT_EQ(shares.back(), ui::format("KSVIShareBoardFormat", std::string("Morning run")));
}

// Each kind shared from its page, by taps: the message kept in the outbox
// names what is shared, by its kind and the name the page shows, as a
// board's does: the board on the Gauges tab, a check and a recording from
// their pages' menus, the warnings and the checks of the car from their tabs.
TEST_F(AppChangesSaid, EveryKindSharedIsNamedInItsMessage) {
    ASSERT_NO_FATAL_FAILURE(SignIn("kindsharer"));
    auto g = DEZUVGlobalMgr::getInstance();
    ASSERT_FALSE(DEZUVUuidIsZero(CDemoCar::MakeSpeedWarning(*g->warnMgr(), vehicle, 45, nullptr)));
    // The account's own recording: its unit besides the quick check.
    auto diag = g->diagMgr();
    std::string recording;
    for (int i = 0; i < diag->getUnitCnt() && recording.empty(); ++i) {
        DEZUVDiagUnitIdxInfo info;
        if (diag->getUnitIdxInfo(&info, i) && info.title.value_or("") != "Quick check") recording = info.title.value_or("");
    }
    ASSERT_FALSE(recording.empty()) << "the account has no recording";
    // The car's name, as the side menu shows it.
    auto menu = root->menuController()->view()->findEmbeddedController<KSRootMeunTableController>();
    ASSERT_TRUE(menu && menu->vehicleNameLabel);
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    const std::string car = menu->vehicleNameLabel->text();
    ASSERT_NO_FATAL_FAILURE(CloseSideMenu());
    ASSERT_FALSE(car.empty());
    ASSERT_NE(car, local("RootMenuVehicle_NULL"));

    struct Case {
        const char* kind;
        std::function<void()> reachShare;  // taps up to the share panel
        const char* format;                // the message's, taking the name
        std::function<std::string()> name;  // as the page shows it
    };
    std::string board;
    const Case cases[] = {
        {"meter board",
         [&] {
             auto tab = TabMenu("btn_share");
             ASSERT_TRUE(tab);
             board = tab->barView->titleLabel()->text();
         },
         "KSVIShareBoardFormat", [&] { return board; }},
        {"check",
         [&] {
             ASSERT_NO_FATAL_FAILURE(OpenCheck("Quick check"));
             ASSERT_NO_FATAL_FAILURE(TapBarRight("the check's \"...\""));
             ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("btn_share")));
         },
         "KSDiagShareModeUnitFormat", [] { return std::string("Quick check"); }},
        {"recording",
         [&] {
             ASSERT_NO_FATAL_FAILURE(OpenCheck(recording));
             ASSERT_NO_FATAL_FAILURE(TapBarRight("the recording's \"...\""));
             ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("btn_share")));
         },
         "KSDiagShareTraceUnitFormat", [&] { return recording; }},
        {"warnings",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrWarnController"));
             ASSERT_NO_FATAL_FAILURE(TapBarRight("the warnings tab's share button"));
         },
         "KSMgrWarnShareFormat", [&] { return car; }},
        {"checks of the car",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrDiagController"));
             ASSERT_NO_FATAL_FAILURE(TapBarRight("the diagnosis tab's share button"));
         },
         "KSMgrDiagShareUnitsFormat", [&] { return car; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NO_FATAL_FAILURE(c.reachShare());
        auto sheet = host->app().topAlert();
        ASSERT_TRUE(sheet && !sheet->buttonTitles().empty()) << "no share panel; " << Screen();
        ASSERT_TRUE(uitap::TapAlertButton(*host, sheet->buttonTitles().front())) << AlertText();
        Settle();
        // The outbox's text file, where the panel says it kept it.
        auto said = host->app().topAlert();
        ASSERT_TRUE(said) << "the panel said nothing; " << Screen();
        const std::string kept = "Kept in ";
        ASSERT_EQ(said->message().rfind(kept, 0), 0u) << said->title() << ": " << said->message();
        std::ifstream file(said->message().substr(kept.size()));
        std::string first;
        ASSERT_TRUE(std::getline(file, first)) << "no outbox text at " << said->message();
        const std::string name = c.name();
        ASSERT_FALSE(name.empty());
        EXPECT_NE(first.find(name), std::string::npos) << "the message does not name \"" << name << "\": " << first;
        EXPECT_EQ(first, ui::format(c.format, name));
        ASSERT_NO_FATAL_FAILURE(AnswerAlert(said->buttonTitles().front()));
        while (Depth() > 1) ASSERT_NO_FATAL_FAILURE(Back("the shared page"));
    }
}

// Vehicle 1 chosen in the side menu while Vehicle 2 is connected: the
// question of the vehicle page first; Cancel keeps Vehicle 2 connected, OK
// connects Vehicle 1.
TEST_F(AppChangesSaid, ChoosingAnotherVehicleInTheSideMenuWhileOneIsConnectedAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(SignIn("twocars"));
    auto g = DEZUVGlobalMgr::getInstance();
    auto users = g->userMgr();
    // Both vehicles paired with the simulated car (the set-up, no screen of
    // this test); the second connected.
    const _DEZUVUuid_t first = car->BindCurrentVehicle(*users);
    ASSERT_FALSE(DEZUVUuidIsZero(first));
    DEZUVVehicleInfo second;
    ASSERT_TRUE(users->addVehicle(&second));
    ASSERT_TRUE(users->selCurVehicle(second.uuid));
    ASSERT_EQ(car->BindCurrentVehicle(*users), second.uuid);
    ASSERT_TRUE(users->connectVehicle());
    ASSERT_TRUE(Until([&] { return users->getVehicleConnectStatus(second.uuid) == 3; }, 60)) << "no connection";
    Settle();

    auto menu = root->menuController()->view()->findEmbeddedController<KSRootMeunTableController>();
    ASSERT_TRUE(menu && menu->changeVehicleBtn);
    const std::string question = local("KSVehicleConnectTishi");
    for (const char* answer : {"btn_cancel", "btn_sure"}) {
        SCOPED_TRACE(answer);
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapView(*menu->changeVehicleBtn, "the side menu's change button"));
        std::shared_ptr<ui::TableView> list;
        ASSERT_TRUE(Until([&] {
            list = FirstTable(Nav()->topViewController()->view());
            return list && list->numberOfRows(0) >= 2;
        }, 10)) << "the vehicle choice lists no two vehicles; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*list, {0, 0}));
        ASSERT_TRUE(host->app().topAlert()) << "Vehicle 1 was chosen without a question; " << Screen();
        const std::string asked = AlertText();
        EXPECT_NE(asked.find(question), std::string::npos) << asked;
        EXPECT_NE(asked.find(ui::format("KSVehicleConnectEndsOther", ui::format("VehicleDefTitleFormat", 2))),
                  std::string::npos)
            << asked;
        EXPECT_EQ(users->getCurSelVehicle(), second.uuid) << "nothing changes before the answer";
        EXPECT_EQ(users->getVehicleConnectStatus(second.uuid), 3);
        ASSERT_NO_FATAL_FAILURE(AnswerAlert(local(answer)));
        if (std::string(answer) == "btn_cancel") {
            EXPECT_EQ(users->getCurSelVehicle(), second.uuid);
            EXPECT_EQ(users->getVehicleConnectStatus(second.uuid), 3) << "Cancel dropped Vehicle 2";
            ASSERT_NO_FATAL_FAILURE(Back("the vehicle choice"));
            ASSERT_TRUE(root->menuShown());
            ASSERT_NO_FATAL_FAILURE(CloseSideMenu());
        } else {
            EXPECT_EQ(users->getCurSelVehicle(), first);
            ASSERT_TRUE(Until([&] { return users->getVehicleConnectStatus(first) == 3; }, 60))
                << "OK did not connect Vehicle 1; " << Screen();
        }
    }
}

// Edit board on a board of the speed and the engine speed while the car
// cruises at a steady 70 km/h, a Module voltage meter added and Back: the
// board is built anew, and its picture goes up at once, the boards refusing
// every read meanwhile. Every meter, the steady speed's too, is drawn as the
// page shows, and stays drawn once the boards answer.
TEST_F(AppChangesSaid, EveryMeterOfABoardRebuiltOnReturnFromItsEditorIsDrawnAtOnce) {
    ASSERT_NO_FATAL_FAILURE(SignIn("steadydriver"));
    ASSERT_NO_FATAL_FAILURE(ConnectCar());
    const int voltage = ItemRow([](const DEZUVMonitorItem& item) {
        return item.title.value_or("").find("voltage") != std::string::npos;
    });
    ASSERT_GE(voltage, 0) << "no item of a module voltage";
    auto editor = CreateNew();
    ASSERT_TRUE(editor);
    ASSERT_NO_FATAL_FAILURE(AddMeterOf(*editor, ItemRow(CDemoCar::kSpeedItem)));
    ASSERT_NO_FATAL_FAILURE(AddMeterOf(*editor, ItemRow(CDemoCar::kRpmItem)));
    {
        // Shared, so that each of its pictures goes up at once.
        auto detail = OpenDetail(*editor);
        ASSERT_TRUE(detail);
        ASSERT_NO_FATAL_FAILURE(Type(*detail->titleTextField, "Cruise", "the board's title"));
        ASSERT_NO_FATAL_FAILURE(TapView(*detail->shareSwitch, "the share switch"));
        ASSERT_TRUE(uitap::Tap(*host, *detail->descTextView, 0.1)) << "no finger reaches the description";
        host->type("Speed and engine");
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the detail's finish button"));
        ASSERT_FALSE(host->app().topAlert()) << AlertText();
    }
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    editor.reset();
    ASSERT_TRUE(Until([&] { return BoardPicturesUp(); }, 60)) << "the board's picture did not go up";
    auto tab = KSMgrVIController::getInstance();
    ASSERT_TRUE(tab);
    double speed = 0;
    ASSERT_TRUE(Until([&] {
        speed = Shown(*tab, CDemoCar::kSpeedItem);
        return speed == CDemoCar::kCruiseKmh;
    }, 60)) << "the board never showed the cruise (speed " << speed << "); " << Screen();

    ASSERT_TRUE(TabMenu("KSVICtrlMenu_EditMB"));
    editor = Top<KSVIMeterBoardEditViewController>();
    ASSERT_TRUE(editor) << "Edit board opened no editor; " << Screen();
    ASSERT_NO_FATAL_FAILURE(AddMeterOf(*editor, voltage));
    PictureLatch::Reset();
    CDemoNetMgr::SetRequestHook(&PictureLatch::Hook);
    // Back, and the page's slide held until the picture is in flight.
    auto bar = TopBar();
    ASSERT_TRUE(bar);
    ui::Point at;
    ASSERT_TRUE(Reachable(*bar->leftBtn(), &at)) << Screen();
    host->tap(at);
    editor.reset();
    ASSERT_TRUE(kvtest::PollUntil("the board picture's upload", [] { return PictureLatch::Held(); }))
        << "the board's picture never went up";
    Settle();
    ASSERT_EQ(Nav()->topViewController(), Nav()->viewControllers().front()) << Screen();
    DOZERUZUnitIdxInfo probe;
    ASSERT_FALSE(DEZUVGlobalMgr::getInstance()->viMgr()->getUnit(tab->visibleBoard()->unitUuid(), &probe))
        << "the boards answer: this run shows nothing of the busy moment";
    host->render();
    ASSERT_EQ(tab->visibleBoard()->meterViews().size(), 3u) << Screen();
    EXPECT_EQ(UndrawnMeters(*tab), "") << "while the board's picture goes up; " << Screen();

    PictureLatch::Release();
    ASSERT_TRUE(Until([&] { return BoardPicturesUp(); }, 60)) << "the board's picture did not go up";
    Settle();
    host->render();
    EXPECT_EQ(UndrawnMeters(*tab), "") << "once the boards answer; " << Screen();
    EXPECT_EQ(Shown(*tab, CDemoCar::kSpeedItem), CDemoCar::kCruiseKmh);
}

// A board made and left by Back, its picture held on its way up, and then
// New board, Create new: the boards refuse every call while the picture is in
// flight, and the new board's editor opens all the same, its board made once
// they answer; the board designed and left shows on the Gauges tab. Nothing
// is said as a failure.
TEST_F(AppChangesSaid, ANewBoardAskedForWhileTheBoardsAreBusyOpensItsEditorAndShowsOnTheGaugesTab) {
    ASSERT_NO_FATAL_FAILURE(SignIn("busymaker"));
    auto editor = NewSharedBoard("Held up");
    ASSERT_TRUE(editor);
    PictureLatch::Reset();
    CDemoNetMgr::SetRequestHook(&PictureLatch::Hook);
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    editor.reset();
    ASSERT_TRUE(kvtest::PollUntil("the board picture's upload", [] { return PictureLatch::Held(); }))
        << "the shared board's picture never went up";

    ASSERT_TRUE(TabMenu("KSVICtrlMenu_CreateMB"));
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitCreate")));
    Settle();
    EXPECT_FALSE(host->app().topAlert()) << AlertText();
    editor = Top<KSVIMeterBoardEditViewController>();
    ASSERT_TRUE(editor) << "Create new opened no editor while the boards were busy; " << Screen();

    PictureLatch::Release();
    ASSERT_TRUE(Until([&] { return !DEZUVUuidIsZero(editor->unitUuid); }, 60))
        << "the new board was never made; " << AlertText() << Screen();
    ASSERT_EQ(Top<KSVIMeterBoardEditViewController>(), editor) << Screen();
    ASSERT_NO_FATAL_FAILURE(NameNewBoard("Made late"));
    EXPECT_FALSE(host->app().topAlert()) << AlertText();
    auto tab = KSMgrVIController::getInstance();
    ASSERT_TRUE(tab);
    ASSERT_EQ(Nav()->topViewController(), Nav()->viewControllers().front()) << Screen();
    EXPECT_EQ(tab->barView->titleLabel()->text(), "Made late") << Screen();
}

// The board calls of the Gauges tab and of the editor made while the boards
// are busy with a picture on its way up: a board chosen from My boards goes
// onto the tab, Delete board takes the board shown off it, and a meter picked
// in the editor is added, once the boards answer, none said as a failure.
TEST_F(AppChangesSaid, BoardCallsMadeWhileTheBoardsAreBusyGoThroughOnceTheyAnswer) {
    ASSERT_NO_FATAL_FAILURE(SignIn("busycaller"));
    auto editor = NewSharedBoard("Kept busy");
    ASSERT_TRUE(editor);
    const _DEZUVUuid_t shared = editor->unitUuid;
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    editor.reset();
    ASSERT_TRUE(Until([&] { return BoardPicturesUp(); }, 60)) << "the board's picture did not go up";
    auto tab = KSMgrVIController::getInstance();
    ASSERT_TRUE(tab);
    ASSERT_EQ(tab->barView->titleLabel()->text(), "Kept busy") << Screen();
    auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
    const _DEZUVUuid_t car = DEZUVGlobalMgr::getInstance()->userMgr()->getCurSelVehicle();
    const int pages = vi->getUnitCntInVehicle(car);

    {
        SCOPED_TRACE("Delete board");
        ASSERT_NO_FATAL_FAILURE(HoldBoardsBusy(shared));
        ASSERT_TRUE(TabMenu("KSVICtrlMenu_DelMB"));
        ASSERT_TRUE(Until([&] { return AlertText().find(local("DelTishi")) != std::string::npos; }, 10))
            << "Delete board asked nothing; " << AlertText() << Screen();
        ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
        Settle();
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
        PictureLatch::Release();
        ASSERT_TRUE(Until([&] { return vi->getUnitCntInVehicle(car) == pages - 1; }, 60))
            << "the board stayed on the vehicle; " << AlertText() << Screen();
        Settle();
        EXPECT_NE(tab->barView->titleLabel()->text(), "Kept busy") << Screen();
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
    }
    {
        SCOPED_TRACE("a board from My boards");
        ASSERT_TRUE(TabMenu("KSVICtrlMenu_CreateMB"));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitFromMyUnits")));
        auto list = FirstTable(Nav()->topViewController()->view());
        ASSERT_TRUE(list) << Screen();
        const int row = RowReading(*list, "Kept busy");
        ASSERT_GE(row, 0) << "My boards does not offer the board; " << Screen();
        ASSERT_NO_FATAL_FAILURE(HoldBoardsBusy(shared));
        ASSERT_NO_FATAL_FAILURE(TapRow(*list, {0, row}));
        Settle();
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
        PictureLatch::Release();
        ASSERT_TRUE(Until([&] { return tab->barView->titleLabel()->text() == "Kept busy"; }, 60))
            << "the board chosen never showed on the tab; " << AlertText() << Screen();
        EXPECT_EQ(vi->getUnitCntInVehicle(car), pages);
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
    }
    {
        SCOPED_TRACE("a meter added in the editor");
        editor = CreateNew();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->toobarController());
        ASSERT_NO_FATAL_FAILURE(TapRow(*editor->toobarController()->tableView(), {0, 3}));
        auto items = Top<KSVIMonitorItemSelViewController>();
        ASSERT_TRUE(items && items->tableView) << "the add row opened no item picker; " << Screen();
        ASSERT_NO_FATAL_FAILURE(HoldBoardsBusy(shared));
        ASSERT_NO_FATAL_FAILURE(TapRow(*items->tableView, {0, 0}));
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
        ASSERT_EQ(Top<KSVIMeterBoardEditViewController>(), editor) << Screen();
        PictureLatch::Release();
        ASSERT_TRUE(Until([&] { return editor->meterBoardView->meterViews().size() == 1; }, 60))
            << "the meter picked was never added; " << AlertText() << Screen();
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
    }
}

// My boards, its menu's Add, a board designed and left by Back while the
// boards are busy with a picture on its way up, and then Back from My boards
// before they answer: the board the person made goes into the vehicle once
// they answer and shows on the Gauges tab, nothing said as a failure.
TEST_F(AppChangesSaid, ABoardMadeFromMyBoardsWhileTheBoardsAreBusyShowsOnTheGaugesTabThoughTheListWasLeft) {
    ASSERT_NO_FATAL_FAILURE(SignIn("busylister"));
    auto editor = NewSharedBoard("Kept busy");
    ASSERT_TRUE(editor);
    const _DEZUVUuid_t shared = editor->unitUuid;
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    editor.reset();
    ASSERT_TRUE(Until([&] { return BoardPicturesUp(); }, 60)) << "the board's picture did not go up";
    auto tab = KSMgrVIController::getInstance();
    ASSERT_TRUE(tab);
    auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
    const _DEZUVUuid_t car = DEZUVGlobalMgr::getInstance()->userMgr()->getCurSelVehicle();
    const int pages = vi->getUnitCntInVehicle(car);

    ASSERT_TRUE(TabMenu("btn_my_vehicle_viunit_mgr"));
    auto list = Nav()->topViewController();
    ASSERT_NO_FATAL_FAILURE(TapBarRight("My boards' \"...\""));
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("Add")));
    ASSERT_TRUE(Until([&] {
        editor = Top<KSVIMeterBoardEditViewController>();
        return editor && !DEZUVUuidIsZero(editor->unitUuid);
    }, 60)) << "Add opened no editor with a board; " << AlertText() << Screen();
    ASSERT_NO_FATAL_FAILURE(AddMeter(*editor));
    {
        auto detail = OpenDetail(*editor);
        ASSERT_TRUE(detail);
        ASSERT_NO_FATAL_FAILURE(Type(*detail->titleTextField, "Listed late", "the board's title"));
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the detail's finish button"));
    }
    const _DEZUVUuid_t made = editor->unitUuid;
    editor.reset();
    ASSERT_NO_FATAL_FAILURE(HoldBoardsBusy(shared));
    ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
    ASSERT_EQ(Nav()->topViewController(), list) << Screen();
    ASSERT_NO_FATAL_FAILURE(Back("My boards"));
    list.reset();
    ASSERT_EQ(Nav()->topViewController(), Nav()->viewControllers().front()) << Screen();
    EXPECT_FALSE(host->app().topAlert()) << AlertText();

    PictureLatch::Release();
    ASSERT_TRUE(Until([&] { return vi->hasUnit(made, car); }, 60))
        << "the board made never went into the vehicle; " << AlertText() << Screen();
    EXPECT_EQ(vi->getUnitCntInVehicle(car), pages + 1);
    ASSERT_TRUE(Until([&] { return static_cast<int>(tab->meterBoardViewArray.size()) == pages + 1; }, 60))
        << "the Gauges tab has no page for the board made; " << Screen();
    EXPECT_FALSE(host->app().topAlert()) << AlertText();
}
