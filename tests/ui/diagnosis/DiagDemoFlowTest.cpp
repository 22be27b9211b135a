// The mode unit screens on the running facade with the demo back end, the
// account's vehicle on the simulated adapter: a manual unit made with the
// editor joins the vehicle, runs on the car from its page with stages and
// percent, and its report opens; a second start while it runs is refused,
// the menu is dead meanwhile, and back ends a run.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/platform/ui/TapKit.h"
#include "systemlib/system/systemapi.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "tests/ui/diagnosis/DiagFixture.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"
#include "ui/diagnosis/KSDiagScenes.h"
#include "ui/diagnosis/KSDiagServices.h"

namespace {

const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 40},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 40},
};
constexpr uint32_t kStoredCodes = 3;  // mode check item: the stored trouble codes

struct Added : KSDiagModeUnitEditViewControllerDelegate {
    std::shared_ptr<DEZUVDiagUnitIdxInfo> info;
    std::shared_ptr<DEZUVDiagDashBoard> board;
    int updated = 0;
    void diagModeUnitEditViewControllerUpdated(KSDiagModeUnitEditViewController*,
                                               const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                               const std::shared_ptr<DEZUVDiagDashBoard>&) override {
        ++updated;
    }
    void diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController*,
                                             const std::shared_ptr<DEZUVDiagUnitIdxInfo>& i,
                                             const std::shared_ptr<DEZUVDiagDashBoard>& b) override {
        info = i;
        board = b;
    }
};

// Stands between the facade and the page as the check's delegate: hears what
// the page hears and what the page shows right after.
struct Spy : DEZUVDiagDelegate {
    DEZUVDiagDelegate* page = nullptr;
    KSDiagModeUnitViewController* shown = nullptr;
    int begins = 0;
    std::vector<int> percents;
    std::vector<double> progressShown;
    void onFinished(int result, const _DEZUVUuid_t& report) override {
        if (page) page->onFinished(result, report);
    }
    void onModeDiagBegined(const DEZUVText& text) override {
        ++begins;
        if (page) page->onModeDiagBegined(text);
    }
    void onModeDiagStepd(const DEZUVText& text, int percent) override {
        percents.push_back(percent);
        if (page) page->onModeDiagStepd(text, percent);
        if (shown) progressShown.push_back(shown->runProgressView->progress());
    }
};

class DiagDemoFlow : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {
protected:
    void SetUp() override {
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSDiagScenes::registerAll();
        KSDiagServices::shared() = KSDiagServices::facade();
        // The pack's default account, whose vehicle the car kit binds, is
        // nobody's login: the screens would refuse it with their demo-user
        // alert (tested on the fake facade). Everything else is the facade.
        KSDiagServices::shared().isLogined = [] { return true; };
    }
    void TearDown() override {
        KSDiagServices::shared() = KSDiagServices::facade();
        ScreenDemoTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> open(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("mgr_diag", id);
        return vc;
    }
    void show(const std::shared_ptr<ui::ViewController>& vc) {
        nav->pushViewController(vc, false);
        vc->view();
        host->advance(1);
    }
    // A finger on the editor's finish button, where the window's hit test sends it.
    void pressFinish(const KSDiagModeUnitEditViewController& editor) {
        auto button = formFinishButton(editor);
        ASSERT_TRUE(button);
        ASSERT_TRUE(uitap::Tap(*host, *button)) << "the finish button cannot be reached by a finger";
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host->recorder().alerts) out.push_back(a.title);
        return out;
    }
};

}  // namespace

