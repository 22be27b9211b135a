/*
 * Runs a meter board over the whole screen and turns touches on it into mode changes or the way
 * back. The board reports a zone while a finger is down, which shows one hint; when the finger
 * lifts, the zone's action runs, and the page control, the show mode and the hint texts move on
 * together. Appearing and returning to the foreground start monitoring, the board's timer and the
 * accelerometer; disappearing and the background stop them. The unit and the mode have to be set
 * before the view loads, because viewDidLoad copies them to the board and the setters do not reach
 * it.
 */
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"

#include <cmath>

#include "client/facade/DOZERUZSkinInfo.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "systemlib/system/systemapi.h"
#include "ui/instruments/KSMeterServices.h"

namespace {
constexpr double kHintHeight = 44;
constexpr double kPageHeight = 30;
constexpr double kCloseSize = 44;
constexpr double kCloseMargin = 8;

std::shared_ptr<KSMeterBoardFullScreenTishiLabel> MakeHint(const ui::Rect& frame) {
  auto label = std::make_shared<KSMeterBoardFullScreenTishiLabel>(frame);
  label->setBackgroundColor(ui::Color::black(0.6));
  label->setTextColor(ui::Color::white());
  label->setFont(ui::Font::boldSystem(17));
  label->setCornerRadius(6);
  label->setHidden(true);
  // The hints lie over the board's zones and must not take the finger from it, or the board could
  // not report the zone.
  label->setUserInteractionEnabled(false);
  return label;
}
}  // namespace

// The services are held by reference, so an object passed in must outlive this screen; null takes
// the shared one.
KSMeterBoardFullScreenViewController::KSMeterBoardFullScreenViewController(KSMeterServices* services)
    : m_services(services ? *services : KSMeterServices::shared()) {}

KSMeterBoardFullScreenViewController::~KSMeterBoardFullScreenViewController() {
  // The facade keeps this screen as its delegate until monitoring ends.
  stopLive();
}

// Pages and modes share the numbers 0 to 2, and any other value falls back to 0, which keeps the
// result a valid index for the hint tables.
int KSMeterBoardFullScreenViewController::calcCurPageIdxByShowMode(int mode) {
  return mode == 1 || mode == 2 ? mode : 0;
}

int KSMeterBoardFullScreenViewController::calcCurShowModeByCurPage(int page) {
  return page == 1 || page == 2 ? page : 0;
}

void KSMeterBoardFullScreenViewController::loadView() {
  const ui::Size screen = ui::Screen::size();
  auto root = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width, screen.height));
  root->setBackgroundColor(ui::Color::black());
  meterBoardView = std::make_shared<KSMeterBoardView>(ui::Rect(0, 0, screen.width, screen.height), &m_services);
  root->addSubview(meterBoardView);
  // Each hint sits 4 points inside its third on both sides: on a screen 330 wide a third is 110,
  // the hints are 102 wide, and they start at 4, 114 and 224.
  const double third = screen.width / 3;
  const double y = (screen.height - kHintHeight) / 2;
  leftRangeLabel = MakeHint(ui::Rect(4, y, third - 8, kHintHeight));
  midRangeLabel = MakeHint(ui::Rect(third + 4, y, third - 8, kHintHeight));
  rightRangeLabel = MakeHint(ui::Rect(2 * third + 4, y, third - 8, kHintHeight));
  root->addSubview(leftRangeLabel);
  root->addSubview(midRangeLabel);
  root->addSubview(rightRangeLabel);
  myPageController = std::make_shared<ui::PageControl>(ui::Rect(0, screen.height - kPageHeight, screen.width, kPageHeight));
  // The dots only show the mode; the zone taps are what change the page.
  myPageController->setUserInteractionEnabled(false);
  root->addSubview(myPageController);
  // The way back that shows: a tap on the middle third does the same, but
  // nothing on the board says so until a finger is down.
  closeBtn = std::make_shared<ui::Button>(ui::Rect(kCloseMargin, kCloseMargin, kCloseSize, kCloseSize));
  closeBtn->setImage(ui::ImageStore::shared().image("btn_return_common"), ui::StateNormal);
  closeBtn->setImage(ui::ImageStore::shared().image("btn_return_pressed"), ui::StateHighlighted);
  closeBtn->setBackgroundColor(ui::Color::black(0.5));
  closeBtn->setCornerRadius(kCloseSize / 2);
  closeBtn->setClipsToBounds(true);
  root->addSubview(closeBtn);
  setView(root);
}

