#include <gtest/gtest.h>

#include <memory>

#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "client/facade/OLIOSOLUserScoreEncourageRecord.h"
#include "platform/share/FeedbackPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/TapKit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/KSMsgConntentView.h"
#include "ui/shell/KSMsgTishiConntentView.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSNoticeOptOut.h"

namespace {

struct FullScreenBoard : ui::ViewController, KSNoticeOptOut {};

// Every view on screen that a person taps or types into, in window points.
void controlsOf(const std::shared_ptr<ui::View>& v, std::vector<std::shared_ptr<ui::View>>& out) {
    for (const auto& sub : v->subviews()) {
        if (sub->hidden() || sub->tag() == KSMsgConntentView::kTag) continue;
        if (std::dynamic_pointer_cast<ui::Control>(sub) || std::dynamic_pointer_cast<ui::TextView>(sub) ||
            std::dynamic_pointer_cast<ui::TableViewCell>(sub)) {
            out.push_back(sub);
            continue;
        }
        controlsOf(sub, out);
    }
}

// A page with a bar of its own whose middle is a search field, and rows
// under it: no room over the title, and the page's first free band is lower.
struct SearchPage : ui::ViewController {
    void loadView() override {
        auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 568));
        v->setBackgroundColor(ui::Color::white());
        auto back = std::make_shared<ui::Button>(ui::Rect(0, 18, 58, 48));
        back->setTitle("<");
        auto field = std::make_shared<ui::TextField>(ui::Rect(60, 26, 250, 32));
        field->setBordered(true);
        v->addSubview(back);
        v->addSubview(field);
        for (int i = 0; i < 3; ++i) {
            auto row = std::make_shared<ui::TableViewCell>("row");
            row->setFrame(ui::Rect(0, 64 + 44.0 * i, 320, 44));
            row->textLabel()->setText("Row " + std::to_string(i + 1));
            v->addSubview(row);
        }
        setView(v);
    }
};

// A form under a bar with its fields near the top and its button low on the
// page, where a notice placed low would fall.
struct LowButtonForm : ui::ViewController {
    void loadView() override {
        auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 568));
        v->setBackgroundColor(ui::Color::white());
        auto owner = std::make_shared<int>(0);
        v->addSubview(
            KSNaviBarView::createWithTitleLeft("Booking", {"btn_return_common", "btn_return_pressed", owner, [] {}}));
        for (int i = 0; i < 2; ++i) {
            auto field = std::make_shared<ui::TextField>(ui::Rect(20, 90 + 50.0 * i, 280, 36));
            field->setBordered(true);
            v->addSubview(field);
        }
        auto send = std::make_shared<ui::Button>(ui::Rect(20, 478, 280, 44));
        send->setTitle("Send");
        v->addSubview(send);
        setView(v);
    }
};

// A page whose strip above the bar holds a control across its width.
struct FullStripPage : ui::ViewController {
    void loadView() override {
        auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 568));
        v->setBackgroundColor(ui::Color::white());
        v->addSubview(std::make_shared<ui::Button>(ui::Rect(0, 0, 320, 30)));
        setView(v);
    }
};

// The first label under `root` reading `text`.
std::shared_ptr<ui::Label> labelReading(const std::shared_ptr<ui::View>& root, const std::string& text) {
    if (auto l = std::dynamic_pointer_cast<ui::Label>(root); l && l->text() == text) return l;
    for (const auto& sub : root->subviews())
        if (auto found = labelReading(sub, text)) return found;
    return nullptr;
}

std::shared_ptr<DEZUVUserEncourageStatusInfo> status(bool upLevel, int records, int level = 3) {
    auto s = std::make_shared<DEZUVUserEncourageStatusInfo>();
    s->isUpLevel = upLevel;
    s->level = level;
    s->encourageRecords = std::make_shared<std::vector<std::shared_ptr<OLIOSOLUserScoreEncourageRecord>>>();
    for (int i = 0; i < records; ++i) {
        auto r = std::make_shared<OLIOSOLUserScoreEncourageRecord>();
        r->title = "Drive " + std::to_string(i + 1);
        r->addScore = 10 * (i + 1);
        s->encourageRecords->push_back(r);
    }
    return s;
}