TEST_F(DiagDemoFlow, ManualUnitMadeRunAndReported) {
    ASSERT_TRUE(Start());
    ShowHost();
    auto diag = DEZUVGlobalMgr::getInstance()->diagMgr();
    const _DEZUVUuid_t vehicle = CurVehicle();
    ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
    const int before = diag->getUnitCntInVehicle(vehicle);

    // The editor, opened from the diagnosis tab for the current vehicle.
    auto added = std::make_shared<Added>();
    auto editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    editor->vehicleUuid = vehicle;
    editor->delegate = added;
    show(editor);
    auto table = editor->baseInfoController();
    // The catalogue's first check items, the stored trouble codes among them.
    KSDiagCheckIds chosen{{kStoredCodes}, {{}}};
    for (int i = 0; i < diag->getRawModeMonitorItemCnt() && chosen.rootIds.size() < 3; ++i) {
        DEZUVMonitorItem item;
        if (diag->getRawModeMonitorItemByItemIdx(&item, i) && item.itemId != kStoredCodes) {
            chosen.rootIds.push_back(item.itemId);
            chosen.leafIds.emplace_back();
        }
    }
    table->diagModeUnitEditCheckItemsViewControllerSeled(nullptr, chosen);
    // A title longer than the unit keeps is refused whole, never stored cut.
    table->titleTextField->setText(std::string(40, 'T'));
    ASSERT_NO_FATAL_FAILURE(pressFinish(*editor));
    host->advance(1);
    ASSERT_EQ(host->recorder().alerts.size(), 1u);
    EXPECT_EQ(host->recorder().alerts.back().title, "TextRoom_Over");
    EXPECT_FALSE(added->info) << "a unit was made with a cut title";
    EXPECT_EQ(diag->getUnitCntInVehicle(vehicle), before);
    while (host->answerAlert(0)) {
    }
    host->recorder().alerts.clear();
    table->titleTextField->setText(std::string(31, 'T'));
    ASSERT_NO_FATAL_FAILURE(pressFinish(*editor));
    host->advance(1);
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    ASSERT_TRUE(added->info);
    const _DEZUVUuid_t unit = added->info->uuid;
    EXPECT_EQ(added->info->title, std::string(31, 'T')) << "the title is stored as shown";
    ASSERT_EQ(diag->getUnitCntInVehicle(vehicle), before + 1);
    DEZUVDiagUnitIdxInfo last;
    ASSERT_TRUE(diag->getUnitIdxInfo(&last, before, vehicle));
    EXPECT_EQ(last.uuid, unit) << "the vehicle's last unit";
    auto stored = std::make_shared<DEZUVDiagDashBoard>();
    ASSERT_TRUE(diag->getUnit(unit, stored.get()));
    ASSERT_TRUE(stored->modeDB);
    EXPECT_EQ(stored->modeDB->startCond, 5);
    EXPECT_EQ(stored->modeDB->startParam, 2000u);

    // A new unit saved as it opens, but for one item: manual, 2000.
    auto plain = std::make_shared<Added>();
    editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    editor->delegate = plain;
    show(editor);
    editor->baseInfoController()->diagModeUnitEditCheckItemsViewControllerSeled(nullptr, {{kStoredCodes}, {{}}});
    ASSERT_NO_FATAL_FAILURE(pressFinish(*editor));
    host->advance(1);
    ASSERT_TRUE(plain->info);
    auto plainBoard = std::make_shared<DEZUVDiagDashBoard>();
    ASSERT_TRUE(diag->getUnit(plain->info->uuid, plainBoard.get()));
    ASSERT_TRUE(plainBoard->modeDB);
    EXPECT_EQ(plainBoard->modeDB->startCond, 5);
    EXPECT_EQ(plainBoard->modeDB->startParam, 2000u);
    EXPECT_EQ(plainBoard->modeDB->totalItemNodeCnt(), 1);
    EXPECT_EQ(diag->getUnitCntInVehicle(vehicle), before + 1) << "made without a vehicle";

    // Not connected yet: the start is refused.
    auto page = open<KSDiagModeUnitViewController>("KSDiagModeUnitViewController");
    page->idxInfo = added->info;
    page->dashBoard = stored;
    show(page);
    page->beginCheckBtnClick();
    EXPECT_EQ(host->recorder().alerts.size(), 1u);
    EXPECT_EQ(host->recorder().alerts.back().title, "KSDiagCheckNotConnected");
    host->answerAlert(0);
    host->recorder().alerts.clear();

    ASSERT_EQ(ConnectCar(kDrive, 2), vehicle);
    auto spy = std::make_shared<Spy>();
    spy->shown = page.get();
    auto begin = KSDiagServices::shared().beginCheckUnit;
    KSDiagServices::shared().beginCheckUnit = [spy, begin](const _DEZUVUuid_t& id, DEZUVDiagDelegate* d) {
        spy->page = d;
        return begin(id, spy.get());
    };
    page->beginCheckBtnClick();
    ASSERT_TRUE(page->isRunning()) << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
    // Start again while running: refused, the check runs on.
    page->beginCheckBtnClick();
    ASSERT_EQ(host->recorder().alerts.size(), 1u);
    EXPECT_EQ(host->recorder().alerts.back().title, "KSDiagCheckRunning");
    host->answerAlert(0);
    EXPECT_TRUE(page->isRunning());
    // The menu is dead while running.
    const size_t menus = host->recorder().menus.size();
    page->goMore();
    EXPECT_EQ(host->recorder().menus.size(), menus);

    ASSERT_TRUE(Until([&] {
        return std::dynamic_pointer_cast<KSDiagModeUnitReportViewController>(top()) != nullptr ||
               host->recorder().alerts.size() > 1;
    }));
    host->advance(1);
    auto report = std::dynamic_pointer_cast<KSDiagModeUnitReportViewController>(top());
    ASSERT_TRUE(report) << host->recorder().alerts.back().title;
    EXPECT_EQ(spy->begins, 1);
    ASSERT_FALSE(spy->percents.empty());
    EXPECT_GE(spy->percents.size(), 3u) << "one stage per check item";
    EXPECT_GT(spy->percents.back(), 0);
    for (size_t i = 0; i < spy->percents.size(); ++i)
        EXPECT_DOUBLE_EQ(spy->progressShown[i], spy->percents[i] / 100.0) << "the page shows the step's percent";
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(report->vehicleUuid, CurVehicle());
    EXPECT_EQ(report->unitUuid, unit);
    EXPECT_FALSE(DEZUVUuidIsZero(report->reportUuid));
    EXPECT_FALSE(report->contentStageView->hidden()) << "the report is on the phone";
    EXPECT_TRUE(report->waitStageView->hidden());
    EXPECT_GE(report->drawnLines(), 1);
    _DEZUVUuid_t none{};
    EXPECT_EQ(diag->endCheckUnit(false, &none), 1) << "the finish ended the check";

    // Back ends a running check.
    report->goBack();
    host->advance(1);
    ASSERT_EQ(top(), page);
    page->beginCheckBtnClick();
    ASSERT_TRUE(page->isRunning());
    page->goBack();
    host->advance(1);
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(diag->endCheckUnit(false, &none), 1) << "nothing left open";
    // What the ended check delivered lands while its pages still live.
    host->pump();
    m_loop.pump();
    report.reset();
    page.reset();
    editor.reset();
}

