// KSMeterBoardView.h - one meter board on a skin: the skin's background over
// the board's area, one meter view per meter placed from its position ratios,
// the meters' values fetched when the owner says the facade has new data,
// needles stepped by a 0.05 s timer, and taps and touches reported in three
// vertical zones (0 left third, 1 middle, 2 right third); on a page of a
// paged scroll view a sideways drag turns the page instead. Main thread only.
//
// The timer belongs to the board: it never keeps the board alive and stops
// with it, so a board dropped without endMonitor neither leaks nor ticks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "platform/mainloop/Owner.h"
#include "platform/mainloop/Timer.h"
#include "platform/ui/Affine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "ui/instruments/KSMeterView.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"

class KSMeterServices;

class KSMeterBoardView : public ui::View {
 public:
  static constexpr double kTimerInterval = 0.05;
  // A tap held longer than this is no single tap.
  static constexpr double kSingleTapSeconds = 2.0;

  explicit KSMeterBoardView(const ui::Rect& frame = {}, KSMeterServices* services = nullptr);
  ~KSMeterBoardView() override;

  void setUnitUuid(const _DEZUVUuid_t& unitUuid);
  // Reads the board's canvas and builds its meter views anew.
  virtual void unitUpdated();
  void setSkinInfo(const std::shared_ptr<DOZERUZSkinInfo>& skin);
  void setShowMode(int mode);
  void setTransformAngleFlag(int flag);
  // Starts the 0.05 s timer once; endMonitor stops it.
  void beginMonitor();
  void endMonitor();
  // Fetches every meter's values and hands them to its view.
  virtual void dataUpdated();
  // Where the skin has no background picture (nothing here).
  virtual void renderEditFrame(ui::Canvas& ctx, const ui::Rect& rect);

  // Zone messages: changed and finished carry the zone; cancel none. The
  // target is not kept: once it is gone, nothing is sent.
  void setTestRangeTapTarget(ui::Owner target) { m_rangeTarget = std::move(target); }
  void setTestRangeTapChanged(std::function<void(int)> fn) { m_rangeChanged = std::move(fn); }
  void setTestRangeTapFinished(std::function<void(int)> fn) { m_rangeFinished = std::move(fn); }
  void setTestRangeTapCancel(std::function<void()> fn) { m_rangeCancel = std::move(fn); }
  void setTestSingleTapTarget(ui::Owner target) { m_singleTarget = std::move(target); }
  void setTestSingleTapSelector(std::function<void()> fn) { m_singleTap = std::move(fn); }

  // Geometry: logic pixels of the board to view points and back, for a
  // status-bar orientation (1 and 2 portrait, 3 and 4 landscape).
  ui::Affine getMyTransformFromLogicToUI(int orientation) const;
  ui::Affine getMyTransformFromUIToLogic(int orientation) const;
  ui::Rect meterLogicPosToUIFrame(const DOZERUZMeterPosInfo& pos, const ui::Affine& transform) const;
  void meterUIFrameToLogicPos(const ui::Rect& frame, DOZERUZMeterPosInfo* pos, const ui::Affine& transform) const;
  // The application's status-bar orientation (1 when no application runs).
  static int currentOrientation();
  // Zone of an x in a view w wide.
  static int zoneOf(double x, double w);

  void layoutSubviews() override;
  void setFrame(const ui::Rect& frame) override;
  void draw(ui::Canvas& ctx) override;
  void touchesBegan(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;
  void touchesMoved(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;
  void touchesEnded(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;
  void touchesCancelled(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;

  const _DEZUVUuid_t& unitUuid() const { return m_unitUuid; }
  int showMode() const { return m_showMode; }
  const std::shared_ptr<DOZERUZSkinInfo>& skinInfo() const { return m_skinInfo; }
  const std::vector<std::shared_ptr<KSMeterView>>& meterViews() const { return m_meterViews; }
  const DOZERUZDashBoard& dashBoard() const { return m_dashBoard; }
  KSVIMeterMonitorValue& curMonitorValue() { return m_curMonitorValue; }
  DEZUVMonitorValue& tmpMonitorValue() { return m_tmpMonitorValue; }
  double touchTimer() const { return m_touchTimer; }
  void setTouchTimer(double t) { m_touchTimer = t; }
  const std::shared_ptr<ui::Timer>& myTimer() const { return m_myTimer; }

 protected:
  // The four statistics a meter shows, in the order they are fetched:
  // current (1), minimum (2), maximum (4), average (16), with their places in
  // the shown values.
  struct StatSlot {
    int kind;
    bool KSVIMeterMonitorValue::*has;
    std::shared_ptr<DEZUVMonitorItemValue> KSVIMeterMonitorValue::*value;
  };
  static const StatSlot kStatSlots[4];

  KSMeterServices& services() const { return m_services; }
  std::vector<std::shared_ptr<KSMeterView>>& mutableMeterViews() { return m_meterViews; }
  DOZERUZDashBoard& mutableDashBoard() { return m_dashBoard; }
  // A new meter view with the board's skin and show mode, not yet added.
  std::shared_ptr<KSMeterView> makeMeterView(const _DEZUVUuid_t& meterUuid, const ui::Rect& frame);
  // Every meter view placed from its stored ratios.
  void layoutMeters();
  void timerFired();

 private:
  // The paged scroll view the board is a page of (the tab's), or null. It
  // hears the board's fingers: a finger it drags turns its pages and is no
  // tap and no zone's.
  std::shared_ptr<ui::ScrollView> pager() const;
  // Whether the pager has taken this finger as a drag (zones told of a cancel once).
  bool pagerTookTouch(const std::shared_ptr<ui::ScrollView>& pager);

  KSMeterServices& m_services;
  std::vector<std::shared_ptr<KSMeterView>> m_meterViews;
  KSVIMeterMonitorValue m_curMonitorValue;
  DEZUVMonitorValue m_tmpMonitorValue;
  DOZERUZDashBoard m_dashBoard;
  std::shared_ptr<ui::Timer> m_myTimer;
  std::shared_ptr<DOZERUZSkinInfo> m_skinInfo;
  _DEZUVUuid_t m_unitUuid{};
  int m_showMode = 0;
  ui::Owner m_rangeTarget;
  std::function<void(int)> m_rangeChanged;
  std::function<void(int)> m_rangeFinished;
  std::function<void()> m_rangeCancel;
  ui::Owner m_singleTarget;
  std::function<void()> m_singleTap;
  double m_touchTimer = 0;
  bool m_pagerDragged = false;
};
