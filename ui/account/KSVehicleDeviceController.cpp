/*
 * Searches for Bluetooth adapters off the main thread and lists them as rows for one vehicle.
 * researchDevice hands a SearchJob to a detached worker, which connects to the found adapters one
 * by one to read their names and addresses, then posts searchFinished to the main loop. Screen and
 * worker share one SearchState: covering the screen sets its pause flag, which cuts the search
 * short, and its count tells whether a thread still runs. The visible indicator doubles as the
 * lock against a second search. searchDevices and deviceTargets are built together and read by the
 * same row index.
 */
#include "ui/account/KSVehicleDeviceController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/MainLoopGate.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TextLayout.h"
#include "systemlib/system/systemapi.h"
#include "ui/account/KSBLEBridge.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {

// What the worker takes along: the shared flag, the screen to tell (not
// kept: a screen that was left is not held alive by its search), the gate of
// the loop that delivers (the worker is detached and may outlive the loop:
// a gate closed at exit drops the result), and its own copy of the bridge's
// calls.
struct SearchJob {
    std::shared_ptr<KSVehicleDeviceController::SearchState> state;
    std::weak_ptr<KSVehicleDeviceController> screen;
    std::shared_ptr<ui::MainLoopGate> loop;
    KSBLEBridge bridge;
};

// The empty note's height as the list lays it over its first row.
constexpr double kEmptyNoteHeight = 44;
// The room a found adapter's buttons keep on each side of their word.
constexpr double kButtonPadding = 10;

// The field may fill all 32 bytes without a terminator, so the length is capped there; "AB"
// followed by a zero gives two characters.
std::string fieldText(const char (&field)[32]) { return std::string(field, strnlen(field, sizeof(field))); }

void deviceSearchThreadMain(void* arg) {
    std::unique_ptr<SearchJob> job(static_cast<SearchJob*>(arg));
    auto& state = *job->state;
    auto& bridge = job->bridge;
    tagBLEUuidParam_t param = KSBLEBridge::adapterParam();
    auto list = std::make_shared<KSVehicleDeviceController::DeviceList>();
    if (bridge.wired()) {
        // The bridge gets the address of the pause flag itself; job->state keeps that memory alive
        // until the handle is released, even if the screen has gone.
        void* h = bridge.create(&state.bIsPaused);
        if (h != nullptr) {
            if (bridge.search(h, &param) == 0 && !state.paused()) {
                const int32_t count = bridge.getSearchedDevCount(h);
                for (int32_t i = 0; i < count && !state.paused(); ++i) {
                    // Name and address are read over a connection, so an adapter that refuses one
                    // is left out of the list and needs no disconnect.
                    if (bridge.connectByIdx(h, i, &param) != 0) continue;
                    // A pause may come while connecting: the reading is skipped then, but the
                    // disconnect below still runs for the connection just made.
                    if (!state.paused()) {
                        tagBLEDevInfo_t dev;
                        std::memset(&dev, 0, sizeof(dev));
                        bridge.getConnectDev(h, &dev);
                        auto device = std::make_shared<DEZUVVehicleDeviceInfo>();
                        device->btName = fieldText(dev.name);
                        device->btAddr = fieldText(dev.btAddr);
                        list->push_back(device);
                    }
                    bridge.disconnect(h);
                }
            }
            bridge.release(h);
        }
    }
    // A null list later tells the screen that the search was cut short, an empty one that nothing
    // was found. Unless paused, an unwired bridge, a failed create and a failed search also end in
    // an empty list.
    const bool deliver = !state.paused();
    std::weak_ptr<KSVehicleDeviceController> screen = job->screen;
    if (job->loop)
        job->loop->post([screen, list, deliver] {
            if (auto s = screen.lock()) s->searchFinished(deliver ? list : nullptr);
        });
    // The worker's own things go before it counts as ended.
    auto keep = job->state;
    // The reference state points into the object that keep now holds, so the count below can still
    // be lowered when the screen and the job are both gone.
    job.reset();
    keep->workers.fetch_sub(1);
}

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& r, double size, const ui::Color& color) {
    auto l = std::make_shared<ui::Label>(r);
    l->setFont(ui::Font::system(size));
    l->setTextColor(color);
    return l;
}

}  // namespace