struct Notices : ::testing::Test {
    ui::TestHost host;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    void SetUp() override {
        host.setRoot(screen);
        host.render();
    }
    size_t toasts() const {
        size_t n = 0;
        for (const auto& v : screen->view()->subviews()) n += v->tag() == KSMsgConntentView::kTag;
        return n;
    }
};

}  // namespace

TEST_F(Notices, TwoCallsWithinTenSecondsShareOneToastRemovedTenSecondsAfterTheFirst) {
    // A page's title bar with both its buttons.
    auto owner = std::make_shared<int>(0);
    auto bar = KSNaviBarView::createWithTitle("Title", {"btn_return_common", "btn_return_pressed", owner, [] {}},
                                              {"btn_menu_common", "btn_menu_pressed", owner, [] {}});
    screen->view()->addSubview(bar);
    auto first = KSMsg::showMsg(*screen, "first");
    ASSERT_NE(first, nullptr);
    // In the strip above the bar's title and buttons, across the page: clear
    // of all three and of the page below the bar.
    const ui::Rect toast = first->convertRect(first->bounds(), nullptr);
    const ui::Rect barFrame = bar->convertRect(bar->bounds(), nullptr);
    for (const auto& kept : {std::static_pointer_cast<ui::View>(bar->titleLabel()),
                             std::static_pointer_cast<ui::View>(bar->leftBtn()),
                             std::static_pointer_cast<ui::View>(bar->rightBtn())})
        EXPECT_FALSE(toast.intersects(kept->convertRect(kept->bounds(), nullptr)))
            << "the toast covers the bar's " << (kept == bar->titleLabel() ? "title" : "button");
    EXPECT_GE(toast.minY(), barFrame.minY());
    EXPECT_LE(toast.maxY(), barFrame.maxY()) << "the toast reaches over the page below the bar";
    EXPECT_GE(toast.width(), barFrame.width() - 2 * KSMsg::kSideInset - 0.5) << "the toast keeps to a corner";
    host.advance(6);
    auto second = KSMsg::showMsg(*screen, "second");
    EXPECT_EQ(second, first);
    EXPECT_EQ(toasts(), 1u);
    EXPECT_EQ(first->label()->text(), "second");
    host.advance(3.9);  // 9.9 s after the first call
    EXPECT_EQ(toasts(), 1u);
    host.advance(0.1 + KSMsgFadingView::kFadeSeconds + 0.01);
    EXPECT_EQ(toasts(), 0u);
    // The second call scheduled nothing of its own.
    host.advance(20);
    EXPECT_EQ(toasts(), 0u);
}

TEST_F(Notices, ShortAndLongToastsKeepTheFirstRemovalTime) {
    struct Case {
        bool longFirst;
        double removedAfter;
    } cases[] = {{true, 10}, {false, 4}};
    for (const auto& c : cases) {
        auto a = c.longFirst ? KSMsg::showMsg(*screen, "a") : KSMsg::showShortTermMsg(*screen, "a");
        host.advance(1);
        auto b = c.longFirst ? KSMsg::showShortTermMsg(*screen, "b") : KSMsg::showMsg(*screen, "b");
        EXPECT_EQ(a, b);
        EXPECT_EQ(a->label()->text(), "b");
        host.advance(c.removedAfter - 1 - 0.05);
        EXPECT_EQ(toasts(), 1u) << c.longFirst;
        host.advance(0.05 + KSMsgFadingView::kFadeSeconds + 0.01);
        EXPECT_EQ(toasts(), 0u) << c.longFirst;
    }
}

