// TraceScreens.h - the trace unit screens' fixture: the host, a navigation
// stack over a root page, the diagnosis services answered by FakeTrace, and
// helpers to open screens, read tagged labels and answer alerts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDiagTraceCond.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestHost.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/diagnosis/TraceTestKit.h"
#include "ui/diagnosis/KSDiagTraceScenes.h"

namespace tracetest {

// A leaf of a condition.
inline std::shared_ptr<DEZUVDiagTraceLeafCond> Leaf(uint32_t item, int rel, int value) {
    auto l = std::make_shared<DEZUVDiagTraceLeafCond>();
    l->itemId = item;
    l->rel = rel;
    // Only the integer field is filled. The fake reads dValue for real items, so a leaf on kVolt
    // would not show the number given here.
    l->satisfyValue.nValue = value;
    return l;
}

// A rel of 1 means all leaves must hold and 2 means one is enough. With no leaves, leafConds stays
// null instead of pointing to an empty vector, so readers must check the pointer first.
inline std::shared_ptr<DEZUVDiagTraceCond> Cond(int rel, std::vector<std::shared_ptr<DEZUVDiagTraceLeafCond>> leaves) {
    auto c = std::make_shared<DEZUVDiagTraceCond>();
    c->rel = rel;
    if (!leaves.empty()) c->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagTraceLeafCond>>>(leaves);
    return c;
}

inline size_t LeafCount(const DEZUVDiagTraceCond& c) { return c.leafConds ? c.leafConds->size() : 0; }

// Every test gets its own host, fake and navigation stack, while the strings and services are
// shared by the process. SetUp() therefore replaces the shared state and TearDown() restores it; a
// derived fixture must call this SetUp() before adding its own texts or data.
struct TraceScreens : ::testing::Test {
    ui::TestHost host;
    FakeTrace fake;
    // A copy taken while the fixture is constructed, before SetUp() installs the fake. The fake's
    // lambdas hold a pointer to the fake, so they must not stay in the shared services once the
    // fixture is gone.
    KSDiagServices saved = KSDiagServices::shared();
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    // Declared after rootPage because its initialiser uses it; members are initialised in order of
    // declaration.
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);

    void SetUp() override {
        // With an empty table a screen shows the key itself, which is why tests can expect texts
        // such as "UnitNoDesc_title".
        ui::Strings::shared().clear();
        // The scenes have to be registered before make() can instantiate one by its id.
        KSDiagTraceScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override {
        closeAlerts();
        KSDiagServices::shared() = saved;
        ui::Strings::shared().clear();
    }

    template <class T>
    std::shared_ptr<T> make(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("mgr_diag", id);
        // A failed EXPECT does not end the test, so a null pointer still goes back to the caller.
        EXPECT_TRUE(vc) << id;
        return vc;
    }
    template <class T>
    std::shared_ptr<T> show(const std::shared_ptr<T>& vc) {
        nav->pushViewController(vc, false);
        // Asking for the view right after the push makes sure it exists when the caller reads its
        // subviews; the second of host time then lets pending work finish.
        vc->view();
        host.advance(1);
        return vc;
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
    template <class T>
    std::shared_ptr<T> topAs() const {
        // Gives null when the top page is of another type, so callers assert the result before
        // using it.
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }
    std::string lastAlert() {
        auto& a = host.recorder().alerts;
        return a.empty() ? std::string() : a.back().title;
    }
    void closeAlerts() {
        // Answers with button 0 until no alert is left to answer. The record is emptied
        // separately, so that lastAlert() cannot report an alert of an earlier case.
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
    // A finger on a button of a bar, where the window's hit test sends it:
    // a covered or hidden button is not pressed.
    void pressBarButton(const std::shared_ptr<ui::View>& v) {
        // An ASSERT leaves only this helper, not the calling test, which runs on after a failed
        // press.
        ASSERT_TRUE(v);
        ASSERT_TRUE(uitap::Tap(host, *v)) << "the bar's button cannot be reached by a finger";
    }
    static std::string Tagged(const std::shared_ptr<ui::View>& v, int tag) {
        // A missing view and a missing label give different marks, and neither equals "", so a
        // comparison with an empty text passes only for a real label that is empty.
        if (!v) return "<none>";
        auto l = std::dynamic_pointer_cast<ui::Label>(v->viewWithTag(tag));
        return l ? l->text() : "<no label>";
    }
    static std::string RowText(ui::TableView& t, int section, int row, int tag) {
        return Tagged(t.cellForRow({section, row}), tag);
    }
};

}  // namespace tracetest