// A check without items checks nothing: the editor refuses to save one, by a
// tap on its finish button, and makes nothing. One that reaches the account
// without items by another way (made through the facade here) still asks
// for an item when started on the connected car, and no check runs (none
// could fail, so its report would have passed a car whatever its codes).
TEST_F(DiagDemoFlow, ACheckWithoutItemsIsRefusedOnSaveAndAsksForOneAtItsStart) {
    ASSERT_TRUE(Start());
    ShowHost();
    auto diag = DEZUVGlobalMgr::getInstance()->diagMgr();
    const _DEZUVUuid_t vehicle = CurVehicle();
    ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
    const int before = diag->getUnitCntInVehicle(vehicle);
    auto added = std::make_shared<Added>();
    auto editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    editor->vehicleUuid = vehicle;
    editor->delegate = added;
    show(editor);
    pressFinish(*editor);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagModeUnitEditCheckItemNull"});
    EXPECT_FALSE(added->info);
    EXPECT_EQ(top(), editor) << "the editor stays";
    EXPECT_EQ(diag->getUnitCntInVehicle(vehicle), before) << "nothing made";
    host->answerAlert(0);
    host->recorder().alerts.clear();
    nav->popToRootViewController(false);
    host->advance(1);

    DEZUVDiagDashBoard empty;
    empty.kind = 1;
    empty.modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
    empty.modeDB->startCond = 5;
    empty.modeDB->startParam = 2000;
    const _DEZUVUuid_t unit = diag->createUnitWithDashBoard(&empty, std::string("Empty"), std::nullopt, 0);
    ASSERT_FALSE(DEZUVUuidIsZero(unit));
    auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
    ASSERT_TRUE(diag->getUnit(unit, info.get()));
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    ASSERT_TRUE(diag->getUnit(unit, board.get()));
    ASSERT_TRUE(board->modeDB);
    EXPECT_EQ(board->modeDB->totalItemNodeCnt(), 0);

    ASSERT_EQ(ConnectCar(kDrive, 2), vehicle);
    auto page = open<KSDiagModeUnitViewController>("KSDiagModeUnitViewController");
    page->idxInfo = info;
    page->dashBoard = board;
    show(page);
    ASSERT_TRUE(uitap::Tap(*host, *page->beginCheckBtn)) << "the start button cannot be reached by a finger";
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagModeUnitNoCheckItem"});
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(top(), page) << "no report";
    _DEZUVUuid_t none{};
    EXPECT_EQ(diag->endCheckUnit(false, &none), 1) << "no check was started";
    host->answerAlert(0);
    page.reset();
    editor.reset();
}