bool KSVehicleDeviceController::SearchState::paused() const {
    // The flag is a plain int32_t because the bridge takes its address, so access from this side
    // goes through atomic_ref, which wants a non-const object; hence the cast.
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(bIsPaused)).load() != 0;
}

void KSVehicleDeviceController::SearchState::setPaused(bool on) { std::atomic_ref<int32_t>(bIsPaused).store(on ? 1 : 0); }

void KSVehicleDeviceController::loadView() {
    const double w = ui::Screen::kWidth;
    auto v = KSScreenParts::makeRoot(*this, ui::Color::rgb255(236, 240, 241), &titleView);
    auto bound = std::make_shared<ui::View>(ui::Rect(0, 74, w, 64));
    bound->setBackgroundColor(ui::Color::white());
    // This note and the two labels after it share the same 64 high box, so only one set may be
    // visible: viewDidLoad hides the labels when nothing is bound, showBound hides the note.
    bindDeviceName = makeLabel(ui::Rect(15, 0, w - 30, 64), 16, ui::Color::gray(0.45));
    bindDeviceName->setText(StaticTools::getUILocalString("KSVehicleDeviceController_NoBind"));
    factBindDeviceName = makeLabel(ui::Rect(15, 8, w - 30, 24), 17, ui::Color::black());
    factBindDeviceAddr = makeLabel(ui::Rect(15, 34, w - 30, 22), 14, ui::Color::gray(0.45));
    bound->addSubview(bindDeviceName);
    bound->addSubview(factBindDeviceName);
    bound->addSubview(factBindDeviceAddr);
    // The hidden debug switch: the bound adapter's row, tapped five times.
    debugBtn = std::make_shared<ui::Button>(ui::Rect(0, 0, w, 64));
    bound->addSubview(debugBtn);
    v->addSubview(bound);
    // The search, the page's own work, across the page; the purchase below
    // it, outlined: side by side neither title had its room at its size.
    searchBtn = KSScreenParts::makeButton(ui::Rect(15, 150, w - 30, 40), "KSVehicleDeviceController_Search",
                                          ui::Color::rgb255(41, 128, 185));
    const ui::Color orange = ui::Color::rgb255(230, 126, 34);
    buyBtn = KSScreenParts::makeButton(ui::Rect(15, 198, w - 30, 34), "KSVehicleDeviceController_Buy",
                                       ui::Color::white());
    buyBtn->setTitleColor(orange);
    buyBtn->setBorder(1, orange);
    v->addSubview(searchBtn);
    v->addSubview(buyBtn);
    searchIndicatorView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray,
                                                                  ui::Rect(w / 2 - 10, 240, 20, 20));
    v->addSubview(searchIndicatorView);
    searchDeviceTableView = std::make_shared<ui::TableView>(ui::Rect(0, 268, w, ui::Screen::kHeight - 268));
    searchDeviceTableView->setRowHeight(54);
    // The closure runs after loadView has returned, so it holds w by value. The tags 1000, 1001
    // and 1002 set inside are how cellForRow and reloadDeviceRow find the name, Bind and
    // self-check views again.
    searchDeviceTableView->registerCell("DeviceCell", [w] {
        auto cell = std::make_shared<ui::TableViewCell>("DeviceCell");
        cell->setSelectionColor(std::nullopt);
        auto bind = KSScreenParts::makeButton(ui::Rect(0, 11, 70, 32), "KSVehicleDeviceController_Bind",
                               ui::Color::rgb255(39, 174, 96));
        bind->setTag(1001);
        auto check = KSScreenParts::makeButton(ui::Rect(0, 11, 70, 32), "KSVehicleDeviceController_SelfCheck",
                                ui::Color::rgb255(127, 140, 141));
        check->setTag(1002);
        // Each button as wide as its word with room round it, from the
        // row's right edge; the name takes what is left.
        double right = w - 15;
        // The self-check button is placed first, so it ends up rightmost. With w = 320 and words
        // 38 wide, each button needs 58 and is raised to 70: check starts at 235, bind at 160, and
        // right ends at 155, which leaves the name 139 from x = 15. A long word is capped at 110.
        for (const auto& b : {check, bind}) {
            const double width =
                std::clamp(std::ceil(b->sizeThatFits({1e6, 32}).width) + 2 * kButtonPadding, 70.0, 110.0);
            b->setFrame(ui::Rect(right - width, 11, width, 32));
            right -= width + 5;
        }
        auto name = makeLabel(ui::Rect(15, 0, right - 1 - 15, 54), 16, ui::Color::black());
        name->setTag(1000);
        cell->contentView()->addSubview(name);
        cell->contentView()->addSubview(bind);
        cell->contentView()->addSubview(check);
        return cell;
    });
    v->addSubview(searchDeviceTableView);
    emptyNote = KSEmptyListNote::addOver(*searchDeviceTableView, "KSVehicleDeviceSearchEmpty");
    v->addSubview(titleView);
}

