// The skin picker's "More skins" on the demo back end, by taps alone: the
// instrument tab's "..." menu opens the picker, its button opens the store of
// shared skins, and a tap on each sort order asks the store again. The demo
// service shares no skins, so each answer is an empty list, which the store
// says as such, never as a failure.
#include "tests/ui/app/AppHands.h"

#include <chrono>
#include <string>
#include <thread>

#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/instruments/KSVISkinSelViewController.h"

namespace {

using namespace apphands;

class AppSkinStore : public AppHands {
protected:
    // The picker, from the "..." menu of the instrument tab.
    void OpenSkinPicker() {
        ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrVIController"));
        auto tab = KSMgrVIController::getInstance();
        ASSERT_TRUE(tab && tab->barView);
        ASSERT_NO_FATAL_FAILURE(TapView(*tab->barView->rightBtn(), "the \"...\" button"));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("KSVICtrlMenu_StyleChange")));
        ASSERT_TRUE(Top<KSVISkinSelViewController>()) << "the menu opened no skin picker; " << Screen();
    }

    // The store, from the picker's button; its first answer awaited.
    std::shared_ptr<KSUnitSearchViewController> OpenStore() {
        const size_t depth = Depth();
        TapText(local("KSVISkinSelViewController_download"));
        auto store = Top<KSUnitSearchViewController>();
        EXPECT_TRUE(store && Depth() == depth + 1) << "\"More skins\" opened no store; " << Screen();
        if (store) Answered(*store, "the store's first search");
        return store;
    }

    // The search settled; the store tells no failure and shows its note over
    // the empty list.
    void Answered(KSUnitSearchViewController& store, const std::string& what) {
        EXPECT_TRUE(Until([&] { return !store.isSearching || host->app().topAlert(); }, 30))
            << what << " never answered; " << Screen();
        Settle();
        EXPECT_FALSE(host->app().topAlert()) << what << " failed: \"" << AlertText() << "\"";
        if (host->app().topAlert()) AnswerAlert(local("btn_sure"));
        EXPECT_EQ(store.searchUnitsTable->numberOfRows(0), 0) << what;
        EXPECT_TRUE(Shown(*store.emptyNote)) << what << " shows no empty-list note; " << Screen();
        EXPECT_EQ(store.emptyNote->text(), local("KSUnitSearchEmpty"));
    }

    // A tap on segment `i` of the store's sort orders.
    void TapSegment(KSUnitSearchViewController& store, int i) {
        auto& seg = *store.searchKindSegmentedCtrl;
        const double w = seg.bounds().width() / static_cast<double>(seg.items().size());
        const ui::Point at = seg.convertToWindow({w * (i + 0.5), seg.bounds().height() / 2});
        auto winRoot = host->window().root();
        auto hit = winRoot->hitTest(winRoot->convertFromWindow(at));
        ASSERT_TRUE(hit && (hit.get() == &seg || hit->isDescendantOf(seg)))
            << "segment " << i << " cannot be reached; " << Screen();
        host->tap(at);
        Settle();
        ASSERT_EQ(seg.selectedIndex(), i) << "a tap on segment " << i << " did not select it";
    }

    // Every sort order asked for, first away from the one shown and then
    // back to it.
    void EverySegmentAnswers(KSUnitSearchViewController& store) {
        const int first = store.searchKindSegmentedCtrl->selectedIndex();
        for (int i : {1, 2, 0, first}) {
            if (i == store.searchKindSegmentedCtrl->selectedIndex()) continue;
            SCOPED_TRACE("segment " + std::to_string(i));
            ASSERT_NO_FATAL_FAILURE(TapSegment(store, i));
            Answered(store, "\"" + store.searchKindSegmentedCtrl->items()[static_cast<size_t>(i)] + "\"");
        }
    }

    // The picker, its store and every sort order of it; back to the picker.
    void StoreFromThePickerAnswersEverySortOrder() {
        ASSERT_NO_FATAL_FAILURE(OpenSkinPicker());
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_NO_FATAL_FAILURE(EverySegmentAnswers(*store));
        ASSERT_NO_FATAL_FAILURE(Back("the skin store"));
        EXPECT_TRUE(Top<KSVISkinSelViewController>()) << Screen();
    }

    // The logic's word on a login: the account it opened, online or not.
    struct LoginHeard : IOLIOSGobalDelegate {
        int logins = 0;
        bool online = false;
        int logouts = 0;
        void onUserLoginedOnline(bool on, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override {
            ++logins;
            online = on;
        }
        void onUserLogout() override { ++logouts; }
    };

    // Signs a new account in and waits until the logic has opened it (the
    // session reads as signed in before the account's managers reopen).
    bool SignIn(const std::string& account, const std::string& password) {
        auto g = DEZUVGlobalMgr::getInstance();
        auto heard = std::make_shared<LoginHeard>();
        g->addListener(heard);
        const bool ok =
            g->registerAccount(account, password, nullptr) && Until([&] { return heard->logins == 1; }, 60);
        g->removeListener(heard.get());
        Settle();
        return ok && heard->online;
    }
};

TEST_F(AppSkinStore, SignedOutEverySortOrderAnswersWithAnEmptyList) {
    ASSERT_FALSE(DEZUVGlobalMgr::getInstance()->isLogined()) << "the app starts on the demo account";
    StoreFromThePickerAnswersEverySortOrder();
}

TEST_F(AppSkinStore, SignedInEverySortOrderAnswersWithAnEmptyList) {
    ASSERT_TRUE(SignIn("skinner", "pw-skin-1")) << "no online sign-in on the demo back end";
    StoreFromThePickerAnswersEverySortOrder();
}

}  // namespace