TEST_F(DiagDemoFlow, PackQuickCheckNamesItsItems) {
    ASSERT_TRUE(Start());
    ShowHost();
    auto diag = DEZUVGlobalMgr::getInstance()->diagMgr();
    const _DEZUVUuid_t vehicle = CurVehicle();
    ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
    std::shared_ptr<DEZUVDiagUnitIdxInfo> info;
    for (int i = 0; i < diag->getUnitCntInVehicle(vehicle) && !info; ++i) {
        auto at = std::make_shared<DEZUVDiagUnitIdxInfo>();
        if (diag->getUnitIdxInfo(at.get(), i, vehicle) && at->title == "Quick check") info = at;
    }
    ASSERT_TRUE(info) << "the pack's quick check is on the account's vehicle";
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    ASSERT_TRUE(diag->getUnit(info->uuid, board.get()));
    ASSERT_TRUE(board->modeDB);

    auto page = open<KSDiagModeUnitViewController>("KSDiagModeUnitViewController");
    page->idxInfo = info;
    page->dashBoard = board;
    show(page);
    // The check items and the one sub-item of the sensor check, by name.
    std::vector<std::string> rows;
    for (int i = 0; i < board->modeDB->totalItemNodeCnt(); ++i) rows.push_back(page->rowText({2, i}));
    EXPECT_EQ(rows, (std::vector<std::string>{"System status", "Monitor status", "Stored trouble codes",
                                              "Pending trouble codes", "Vehicle information"}));
}