void KSVehicleDeviceController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVehicleDeviceController>(shared_from_this());
    std::weak_ptr<KSVehicleDeviceController> weak = me;
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSVehicleDeviceController_title",
                                                               &KSVehicleDeviceController::goBack));
    // The buttons belong to the screen, so their actions hold it weakly; a strong pointer would
    // form a cycle and keep a left screen alive.
    auto on = [weak](void (KSVehicleDeviceController::*fn)()) {
        return ui::Action(weak, [weak, fn] {
            if (auto s = weak.lock()) ((*s).*fn)();
        });
    };
    searchBtn->addAction(ui::ControlEvent::TouchUpInside, on(&KSVehicleDeviceController::researchDevice));
    buyBtn->addAction(ui::ControlEvent::TouchUpInside, on(&KSVehicleDeviceController::onBuyDeviceBtnClick));
    debugBtn->addAction(ui::ControlEvent::TouchUpInside, on(&KSVehicleDeviceController::onDebugEnableBtnClicked));

    vehicleInfo = std::make_shared<DEZUVVehicleInfo>();
    KSVehicleServices::shared().getVehicleById(vehicleInfo.get(), vehicleUuid);
    const auto& d = vehicleInfo->deviceInfo;
    // An adapter without an address counts as unbound, the same test that onDebugEnableBtnClicked
    // makes.
    if (d && !d->btAddr.value_or("").empty()) {
        showBound(d);
    } else {
        factBindDeviceName->setHidden(true);
        factBindDeviceAddr->setHidden(true);
    }
    searchIndicatorView->stopAnimating();
    searchIndicatorView->setHidden(true);
    searchDeviceTableView->setDataSource(me);
    searchDeviceTableView->setDelegate(me);
    searchDeviceTableView->reloadData();
}

void KSVehicleDeviceController::viewWillAppear(bool) {
    // Clearing the flag lets a worker that has not yet noticed the pause go on and deliver, so its
    // indicator is left running below.
    m_search->setPaused(false);
    // A search cut short while the screen was covered delivered nothing:
    // without a worker the indicator would block every new search.
    if (!workerRunning() && isSearching()) {
        searchIndicatorView->stopAnimating();
        searchIndicatorView->setHidden(true);
    }
}

// The worker checks the flag between its steps. Its thread is not waited for here, so leaving the
// screen does not block on the radio.
void KSVehicleDeviceController::viewWillDisappear(bool) { m_search->setPaused(true); }

void KSVehicleDeviceController::researchDevice() {
    if (isSearching()) return;
    auto job = std::make_unique<SearchJob>();
    job->state = m_search;
    job->screen = std::dynamic_pointer_cast<KSVehicleDeviceController>(shared_from_this());
    if (ui::MainLoop* loop = ui::MainLoop::current()) job->loop = ui::MainLoopGate::of(*loop);
    job->bridge = KSBLEBridge::shared();
    searchIndicatorView->setHidden(false);
    searchIndicatorView->startAnimating();
    emptyNote->showIfEmpty(false);
    // Counted before the thread starts: a quick worker could otherwise lower the count first, and
    // workerRunning would read -1 as a running worker.
    m_search->workers.fetch_add(1);
    sysHandle thread = SysCreateThread(&deviceSearchThreadMain, job.get(), 2, nullptr);
    // Without a thread the job is still owned here and is freed on return; the count and the
    // indicator are put back by hand.
    if (thread == nullptr) {
        m_search->workers.fetch_sub(1);
        searchEnded(nullptr);
        return;
    }
    // The worker owns the job from its start and may have freed it already; release only gives up
    // the pointer and does not touch the object.
    job.release();
    SysCloseThread(thread);
}

