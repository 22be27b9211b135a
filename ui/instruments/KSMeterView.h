// KSMeterView.h - one meter of a board: the renderer of its graphic type, the
// needle smoother, and a cached picture of the static background that is
// blitted on each frame under the moving parts. It never takes touches: they
// reach the board under it. Main thread only.
#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "platform/ui/Affine.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "ui/instruments/KSMeterRender.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"
#include "ui/instruments/KSVIMeterMonitorValueMgr.h"

class KSMeterServices;

class KSMeterView : public ui::View {
 public:
  // The cached background never holds more pixels than this: a meter stored
  // far larger than the screen costs a blurrier picture, not the memory.
  static constexpr double kMaxBackgroundPixels = 2048.0 * 2048.0;

  KSMeterView(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& meterUuid, bool edited, const ui::Rect& frame,
              KSMeterServices* services = nullptr);
  static std::shared_ptr<KSMeterView> createMeterWithUnitUuid(const _DEZUVUuid_t& unitUuid,
                                                               const _DEZUVUuid_t& meterUuid, bool edited,
                                                               const ui::Rect& frame,
                                                               KSMeterServices* services = nullptr);

  // A skin with the id of the held one changes nothing (not even the object).
  void setSkinInfo(const std::shared_ptr<DOZERUZSkinInfo>& skin);
  void setIsEditing(bool editing);
  // Hands the latest values to the smoother; only an accepted value sets the
  // stepping flag and redraws.
  void setMeterMonitorValue(const KSVIMeterMonitorValue& value, bool instant);
  // The meter's settings changed: a fresh smoother and settings, a new set-up
  // of the renderer at the next redraw.
  void meterInfoUpdated();
  void setShowMode(int mode);
  void setTransformAngleFlag(int flag);
  void setForceUpdateView(bool on) { m_forceUpdateView = on; }
  // One tick of the board's 0.05 s timer.
  void onTimer();

  std::shared_ptr<ui::View> hitTest(ui::Point) override { return nullptr; }
  void draw(ui::Canvas& ctx) override;

  // The drawing transform for an angle flag and a show mode in a w x h view.
  static ui::Affine drawingTransform(int angleFlag, int showMode, double w, double h);

  const _DEZUVUuid_t& unitUuid() const { return m_unitUuid; }
  const _DEZUVUuid_t& meterUuid() const { return m_meterUuid; }
  const std::shared_ptr<DOZERUZSkinInfo>& skinInfo() const { return m_skinInfo; }
  bool isEditing() const { return m_isEditing; }
  int showMode() const { return m_showMode; }
  const DOZERUZMeterPosInfo& posInfo() const { return m_posInfo; }
  const std::shared_ptr<DOZERUZMeter>& meterInfo() const { return m_meterInfo; }
  int transformAngleFlag() const { return m_transformAngleFlag; }
  bool forceUpdateView() const { return m_forceUpdateView; }
  KSMeterRender* drawTool() const { return m_drawTool.get(); }
  KSVIMeterMonitorValueMgr& monitorValueMgr() const { return *m_monitorValueMgr; }
  bool isToolBaseInfoUpdated() const { return m_isToolBaseInfoUpdated; }
  void setIsToolBaseInfoUpdated(bool on) { m_isToolBaseInfoUpdated = on; }
  const ui::Image& imageBK() const { return m_imageBK; }
  void setImageBK(const ui::Image& image) {
    m_imageBK = image;
    m_imageBKSize = image.size();
  }
  bool needTimer() const { return m_needTimer; }
  void setNeedTimer(bool on) { m_needTimer = on; }
  // The meter's graphic type as the facade gives it now; while the boards
  // refuse every read (a board's picture going up), the last one they gave,
  // so that a meter drawn then still shows its dial.
  int graphicType() const;
  // Whether the meter was last drawn, or its settings read, while the boards
  // refused their reads (its title or unit may be missing from the dial).
  bool drawnWhileRefused() const { return m_drawnWhileRefused || m_infoRefused; }
  // The boards answer again: a meter drawn or read while they refused is
  // read and drawn again in full; any other meter is left as it is.
  void boardsAnswered();

 private:
  void fillMeterInfo();
  std::unique_ptr<KSMeterRender> makeRender(int type) const;

  KSMeterServices& m_services;
  _DEZUVUuid_t m_unitUuid;
  _DEZUVUuid_t m_meterUuid;
  std::shared_ptr<DOZERUZSkinInfo> m_skinInfo;
  bool m_isEditing = false;
  int m_showMode = 0;
  DOZERUZMeterPosInfo m_posInfo;
  std::shared_ptr<DOZERUZMeter> m_meterInfo;
  int m_transformAngleFlag = 0;
  bool m_forceUpdateView = false;
  std::unique_ptr<KSMeterRender> m_drawTool;
  std::unique_ptr<KSVIMeterMonitorValueMgr> m_monitorValueMgr;
  bool m_isToolBaseInfoUpdated = false;
  ui::Image m_imageBK;
  ui::Size m_imageBKSize;  // the bounds it was drawn for (its pixels may be fewer)
  bool m_needTimer = false;
  mutable int m_knownGraphicType = 0;
  bool m_drawnWhileRefused = false;
  bool m_infoRefused = false;
};