// The core answers a share or unshare that changes nothing with a refusal:
// such saves are saves. A unit that is gone refuses the writes: said, and the
// editor stays.
TEST_F(DiagDemoFlow, EditsSaveThroughTheCoresAnswersAndARefusedOneIsSaid) {
    ASSERT_TRUE(Start());
    ShowHost();
    auto diag = DEZUVGlobalMgr::getInstance()->diagMgr();
    auto made = std::make_shared<Added>();
    auto editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    editor->delegate = made;
    show(editor);
    editor->baseInfoController()->diagModeUnitEditCheckItemsViewControllerSeled(nullptr, {{kStoredCodes}, {{}}});
    editor->baseInfoController()->titleTextField->setText(std::string("Weekly"));
    editor->baseInfoController()->descTextView->setText(std::string("All of it"));
    pressFinish(*editor);
    ASSERT_TRUE(alertTitles().empty()) << alertTitles().front();
    ASSERT_TRUE(made->info);
    const _DEZUVUuid_t unit = made->info->uuid;

    struct Case {
        const char* title;
        bool shared;
    };
    // Unshared again, shared, shared again, unshared.
    const Case cases[] = {{"Daily", false}, {"Shared", true}, {"Still shared", true}, {"Private", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
        auto board = std::make_shared<DEZUVDiagDashBoard>();
        ASSERT_TRUE(diag->getUnit(unit, info.get()));
        ASSERT_TRUE(diag->getUnit(unit, board.get()));
        auto opener = std::make_shared<Added>();
        editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
        editor->idxInfo = info;
        editor->dashBoard = board;
        editor->delegate = opener;
        show(editor);
        editor->baseInfoController()->titleTextField->setText(std::string(c.title));
        editor->baseInfoController()->shareSwitch->setOn(c.shared);
        pressFinish(*editor);
        EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
        EXPECT_EQ(opener->updated, 1);
        EXPECT_EQ(top(), rootPage);
        EXPECT_EQ(info->title, std::optional<std::string>(c.title));
        EXPECT_EQ(diag->isShareUnit(unit), c.shared);
    }

    // The unit goes while its editor is open.
    auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    ASSERT_TRUE(diag->getUnit(unit, info.get()));
    ASSERT_TRUE(diag->getUnit(unit, board.get()));
    auto opener = std::make_shared<Added>();
    editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    editor->idxInfo = info;
    editor->dashBoard = board;
    editor->delegate = opener;
    show(editor);
    editor->baseInfoController()->titleTextField->setText(std::string("Too late"));
    ASSERT_TRUE(diag->removeUnit(unit));
    pressFinish(*editor);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSUnitSaveRefused_Content"});
    EXPECT_EQ(opener->updated, 0);
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(editor->baseInfoController()->titleTextField->text(), std::optional<std::string>("Too late"));
    host->answerAlert(0);
    editor.reset();
}

namespace {

// The row of a check-item tree page whose title reads `title`, or -1.
int RowTitled(ui::TableView& table, const std::string& title) {
    auto ds = table.dataSource();
    for (int r = 0; r < ds->numberOfRows(table, 0); ++r) {
        auto label = std::dynamic_pointer_cast<ui::Label>(ds->cellForRow(table, {0, r})->contentView()->viewWithTag(100));
        if (label && label->text() == title) return r;
    }
    return -1;
}

struct ReportShown {
    std::map<std::string, ui::Color> labels;  // text -> colour
    bool stamp = false;
    // A value's label, beside its title (after a space) or below it.
    std::optional<ui::Color> colorOf(const std::string& text) const {
        for (const std::string& t : {text, " " + text}) {
            auto it = labels.find(t);
            if (it != labels.end()) return it->second;
        }
        return std::nullopt;
    }
};

}  // namespace

// The steps on the running facade and the simulated car, which does
// not list PID 02: a check made by taps with the freeze frame's code, the
// engine speed and the vehicle speed, started by a tap on the car. The report
// names all three; the code the car does not offer reads so, in grey, and is
// counted apart from the two checked, never as passed. A check whose only
// value is one the car does not offer says nothing was checked, not "all
// passed", and never calls the car in good shape.
TEST_F(DiagDemoFlow, AChosenValueTheCarDoesNotOfferIsNamedGreyAndCountedApart) {
    ASSERT_TRUE(Start());
    ShowHost();
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    const auto text = [](const std::string& key) { return ui::Strings::shared().text(key); };
    auto diag = DEZUVGlobalMgr::getInstance()->diagMgr();
    const _DEZUVUuid_t vehicle = CurVehicle();
    ASSERT_FALSE(DEZUVUuidIsZero(vehicle));

    // Diagnosis's editor for the vehicle: a title, values picked from the
    // catalogue under Check items and its "+", ✓ on each page back.
    const auto makeByTaps = [&](const std::string& title, const std::vector<std::string>& values,
                                std::shared_ptr<DEZUVDiagUnitIdxInfo>* info,
                                std::shared_ptr<DEZUVDiagDashBoard>* board) {
        auto added = std::make_shared<Added>();
        auto editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
        editor->vehicleUuid = vehicle;
        editor->delegate = added;
        show(editor);
        auto table = editor->baseInfoController();
        ASSERT_TRUE(uitap::TypeInto(*host, *table->titleTextField, title));
        ASSERT_EQ(uitap::TapRow(*host, *table->tableView(), KSDiagModeUnitEditTableViewController::kRowCheckItems),
                  "");
        auto items = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemsViewController>(top());
        ASSERT_TRUE(items) << "Check items opens no list";
        ASSERT_TRUE(uitap::Tap(*host, *items->addBtn)) << "the + cannot be reached";
        auto picker = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemSelViewController>(top());
        ASSERT_TRUE(picker) << "the + opens no picker";
        for (const std::string& value : values) {
            const int row = RowTitled(*picker->itemsTableView, value);
            ASSERT_GE(row, 0) << value << " is not in the picker";
            ASSERT_EQ(uitap::TapRow(*host, *picker->itemsTableView, row), "") << value;
        }
        ASSERT_TRUE(uitap::Tap(*host, *picker->barView()->rightBtn()));
        host->advance(1);
        ASSERT_EQ(top(), items);
        ASSERT_TRUE(uitap::Tap(*host, *items->barView()->rightBtn()));
        host->advance(1);
        ASSERT_EQ(top(), editor);
        ASSERT_NO_FATAL_FAILURE(pressFinish(*editor));
        host->advance(1);
        ASSERT_TRUE(alertTitles().empty()) << alertTitles().front();
        ASSERT_TRUE(added->info) << "no check was made";
        EXPECT_EQ(added->info->title, std::optional<std::string>(title));
        *info = added->info;
        *board = std::make_shared<DEZUVDiagDashBoard>();
        ASSERT_TRUE(diag->getUnit(added->info->uuid, board->get()));
        ASSERT_TRUE((*board)->modeDB);
        EXPECT_EQ((*board)->modeDB->totalItemNodeCnt(), static_cast<int>(values.size()) + 1)
            << "the system status and its values";
        nav->popToRootViewController(false);
        host->advance(1);
    };
    std::shared_ptr<DEZUVDiagUnitIdxInfo> info, onlyInfo;
    std::shared_ptr<DEZUVDiagDashBoard> board, onlyBoard;
    ASSERT_NO_FATAL_FAILURE(
        makeByTaps("My check", {"Freeze frame code", "Engine speed", "Vehicle speed"}, &info, &board));
    // The same car offers none of this one's values.
    ASSERT_NO_FATAL_FAILURE(makeByTaps("Code only", {"Freeze frame code"}, &onlyInfo, &onlyBoard));

    ASSERT_EQ(ConnectCar(kDrive, 2), vehicle);
    // Start check, by a tap; the report page comes on its own.
    const auto run = [&](const std::shared_ptr<DEZUVDiagUnitIdxInfo>& info,
                         const std::shared_ptr<DEZUVDiagDashBoard>& dash, ReportShown* shown) {
        auto page = open<KSDiagModeUnitViewController>("KSDiagModeUnitViewController");
        page->idxInfo = info;
        page->dashBoard = dash;
        show(page);
        ASSERT_TRUE(uitap::Tap(*host, *page->beginCheckBtn)) << "the start button cannot be reached by a finger";
        ASSERT_TRUE(Until([&] {
            return std::dynamic_pointer_cast<KSDiagModeUnitReportViewController>(top()) != nullptr ||
                   !host->recorder().alerts.empty();
        }));
        host->advance(1);
        auto report = std::dynamic_pointer_cast<KSDiagModeUnitReportViewController>(top());
        ASSERT_TRUE(report) << host->recorder().alerts.back().title;
        for (auto& v : report->contentScrollView->subviews()) {
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) shown->labels[l->text()] = l->style().color;
            if (std::dynamic_pointer_cast<ui::ImageView>(v)) shown->stamp = true;
        }
        nav->popToRootViewController(false);
        host->advance(1);
        host->pump();
        m_loop.pump();
    };
    const ui::Color grey = KSDiagReportBoxes::noAnswerColor();
    const ui::Color green = KSDiagReportBoxes::passedColor();
    const std::string notOffered = text("KSDiagReportItemNotOfferedValue");
    ASSERT_EQ(notOffered, "Not offered by this car");

    ReportShown mine;
    ASSERT_NO_FATAL_FAILURE(run(info, board, &mine));
    EXPECT_EQ(mine.colorOf("Items checked: 2, all passed; 1 not offered by this car"),
              std::optional<ui::Color>(green));
    for (const char* title : {"Freeze frame code", "Engine speed", "Vehicle speed"})
        EXPECT_TRUE(mine.colorOf(title)) << title << " is not in the report";
    EXPECT_EQ(mine.colorOf(notOffered), std::optional<ui::Color>(grey)) << "the code the car does not offer";

    ReportShown codeOnly;
    ASSERT_NO_FATAL_FAILURE(run(onlyInfo, onlyBoard, &codeOnly));
    EXPECT_TRUE(codeOnly.colorOf("Freeze frame code"));
    EXPECT_EQ(codeOnly.colorOf(notOffered), std::optional<ui::Color>(grey));
    EXPECT_TRUE(codeOnly.colorOf(text("DiagModeReportStateEmpty") + "; 1 not offered by this car"));
    EXPECT_TRUE(codeOnly.colorOf(text("DiagModeReportTishiNotOffered")));
    EXPECT_FALSE(codeOnly.colorOf(text("DiagModeReportTishiNormal"))) << "never a car in good shape";
    for (const auto& [label, color] : codeOnly.labels)
        EXPECT_EQ(label.find("all passed"), std::string::npos) << label;
    EXPECT_FALSE(codeOnly.stamp) << "no passed stamp";
}