TEST_F(Notices, ToastFadesInAndLaysItsLabelOutCentred) {
    auto toast = KSMsg::showMsg(*screen, "Hello");
    EXPECT_EQ(toast->fadeLevel(), 0);
    host.advance(0.25);
    EXPECT_GT(toast->fadeLevel(), 0.2);
    EXPECT_LT(toast->fadeLevel(), 0.8);
    host.advance(0.3);
    EXPECT_EQ(toast->fadeLevel(), 1);
    host.render();
    const ui::Rect l = toast->label()->frame();
    EXPECT_EQ(l.x(), 0);
    EXPECT_EQ(l.width(), toast->frame().width());
    EXPECT_GT(l.height(), 15);
    EXPECT_NEAR(l.y() + l.height() / 2, KSMsg::kHeight / 2, 1e-9);
    EXPECT_EQ(toast->backgroundColor()->a, 1) << "what lies under the toast shows through its text";
    EXPECT_EQ(toast->cornerRadius(), 4);
}

TEST_F(Notices, FullScreenBoardTakesOnlyTheShortToast) {
    auto board = std::make_shared<FullScreenBoard>();
    host.setRoot(board);
    EXPECT_EQ(KSMsg::showMsg(*board, "no"), nullptr);
    EXPECT_EQ(KSMsg::showUESI(*board, *status(true, 2)), nullptr);
    EXPECT_TRUE(board->view()->subviews().empty());
    EXPECT_NE(KSMsg::showShortTermMsg(*board, "yes"), nullptr);
    EXPECT_EQ(board->view()->subviews().size(), 1u);
    // The flag is the controller's own.
    board->setOptsOutOfNotices(false);
    EXPECT_NE(KSMsg::showUESI(*board, *status(false, 1)), nullptr);
}

TEST_F(Notices, ExplicitRemovalIsImmediateAndTheTimedOneThenDoesNothing) {
    auto toast = KSMsg::showMsg(*screen, "x");
    toast->removeFromSuperview();  // other code: not the toast's own removal
    EXPECT_EQ(toasts(), 0u);
    EXPECT_TRUE(toast->alreadyRemoveFromSuperView());
    host.advance(11);
    EXPECT_EQ(toasts(), 0u);
    // A new toast is made after it.
    EXPECT_NE(KSMsg::showMsg(*screen, "y"), toast);
}

TEST_F(Notices, AnInterruptedFadeOutLeavesTheView) {
    auto toast = KSMsg::showShortTermMsg(*screen, "x");
    host.advance(4.2);  // the fade-out has begun
    ASSERT_NE(toast->runningFade(), 0u);
    EXPECT_LT(toast->fadeLevel(), 1);
    host.loop().cancelFade(toast->runningFade());
    host.advance(5);
    EXPECT_EQ(toasts(), 1u);
    EXPECT_EQ(toast->superview(), screen->view());
    // Removed once already: a later removal does nothing.
    toast->removeFromSuperview();
    EXPECT_EQ(toasts(), 1u);
}

TEST_F(Notices, ToastOutlivesItsScreen) {
    auto other = std::make_shared<ui::ViewController>();
    std::weak_ptr<KSMsgConntentView> toast = KSMsg::showMsg(*other, "bye");
    auto view = other->view();
    other.reset();
    EXPECT_FALSE(toast.expired());
    host.advance(10.6);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(Notices, PanelTextAndFrame) {
    ui::Strings::shared().set("UserUpLevelFormat", "Level %d reached");
    EXPECT_EQ(KSMsgTishiConntentView::textFor(*status(true, 2)),
              "Level 3 reached\r\n1. Drive 1 +10\r\n2. Drive 2 +20");
    EXPECT_EQ(KSMsgTishiConntentView::textFor(*status(false, 1)), "1. Drive 1 +10");
    // Level up with no records shows nothing.
    EXPECT_EQ(KSMsg::showUESI(*screen, *status(true, 0)), nullptr);
    auto panel = KSMsg::showUESI(*screen, *status(true, 2));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag(), KSMsgTishiConntentView::kTag);
    const ui::Rect f = panel->frame();
    const double th = f.height() - 8;
    EXPECT_GT(th, 40);
    EXPECT_EQ(f.x(), 4);
    EXPECT_EQ(f.width(), 312);
    EXPECT_DOUBLE_EQ(f.y(), 568 / 2.0 - th / 2 - 4);
    EXPECT_EQ(panel->label()->frame(), ui::Rect(4, 4, 304, th));
    host.advance(4.6);
    EXPECT_EQ(panel->superview(), nullptr);
    // A text taller than half the screen is cut to half.
    auto tall = KSMsg::showUESI(*screen, *status(true, 60));
    EXPECT_DOUBLE_EQ(tall->frame().height(), 568 / 2.0 + 8);
    ui::Strings::shared().clear();
}