void KSMeterBoardFullScreenViewController::viewDidLoad() {
  // Mode and skin go in before the unit, since setUnitUuid builds the meter views and each takes
  // the board's current mode and skin as it is made.
  meterBoardView->setShowMode(m_showMode);
  auto skin = std::make_shared<DOZERUZSkinInfo>();
  if (m_services.getSkin(m_services.curVISkin(), skin.get())) meterBoardView->setSkinInfo(skin);
  meterBoardView->setUnitUuid(m_unitUuid);
  myPageController->setNumberOfPages(3);
  myPageController->setCurrentPage(calcCurPageIdxByShowMode(m_showMode));
  meterBoardView->dataUpdated();
  // The board and the button belong to this screen and keep these callbacks, so a strong pointer
  // in them would form a cycle and the screen would never be freed.
  std::weak_ptr<KSMeterBoardFullScreenViewController> self =
      std::static_pointer_cast<KSMeterBoardFullScreenViewController>(shared_from_this());
  meterBoardView->setTestRangeTapTarget(ui::Owner(self));
  meterBoardView->setTestRangeTapChanged([self](int zone) {
    if (auto s = self.lock()) s->testRangeTapChanged(zone);
  });
  meterBoardView->setTestRangeTapFinished([self](int zone) {
    if (auto s = self.lock()) s->testRangeTapFinished(zone);
  });
  meterBoardView->setTestRangeTapCancel([self] {
    if (auto s = self.lock()) s->testRangeTapFinish();
  });
  closeBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(ui::Owner(self), [self] {
                        if (auto s = self.lock()) s->goBack();
                      }));
  midRangeLabel->setText(m_services.localString("KSVIMBGoBack"));
  fillLeftRightRangeLabelText();
  // A board read or watched while the boards refused both is read and
  // watched again once they answer.
  m_services.observeBoardsReadable(self, [self] {
    auto s = self.lock();
    if (!s || !s->meterBoardView) return;
    s->meterBoardView->dataUpdated();
    // Only a live screen whose begin was refused tries again; one that has already begun must not
    // begin a second time, as stopLive ends it just once.
    if (s->m_live && !s->m_monitorBegun) s->m_monitorBegun = s->m_services.beginMonitorUnit(s->m_unitUuid, s.get());
  });
}

void KSMeterBoardFullScreenViewController::startLive() {
  // Appearing and coming to the foreground can both lead here, so a second call while live does
  // nothing.
  if (m_live) return;
  m_live = true;
  m_monitorBegun = m_services.beginMonitorUnit(m_unitUuid, this);
  meterBoardView->beginMonitor();
  if (ui::MainLoop* loop = ui::MainLoop::current()) {
    std::weak_ptr<KSMeterBoardFullScreenViewController> self =
        std::static_pointer_cast<KSMeterBoardFullScreenViewController>(shared_from_this());
    // A handle still held is given back first, so that at most one stream of samples feeds this
    // screen. Zero means no handle.
    if (m_motionHandle) ui::Motion::shared().stopUpdates(m_motionHandle);
    m_motionHandle = ui::Motion::shared().startUpdates(
        *loop, kMotionInterval,
        [self](const ui::Motion::Sample& s) {
          if (auto c = self.lock()) c->onAcceleration(s);
        },
        ui::Owner(self));
  }
}

void KSMeterBoardFullScreenViewController::stopLive() {
  if (!m_live) return;
  m_live = false;
  // Ends monitoring only if this screen's own begin was accepted, then clears the mark so that the
  // next start asks anew.
  if (m_monitorBegun) m_services.endMonitorUnit();
  m_monitorBegun = false;
  if (meterBoardView) meterBoardView->endMonitor();
  if (m_motionHandle) ui::Motion::shared().stopUpdates(m_motionHandle);
  m_motionHandle = 0;
}

void KSMeterBoardFullScreenViewController::viewDidAppear(bool animated) {
  startLive();
  if (ui::Application* app = ui::Application::current()) app->setStatusBarHidden(true);
  ui::ViewController::viewDidAppear(animated);
}

void KSMeterBoardFullScreenViewController::viewDidDisappear(bool animated) {
  stopLive();
  ui::ViewController::viewDidDisappear(animated);
}

void KSMeterBoardFullScreenViewController::didEnterBackground() {
  // Noted before stopLive, which clears m_live. A screen that was not live stays stopped on its
  // return to the foreground.
  m_liveBeforeBackground = m_live;
  stopLive();
}

void KSMeterBoardFullScreenViewController::willEnterForeground() {
  // Back on screen as it was: what the background stopped starts again, and
  // the board shows fresh values at once rather than those of before.
  if (!m_liveBeforeBackground) return;
  m_liveBeforeBackground = false;
  startLive();
  meterBoardView->dataUpdated();
}

