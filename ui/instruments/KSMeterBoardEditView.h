// KSMeterBoardEditView.h - the drawing and touch surface of the board editor:
// the board's meters with fixed preview values (nothing animates), one
// selected meter with the edit overlay, touches that select, drag or pinch
// by edit state, and the editor's commands on the selected meter. Every
// change of a meter's frame is stored through the facade at once.
//
// Edit states: 0 idle, 1 select, 2 move, 3 zoom keeping the ratio, 4 zoom
// width, 5 zoom height. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/instruments/KSMeterBoardEditViewDelegate.h"
#include "ui/instruments/KSMeterBoardView.h"

class KSMeterBoardEditView : public KSMeterBoardView {
 public:
  // "No distance measured yet" for a pinch.
  static constexpr double kNoZoomSize = 3.4028234663852886e38;
  // A pinch never makes a meter narrower or lower than this (points), so its
  // ratios stay finite and it stays big enough to be touched again.
  static constexpr double kMinMeterSide = 20;
  // Nor wider or higher than this many times the view's longer side.
  static constexpr double kMaxMeterSideFactor = 2;

  explicit KSMeterBoardEditView(const ui::Rect& frame = {}, KSMeterServices* services = nullptr);

  int status() const { return m_status; }
  void setStatus(int status);
  void setSeledMeter(int index);
  // The selected meter's id; the all-zero id in state 0 or without one.
  _DEZUVUuid_t getSeledMeterUuid() const;

  // Preview values, set at once: at fixed fractions of the meter's own scale
  // (the ends its dial prints), or of the item's range where the scale is
  // missing, of another kind or not ascending.
  void meterDataUpdated(KSMeterView& view);
  void dataUpdated() override;
  void unitUpdated() override;
  void renderEditFrame(ui::Canvas& ctx, const ui::Rect& rect) override;

  void touchesBegan(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;
  void touchesMoved(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;

  // The editor's commands; each does nothing outside its state or without a
  // selection. A write the store refuses is said and changes nothing shown.
  void seledMeterMoveXY(double x, double y);
  void seledMeterMoveLeftEdge();
  void seledMeterMoveRightEdge();
  void seledMeterMoveTopEdge();
  void seledMeterMoveBottomEdge();
  void seledMeterAdjustWHSame();
  void seledMeterLevelDown();
  void seledMeterLevelUp();
  // False, with the meter kept, when there is none to delete or the store
  // refuses (said).
  bool delSeledMeter();
  void setSeledMeterGraphicType(int graphicType);
  void seledMeterUpdated();
  // A new meter of the item on top, in the board's top-left corner.
  // False, with no view added, when the store refuses the meter.
  bool createMeter(uint32_t itemId);
  // The board's canvas made the screen's upright size; YES when it changed.
  bool adjustScreenSize();
  // The board as the Gauges page shows it (no selection box, no edit
  // frame), as a PNG file.
  bool savePic(const std::string& path);

  int selMeterIdx() const { return m_selMeterIdx; }
  void setSelMeterIdx(int idx) { m_selMeterIdx = idx; }
  std::shared_ptr<KSMeterBoardEditViewDelegate> delegate() const { return m_delegate.lock(); }
  void setDelegate(const std::shared_ptr<KSMeterBoardEditViewDelegate>& d) { m_delegate = d; }
  ui::Point preMovePoint() const { return m_preMovePoint; }
  void setPreMovePoint(ui::Point p) { m_preMovePoint = p; }
  double preZoomSize() const { return m_preZoomSize; }
  void setPreZoomSize(double d) { m_preZoomSize = d; }

 private:
  KSMeterView* seledMeter() const;
  // The meter's settings read again, and its preview with them.
  void renewMeter(KSMeterView& view);
  // Sets the frame, stores its ratios and tells the delegate.
  void saveSeledMeterFrame(const ui::Rect& frame, bool meterInfoUpdated = false);
  void moveSeledMeterTo(double x, double y);
  enum class Edge { Left, Right, Top, Bottom };
  void snapSeledMeter(Edge edge);
  void levelChange(int step);
  void saveMeterFrame(KSMeterView& meter, const ui::Rect& frame, bool meterInfoUpdated);
  std::shared_ptr<KSMeterView> meterView(const _DEZUVUuid_t& meter) const;
  // A write refused: while the boards are busy, `again` once they answer
  // (true); else said (false).
  bool refusedAsBusy(std::function<void(KSMeterBoardEditView&)> again);
  std::vector<std::shared_ptr<void>> m_boardWaits;

  int m_status = 0;
  int m_selMeterIdx = -1;
  std::weak_ptr<KSMeterBoardEditViewDelegate> m_delegate;
  ui::Point m_preMovePoint;
  double m_preZoomSize = kNoZoomSize;
  // While the board's picture is drawn: no edit frame.
  bool m_drawingAsShown = false;
};