void KSVehicleDeviceController::searchFinished(std::shared_ptr<DeviceList> list) {
    // goBack clears bIsActived, so a result that arrives while the screen is still held by
    // something is dropped.
    if (!bIsActived) return;
    if (!list) {
        searchEnded(nullptr);
        return;
    }
    searchIndicatorView->stopAnimating();
    searchIndicatorView->setHidden(true);
    searchDevices = *list;
    // Old targets die here, except one that an open confirmation still holds. Both lists must be
    // complete before reloadData, because cellForRow indexes them with the same row.
    deviceTargets.clear();
    auto me = std::dynamic_pointer_cast<KSVehicleDeviceController>(shared_from_this());
    for (size_t i = 0; i < searchDevices.size(); ++i) {
        auto t = std::make_shared<KSVehicleDeviceBindTarget>();
        t->controller = me;
        t->vehicleUuid = vehicleUuid;
        t->selIdx = static_cast<int>(i);
        t->device = searchDevices[i];
        deviceTargets.push_back(t);
    }
    searchDeviceTableView->reloadData();
    emptyNote->setText(emptySearchText());
    // A note that names the vehicle in use and what to do takes more than two
    // lines: the note grows to show it whole.
    ui::TextStyle wrapped = emptyNote->style();
    wrapped.lineBreak = ui::LineBreak::WordWrap;
    const ui::Rect at = emptyNote->frame();
    // Measured at the note's own width with practically unlimited height. A result of 57.2 gives a
    // height of 58, while 30 gives 44, so a grown note also shrinks back after a later search.
    const double needed = ui::TextLayout::measure(emptyNote->text(), {at.width(), 1e7}, wrapped).height;
    emptyNote->setFrame(ui::Rect(at.x(), at.y(), at.width(), std::max(kEmptyNoteHeight, std::ceil(needed))));
    emptyNote->showIfEmpty(searchDevices.empty());
}

std::string KSVehicleDeviceController::emptySearchText() const {
    // A connected adapter does not answer a search: the note says which one is
    // in use, rather than that none was found. Only one vehicle of the
    // account is connected at a time: the current one.
    auto& services = KSVehicleServices::shared();
    // An unset service function counts as not connected. This vehicle is asked about first, so the
    // later text about another vehicle appears only when its own adapter is not the one in use.
    const bool connected = services.isConnectVehicleById && services.isConnectVehicleById(vehicleUuid);
    if (connected) return StaticTools::getUILocalString("KSVehicleDeviceSearchEmptyConnected");
    const bool otherConnected = services.isConnectVehicle && services.getCurSelVehicle && services.isConnectVehicle() &&
                                !(services.getCurSelVehicle() == vehicleUuid);
    if (!otherConnected) return StaticTools::getUILocalString("KSVehicleDeviceSearchEmpty");
    return ui::format("KSVehicleDeviceSearchEmptyInUse", vehicleTitle(services.getCurSelVehicle()));
}

std::string KSVehicleDeviceController::vehicleTitle(const _DEZUVUuid_t& vehicle) {
    // As the vehicle lists name it: by its place in the account's list.
    auto& services = KSVehicleServices::shared();
    const int count = services.getVehicleCount ? services.getVehicleCount() : 0;
    // Places count from 0 in the account and from 1 on screen: a match at i = 2 is titled with 3.
    // An entry that cannot be read is passed over.
    for (int i = 0; i < count; ++i) {
        DEZUVVehicleInfo info;
        if (services.getVehicleAtIdx(&info, i) && info.uuid == vehicle) return ui::format("VehicleDefTitleFormat", i + 1);
    }
    return StaticTools::getUILocalString("KSVehicleDeviceOtherVehicle");
}

void KSVehicleDeviceController::searchEnded(std::shared_ptr<DeviceList>) {
    // Nothing delivered: the indicator goes only while the screen shows; a
    // covered screen hides it when it appears again.
    if (!m_search->paused()) {
        searchIndicatorView->stopAnimating();
        searchIndicatorView->setHidden(true);
    }
}

void KSVehicleDeviceController::showBound(const std::shared_ptr<DEZUVVehicleDeviceInfo>& device) {
    factBindDeviceName->setText(device->btName.value_or(""));
    factBindDeviceAddr->setText(device->btAddr.value_or(""));
    factBindDeviceName->setHidden(false);
    factBindDeviceAddr->setHidden(false);
    bindDeviceName->setHidden(true);
}