// The page's title reads whole, as without a notice, at every moment a
// notice comes, shows and goes: the notice lies beside it, never over it.
TEST_F(Notices, TheBarTitleReadsWholeWhileANoticeComesShowsAndGoes) {
    auto owner = std::make_shared<int>(0);
    auto bar = KSNaviBarView::createWithTitleLeft("Vehicle", {"btn_return_common", "btn_return_pressed", owner, [] {}});
    screen->view()->setBackgroundColor(ui::Color::white());
    screen->view()->addSubview(bar);
    // The title's pixels with no notice: what a person reads there.
    const ui::Rect at = bar->titleLabel()->convertRect(bar->titleLabel()->bounds(), nullptr);
    auto titlePixels = [&] {
        std::vector<ui::Color> px;
        const ui::Image& picture = host.render();
        const double k = picture.scale();
        for (int y = static_cast<int>(at.y() * k); y < static_cast<int>(at.maxY() * k); y += 2)
            for (int x = static_cast<int>(at.x() * k); x < static_cast<int>(at.maxX() * k); x += 2)
                px.push_back(picture.pixel(x, y));
        return px;
    };
    const auto alone = titlePixels();
    auto toast = KSMsg::showShortTermMsg(*screen, "Speed above 60 km/h");
    const ui::Rect notice = toast->convertRect(toast->bounds(), nullptr);
    EXPECT_FALSE(notice.intersects(at)) << "the notice lies over the title";
    for (double step : {0.0, 0.1, 0.15, 0.3, 2.0}) {
        host.advance(step);
        EXPECT_TRUE(titlePixels() == alone) << "the title is hidden while the notice fades in, " << step;
    }
    // The notice itself reads whole: its text on one line in its box.
    host.render();
    const ui::Size text = ui::TextLayout::measure(toast->label()->text(), {1e9, 1e9}, toast->label()->style());
    EXPECT_LE(text.width, notice.width());
    EXPECT_LE(text.height, notice.height() + 0.5);
    host.advance(4.0 - 2.55 + 0.2);  // the fade-out is under way
    ASSERT_NE(toast->runningFade(), 0u);
    EXPECT_TRUE(titlePixels() == alone) << "the title is hidden while the notice fades out";
    host.advance(KSMsgFadingView::kFadeSeconds);
    EXPECT_EQ(toast->superview(), nullptr);
}

