/*
 * Draws the shell's shared screen pieces in a test host and compares each result with a named
 * reference picture. Before each test body the fixture installs a new BarScreen as root and
 * renders it, so the view and its bar are already there when a test puts a toast, a panel or a
 * date sheet on top. The test then ends in expectReference, which reports the host's own reason
 * when the pictures differ.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "client/facade/OLIOSOLUserScoreEncourageRecord.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSDatePickerView.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

// A screen as every screen builds it: its title view at the top holding the bar.
struct BarScreen : ui::ViewController {
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<KSNaviBarView> bar;
    void viewDidLoad() override {
        view()->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
        // "仪表盘" (dashboard): Chinese titles draw with the CJK face.
        bar = KSNaviBarView::createWithTitle("\xe4\xbb\xaa\xe8\xa1\xa8\xe7\x9b\x98 Dash",
                                             {"btn_return_common", "btn_return_pressed", nullptr, [] {}},
                                             {"btn_menu_common", "btn_menu_pressed", nullptr, [] {}});
        // The title view takes its size from the bar, so the bar has to be made first.
        titleView = std::make_shared<ui::View>(bar->frame());
        titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
        titleView->addSubview(bar);
        view()->addSubview(titleView);
    }
};

struct ShellScreens : ::testing::Test {
    ui::TestHost host;
    std::shared_ptr<BarScreen> screen = std::make_shared<BarScreen>();
    void SetUp() override {
        host.setRoot(screen);
        host.render();
    }
    // A mismatch is recorded without leaving the test, so clean-up after the call still runs.
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

}  // namespace

TEST_F(ShellScreens, BarWithAChineseTitleAndAToast) {
    KSMsg::showMsg(*screen, "\xe8\xbd\xa6\xe8\xbe\x86\xe5\xb7\xb2\xe8\xbf\x9e\xe6\x8e\xa5 Connected");  // 车辆已连接
    host.advance(1);
    expectReference("shell_bar_toast");
}

TEST_F(ShellScreens, EncouragePanel) {
    // The string table is shared by the whole process; the clear at the end keeps this format out
    // of later tests.
    ui::Strings::shared().set("UserUpLevelFormat", "Level up: %d");
    DEZUVUserEncourageStatusInfo status;
    status.isUpLevel = true;
    status.level = 4;
    status.encourageRecords = std::make_shared<std::vector<std::shared_ptr<OLIOSOLUserScoreEncourageRecord>>>();
    for (const char* title : {"Daily drive", "Trouble codes cleared", "Board shared"}) {
        auto r = std::make_shared<OLIOSOLUserScoreEncourageRecord>();
        r->title = title;
        r->addScore = 5;
        status.encourageRecords->push_back(r);
    }
    KSMsg::showUESI(*screen, status);
    host.advance(1);
    expectReference("shell_encourage_panel");
    ui::Strings::shared().clear();
}

TEST_F(ShellScreens, DateSheet) {
    auto sheet = KSDatePickerView::createPickViewWithFrame(screen->view()->bounds(), "Buy date", "OK", "Cancel",
                                                           std::nullopt, std::nullopt);
    // A fixed day keeps the picture the same whenever the test runs. The text must parse, as the
    // optional is dereferenced directly.
    sheet->datePicker()->setDate(*StaticTools::dateFromStringMon("2024-05-17"));
    screen->view()->addSubview(sheet);
    expectReference("shell_date_sheet");
}