void KSVehicleDeviceController::reloadDeviceRow(const std::shared_ptr<DEZUVVehicleDeviceInfo>& device) {
    // The adapter's row by its address: a search may have ended since the
    // row's target was made.
    const std::string addr = device->btAddr.value_or("");
    for (size_t i = 0; i < searchDevices.size(); ++i) {
        if (searchDevices[i]->btAddr.value_or("") != addr) continue;
        // A row that has no cell at the moment needs nothing: cellForRow hides its Bind button
        // when the cell is next filled, because bindDeice has already put this adapter into
        // vehicleInfo.
        if (auto cell = searchDeviceTableView->cellForRow({0, static_cast<int>(i)}))
            if (auto bind = cell->viewWithTag(1001)) bind->setHidden(true);
        return;
    }
}

void KSVehicleDeviceController::onBuyDeviceBtnClick() {
    auto page = ui::Scenes::shared().instantiate("mgr_vehicle", "KSVehicleDeviceBuy");
    auto nav = navigationController();
    if (page && nav) nav->pushViewController(page, true);
}

void KSVehicleDeviceController::onDebugEnableBtnClicked() {
    const auto& d = vehicleInfo ? vehicleInfo->deviceInfo : nullptr;
    if (!d || d->btAddr.value_or("").empty()) return;
    // Only taps with a bound adapter count. Four of them return here; the fifth resets the counter
    // and opens the question, so five more are needed to see it again.
    if (++debugEnbleBtnClickCnt < 5) return;
    debugEnbleBtnClickCnt = 0;
    std::weak_ptr<KSVehicleDeviceController> weak =
        std::dynamic_pointer_cast<KSVehicleDeviceController>(shared_from_this());
    // Neither answer is a plain cancel: the first callback switches debugging on, the second
    // switches it off.
    StaticTools::showAlertWithContent(
        StaticTools::getUILocalString("KSVehicleDeviceDebugEnable"), weak.lock(),
        [weak] {
            if (auto s = weak.lock()) s->deviceDebugEnable();
        },
        [weak] {
            if (auto s = weak.lock()) s->deviceDebugDisable();
        });
}

void KSVehicleDeviceController::deviceDebugEnable() {
    KSVehicleServices::shared().deviceEnableDebug(vehicleInfo->deviceInfo.get(), true);
}

void KSVehicleDeviceController::deviceDebugDisable() {
    KSVehicleServices::shared().deviceEnableDebug(vehicleInfo->deviceInfo.get(), false);
}

void KSVehicleDeviceController::goBack() {
    // Popping may drop the last owner; keep holds the object so that bIsActived can still be
    // written afterwards.
    auto keep = shared_from_this();
    if (auto nav = navigationController()) nav->popViewController(true);
    bIsActived = false;
}

int KSVehicleDeviceController::numberOfRows(ui::TableView&, int) { return static_cast<int>(searchDevices.size()); }

std::shared_ptr<ui::TableViewCell> KSVehicleDeviceController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("DeviceCell");
    const auto& device = searchDevices[static_cast<size_t>(ip.row)];
    const auto& target = deviceTargets[static_cast<size_t>(ip.row)];
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(1000)))
        name->setText(device->btName.value_or(""));
    // deviceTargets owns the target. After a new search replaces it, a cell still wired to the old
    // one finds nothing to lock and the tap does nothing.
    std::weak_ptr<KSVehicleDeviceBindTarget> weakTarget = target;
    auto bind = std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(1001));
    auto check = std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(1002));
    if (check) {
        // A reused cell still carries the actions of its former row; without the removal one tap
        // would reach both targets.
        check->removeAllActions();
        check->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weakTarget, [weakTarget] {
                             if (auto t = weakTarget.lock()) t->selfCheckBtnClick();
                         }));
    }
    if (bind) {
        bind->removeAllActions();
        const std::string bound =
            vehicleInfo && vehicleInfo->deviceInfo ? vehicleInfo->deviceInfo->btAddr.value_or("") : std::string();
        const bool isBound = device->btAddr.value_or("") == bound;
        // Set both ways, since a reused cell may come back with the button hidden for the bound
        // adapter.
        bind->setHidden(isBound);
        if (!isBound)
            bind->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weakTarget, [weakTarget] {
                                if (auto t = weakTarget.lock()) t->bindBtnClick();
                            }));
    }
    return cell;
}
