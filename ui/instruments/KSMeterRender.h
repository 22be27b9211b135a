// KSMeterRender.h - how one meter is drawn: the protocol all five renderers
// answer (1 round dial, 2 half-round dial, 3 curve, 4 bars, 5 text) and the
// fields every renderer keeps. The meter view sets the meter, skin and
// rectangle, draws the static parts once into a cached picture and then the
// moving parts on every redraw. Main thread only.
#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "platform/ui/Affine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"

class KSMeterRender {
 public:
  explicit KSMeterRender(KSMeterServices* services) : m_services(services ? *services : KSMeterServices::shared()) {}
  virtual ~KSMeterRender() = default;
  KSMeterRender(const KSMeterRender&) = delete;
  KSMeterRender& operator=(const KSMeterRender&) = delete;

  // Keeps the unit, the renderer's own skin layout, the meter and the
  // transform and works out the geometry from the rectangle; the position is
  // accepted and not used.
  virtual void setMeter(const std::shared_ptr<DOZERUZMeter>& meter, const std::shared_ptr<DOZERUZSkinInfo>& skin,
                        const _DEZUVUuid_t& unitUuid, const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                        const ui::Affine& transform) = 0;
  // Everything that does not move.
  virtual void renderBackgroundInContext(ui::Canvas& ctx) = 0;
  // The moving parts for the values shown now.
  virtual void renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) = 0;
  // Drops what is kept from frame to frame.
  virtual void clear() = 0;
  virtual int getGraphiceDrawType() const = 0;

 protected:
  KSMeterServices& m_services;
  std::shared_ptr<DOZERUZMeter> m_stMeter;
  _DEZUVUuid_t m_stUnitUuid{};
  ui::Rect m_stBoundary;
  ui::Affine m_transform;
  ui::Canvas* m_ctx = nullptr;                    // valid during the call that handed it in
  const KSVIMeterMonitorValue* m_stValue = nullptr;  // likewise
};