void KSMeterBoardFullScreenViewController::onUpdated() {
  // Monitoring data can bring this call at any time, so a screen whose view is not loaded yet
  // ignores it.
  if (meterBoardView) meterBoardView->dataUpdated();
}

void KSMeterBoardFullScreenViewController::testRangeTapChanged(int zone) {
  // Exactly one hint shows for zones 0 to 2. The board calls again as the finger moves, so sliding
  // into another third swaps the hint.
  leftRangeLabel->setHidden(zone != 0);
  midRangeLabel->setHidden(zone != 1);
  rightRangeLabel->setHidden(zone != 2);
}

void KSMeterBoardFullScreenViewController::testRangeTapFinished(int zone) {
  // The hints go first, whatever the zone. After a left or right tap the mode has changed, so both
  // side texts are filled again to name the new neighbours.
  testRangeTapFinish();
  if (zone == 1) {
    midRangeTap();
  } else if (zone == 0) {
    leftRangeTap();
    fillLeftRightRangeLabelText();
  } else if (zone == 2) {
    rightRangeTap();
    fillLeftRightRangeLabelText();
  }
}

void KSMeterBoardFullScreenViewController::testRangeTapFinish() {
  leftRangeLabel->setHidden(true);
  midRangeLabel->setHidden(true);
  rightRangeLabel->setHidden(true);
}

void KSMeterBoardFullScreenViewController::leftRangeTap() {
  // The pages form a ring: from 0 a left tap goes to 2, and from 2 a right tap goes to 0.
  int page = myPageController->currentPage() - 1;
  if (page < 0) page = 2;
  myPageController->setCurrentPage(page);
  m_showMode = calcCurShowModeByCurPage(page);
  meterBoardView->setShowMode(m_showMode);
}

void KSMeterBoardFullScreenViewController::rightRangeTap() {
  int page = myPageController->currentPage() + 1;
  if (page > 2) page = 0;
  myPageController->setCurrentPage(page);
  m_showMode = calcCurShowModeByCurPage(page);
  meterBoardView->setShowMode(m_showMode);
}

void KSMeterBoardFullScreenViewController::midRangeTap() { goBack(); }

void KSMeterBoardFullScreenViewController::goBack() {
  // Kept alive through the pop: the pop drops the navigation's reference.
  auto keep = shared_from_this();
  // The status bar was hidden when this screen appeared, so it is brought back here for the screen
  // beneath.
  if (auto nav = navigationController()) nav->popViewController(false);
  if (ui::Application* app = ui::Application::current()) app->setStatusBarHidden(false);
}

void KSMeterBoardFullScreenViewController::fillLeftRightRangeLabelText() {
  // Both tables are indexed by the current mode and must follow the wrap of leftRangeTap and
  // rightRangeTap. In mode 0 a left tap leads to 2, so the left hint names the reversed head-up
  // mode, and the right one names head-up, mode 1.
  static const char* const kLeft[] = {"KSVIMBReverseHudShow", "KSVIMBNormalShow", "KSVIMBHudShow"};
  static const char* const kRight[] = {"KSVIMBHudShow", "KSVIMBReverseHudShow", "KSVIMBNormalShow"};
  const int i = calcCurPageIdxByShowMode(m_showMode);
  leftRangeLabel->setText(m_services.localString(kLeft[i]));
  rightRangeLabel->setText(m_services.localString(kRight[i]));
}

void KSMeterBoardFullScreenViewController::onAcceleration(const ui::Motion::Sample& sample) {
  SysLog("x=%f,y=%f,z=%f\n", sample.x, sample.y, sample.z);
  int angle = 0;
  // The sideways pull is tested before the upright one, so x = 0.7 with y = 0.7 gives -90. A
  // sample such as x = 0.55, y = 0.4 passes no test and keeps the last angle, which stops the
  // meters from flipping near the thresholds.
  if (sample.x > 0.6) {
    angle = -90;
  } else if (sample.x < -0.6) {
    angle = 90;
  } else if (std::fabs(sample.y) > 0.5) {
    angle = 0;
  } else {
    return;  // lying flat: the last angle stays
  }
  // Sent with every deciding sample, changed or not; the hint labels ignore an angle they already
  // have.
  meterBoardView->setTransformAngleFlag(angle);
  leftRangeLabel->setTransformAngleFlag(angle);
  midRangeLabel->setTransformAngleFlag(angle);
  rightRangeLabel->setTransformAngleFlag(angle);
}