// A notice covers no control on any page: under a navigation bar, on the
// feedback form whose own bar has wider buttons, on a page whose bar has no
// room at all, and on a form whose button lies low on the page; its whole
// text shows, and the controls still take taps.
TEST_F(Notices, ANoticeCoversNoControlOnAnyPage) {
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    host.setRoot(nav);
    auto owner = std::make_shared<int>(0);
    auto barred = std::make_shared<ui::ViewController>();
    barred->view()->addSubview(KSNaviBarView::createWithTitle(
        "Title", {"btn_return_common", "btn_return_pressed", owner, [] {}}, {"btn_menu_common", "btn_menu_pressed", owner, [] {}}));
    auto form = std::make_shared<ui::FeedbackPanel>("", "", std::vector<std::string>{"remark", "contact"});
    struct Case {
        const char* page;
        std::shared_ptr<ui::ViewController> vc;
        bool overTheBar;
        const char* title;
    } cases[] = {{"navigation bar", barred, true, "Title"},
                 {"feedback form", form, true, ""},
                 {"search bar", std::make_shared<SearchPage>(), true, ""},
                 {"form with its button low", std::make_shared<LowButtonForm>(), true, "Booking"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        nav->pushViewController(c.vc, false);
        host.render();
        auto toast = KSMsg::showMsg(*c.vc, "Speed above 60 km/h");
        ASSERT_NE(toast, nullptr);
        host.advance(1);
        host.render();
        const ui::Rect at = toast->convertRect(toast->bounds(), nullptr);
        std::vector<std::shared_ptr<ui::View>> controls;
        controlsOf(c.vc->view(), controls);
        ASSERT_FALSE(controls.empty());
        for (const auto& control : controls) {
            const ui::Rect r = control->convertRect(control->bounds(), nullptr);
            EXPECT_FALSE(at.intersects(r)) << "the notice at " << at.x() << "," << at.y() << " " << at.width() << "x"
                                           << at.height() << " covers a control at " << r.x() << "," << r.y();
            // What shows there is the control: a tap reaches it.
            auto hit = host.window().root()->hitTest(r.center());
            EXPECT_TRUE(hit && (hit == control || hit->isDescendantOf(*control))) << "a control does not take its tap";
        }
        if (c.overTheBar) {
            EXPECT_LT(at.maxY(), 64) << "the notice left the bar";
        }
        // Nor does it cover the page's title, where the page has one.
        if (auto title = labelReading(c.vc->view(), c.title); c.title[0] != '\0') {
            ASSERT_TRUE(title) << c.title;
            EXPECT_FALSE(at.intersects(title->convertRect(title->bounds(), nullptr))) << "the notice covers the title";
        }
        // The whole text on its line: a narrow place takes a smaller type.
        const ui::Size text = ui::TextLayout::measure(toast->label()->text(), {1e9, 1e9}, toast->label()->style());
        EXPECT_LE(text.width, at.width()) << "the text is cut at size " << toast->label()->style().font.size;
        EXPECT_GE(toast->label()->style().font.size, KSMsgConntentView::kMinFontSize);
        host.advance(11);
        nav->popViewController(false);
        host.render();
    }
    // Where the strip is taken, a band lower on the page that nothing kept
    // reaches, with a short text at the full size.
    nav->pushViewController(std::make_shared<FullStripPage>(), false);
    host.render();
    auto low = KSMsg::showMsg(*nav->topViewController(), "Connected");
    host.render();
    EXPECT_GE(low->frame().y(), KSMsg::kBarHeight) << "the notice covers the strip's control";
    EXPECT_EQ(low->label()->style().font.size, KSMsgConntentView::kFontSize);
    host.advance(11);
    nav->popViewController(false);
    // Cancel on the feedback form takes its tap while a notice shows.
    nav->pushViewController(form, false);
    host.render();
    KSMsg::showMsg(*form, "Revs above 2000");
    host.advance(1);
    bool cancelled = false;
    form->setOnFinish([&](const std::string&) { cancelled = true; });
    ASSERT_TRUE(uitap::TapText(host, "Cancel", 0.5));
    EXPECT_TRUE(cancelled) << "Cancel did not take its tap under the notice";
}

// A warning that comes again while its notice fades out brings that notice
// back with its text for the whole time again: never a second notice over it,
// nor a text that goes half a second after it came.
TEST_F(Notices, AWarningAgainWhileItsNoticeFadesOutKeepsOneNoticeForTheWholeTime) {
    auto first = KSMsg::showMsg(*screen, "Revs above 2000");
    host.advance(KSMsg::kLongSeconds + KSMsgFadingView::kFadeSeconds / 2);  // half faded out
    ASSERT_NE(first->runningFade(), 0u);
    ASSERT_LT(first->fadeLevel(), 1);
    auto again = KSMsg::showMsg(*screen, "Revs above 2000 again");
    EXPECT_EQ(again, first) << "a second notice came over the first";
    EXPECT_EQ(toasts(), 1u);
    EXPECT_EQ(again->label()->text(), "Revs above 2000 again");
    host.advance(1);
    EXPECT_EQ(again->fadeLevel(), 1) << "the notice did not come back whole";
    EXPECT_FALSE(again->alreadyRemoveFromSuperView());
    host.advance(KSMsg::kLongSeconds - 1.1);
    EXPECT_EQ(toasts(), 1u) << "the repeated warning's notice went before its time";
    host.advance(0.1 + KSMsgFadingView::kFadeSeconds + 0.01);
    EXPECT_EQ(toasts(), 0u);
}
