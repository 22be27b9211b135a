// KSMeterBoardFullScreenViewController.h - one meter board over the whole
// screen, without the status bar, in a show mode: 0 normal, 1 head-up
// (mirrored left to right), 2 reversed head-up (turned half a turn, then
// mirrored). A tap in the left or right third shows the previous or next
// mode, in the middle third goes back; while a finger is down a hint names
// what its zone will do; a back button in the corner shows the way out. The
// accelerometer turns the meters a quarter when the phone is held sideways.
// Live (monitoring, the board's timer, the accelerometer) while on screen and
// in the foreground. Main thread only.
#pragma once

#include <memory>

#include "client/facade/DEZUVDataUpdateDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Motion.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ViewController.h"
#include "ui/instruments/KSMeterBoardFullScreenTishiLabel.h"
#include "ui/instruments/KSMeterBoardView.h"
#include "ui/shell/KSNoticeOptOut.h"

class KSMeterServices;

// It takes no toasts and no encourage panels (warning and connection notices
// would cover the board, in head-up mode on the windscreen as well).
class KSMeterBoardFullScreenViewController : public ui::ViewController,
                                             public DEZUVDataUpdateDelegate,
                                             public KSNoticeOptOut {
 public:
  static constexpr double kMotionInterval = 1.0;

  explicit KSMeterBoardFullScreenViewController(KSMeterServices* services = nullptr);
  ~KSMeterBoardFullScreenViewController() override;

  void setUnitUuid(const _DEZUVUuid_t& unit) { m_unitUuid = unit; }
  const _DEZUVUuid_t& unitUuid() const { return m_unitUuid; }
  void setShowMode(int mode) { m_showMode = mode; }
  int showMode() const { return m_showMode; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void didEnterBackground() override;
  void willEnterForeground() override;
  void onUpdated() override;

  // The board's zone messages.
  void testRangeTapChanged(int zone);
  void testRangeTapFinished(int zone);
  void testRangeTapFinish();
  void leftRangeTap();
  void rightRangeTap();
  void midRangeTap();
  void goBack();
  void fillLeftRightRangeLabelText();
  // One accelerometer sample, in g.
  void onAcceleration(const ui::Motion::Sample& sample);

  static int calcCurPageIdxByShowMode(int mode);
  static int calcCurShowModeByCurPage(int page);
  // Orientations the screen takes (portrait, landscape left and right).
  bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation != 2; }
  int supportedInterfaceOrientations() const { return 26; }

  bool isLive() const { return m_live; }
  std::shared_ptr<KSMeterBoardView> meterBoardView;
  std::shared_ptr<ui::PageControl> myPageController;
  std::shared_ptr<KSMeterBoardFullScreenTishiLabel> leftRangeLabel;
  std::shared_ptr<KSMeterBoardFullScreenTishiLabel> midRangeLabel;
  std::shared_ptr<KSMeterBoardFullScreenTishiLabel> rightRangeLabel;
  std::shared_ptr<ui::Button> closeBtn;

 private:
  // Monitoring, the board's timer and the accelerometer on or off together.
  void startLive();
  void stopLive();

  KSMeterServices& m_services;
  _DEZUVUuid_t m_unitUuid{};
  int m_showMode = 0;
  bool m_live = false;
  // The facade took this screen's begin of monitoring; a refused begin
  // leaves another screen's monitoring, which is not this screen's to end.
  bool m_monitorBegun = false;
  bool m_liveBeforeBackground = false;
  int m_motionHandle = 0;
};
