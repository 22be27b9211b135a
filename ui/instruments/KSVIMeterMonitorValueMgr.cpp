/*
 * Eases a meter's shown values toward their latest targets. The constructor reads both sets and
 * the meter's range. New values then go to setMeterMonitorValue, which plans a motion for each
 * changed value or takes the set at once, and the owner calls the step method for as long as
 * meterMonitorValueIsNeedStepValue says so. Each step works out the position from the start time,
 * not from the previous step, so irregular ticks do not change the speed.
 */
#include "ui/instruments/KSVIMeterMonitorValueMgr.h"

#include <climits>
#include <cmath>

#include "client/facade/DOZERUZMeter.h"
#include "ui/instruments/KSMeterServices.h"

namespace {

// The flag is a copy, while value points at the holder's own pointer; writing through a slot can
// change the value but not whether it is present.
struct Slot {
  bool has;
  std::shared_ptr<DEZUVMonitorItemValue>* value;
};

Slot SlotOf(KSVIMeterMonitorValue& v, int k) {
  switch (k) {
    case KSVIMeterMonitorValueMgr::kCur: return {v.hasCur, &v.curValue};
    case KSVIMeterMonitorValueMgr::kMin: return {v.hasMin, &v.minValue};
    case KSVIMeterMonitorValueMgr::kMax: return {v.hasMax, &v.maxValue};
    default: return {v.hasAvg, &v.avgValue};
  }
}

DEZUVMonitorValue& Data(DEZUVMonitorItemValue& v) {
  if (!v.dataValue) v.dataValue = std::make_shared<DEZUVMonitorValue>();
  return *v.dataValue;
}

// A position that is not a number or lies beyond int never reaches nValue as such.
int ToInt(double v) {
  // Converting such a double straight to int would be undefined behaviour. 3e9 becomes INT_MAX,
  // and a NaN becomes 0.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

KSVIMeterMonitorValueMgr::KSVIMeterMonitorValueMgr(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& meterUuid,
                                                   KSMeterServices* services)
    : m_services(services ? *services : KSMeterServices::shared()),
      m_unitUuid(unitUuid),
      m_meterUuid(meterUuid),
      m_monitorValue(std::make_shared<DEZUVMonitorValue>()) {
  // Two separate reads give the targets and the shown values objects of their own, so moving a
  // shown value leaves its target alone. The shown whole numbers also need dValue filled, as
  // motions are planned from it.
  buildMeterMonitorValue(m_destValue);
  buildMeterMonitorValue(m_curValue);
  m_curValue.intValueToDoubleValue();
  DOZERUZMeter meter;
  if (m_services.getMeterInfo(m_meterUuid, &meter, m_unitUuid) && meter.baseInfo) {
    const auto& lo = meter.baseInfo->minValue;
    const auto& hi = meter.baseInfo->maxValue;
    // The minimum's kind decides how both ends are read. If the meter cannot be read, both ends
    // stay 0, the range is not positive, and changed values reach their targets at the first step.
    const bool real = lo && lo->mvk == 3;
    m_meterMinValue = lo ? (real ? lo->dValue : lo->nValue) : 0;
    m_meterMaxValue = hi ? (real ? hi->dValue : hi->nValue) : 0;
  }
}

void KSVIMeterMonitorValueMgr::buildMeterMonitorValue(KSVIMeterMonitorValue& value) {
  // Read once, so that all values of this pass belong to the same vehicle even if the selection
  // changes.
  const _DEZUVUuid_t vehicle = m_services.curSelVehicle();
  // The scratch value serves every statistic: a failed fetch shows its value
  // cleared, never the statistic fetched before it.
  auto fetch = [&](int statKind) {
    auto item = std::make_shared<DEZUVMonitorItemValue>();
    if (!m_services.getUnitMeterStatValue(m_unitUuid, m_meterUuid, statKind, m_monitorValue.get(), vehicle) ||
        !m_services.meterMonitorValueToMonitorItemValue(m_monitorValue.get(), item.get(), m_unitUuid, m_meterUuid))
      item->clear();
    return item;
  };
  // The current value is present even when its fetch failed, then as a cleared item. A statistic
  // must be both shown and supported; otherwise its pointer and flag are both reset.
  value.curValue = fetch(1);
  value.hasCur = true;
  struct {
    int kind;
    bool* has;
    std::shared_ptr<DEZUVMonitorItemValue>* v;
  } stats[] = {{2, &value.hasMin, &value.minValue}, {4, &value.hasMax, &value.maxValue},
               {16, &value.hasAvg, &value.avgValue}};
  for (auto& s : stats) {
    if (m_services.isMeterStatValueShowed(m_meterUuid, s.kind, m_unitUuid) &&
        m_services.isMeterSupportStatValue(m_meterUuid, s.kind, m_unitUuid)) {
      *s.v = fetch(s.kind);
      *s.has = true;
    } else {
      s.v->reset();
      *s.has = false;
    }
  }
}

double KSVIMeterMonitorValueMgr::buildStepInfoWithInitValue(double x0, double x1, double* acc, double* v0) const {
  // With a range of 200, a move from 50 to 150 has d = 100 and travel = 2 * 100 / 200 = 1 s, so
  // acc = -200 and v0 = 200. The speed reaches 0 just at the target. A change of 0.4 truncates to
  // 0 and gets no travel time.
  const double d = x1 - x0;
  const double range = m_meterMaxValue - m_meterMinValue;
  double travel = 0;
  // A range that is not positive has no travel time: such values are set at once.
  if (range > 0 && std::isfinite(range)) travel = 2.0 * std::fabs(std::trunc(d)) / range;
  if (!std::isfinite(travel) || travel <= 0) {
    *acc = 0;
    *v0 = 0;
    return 0;
  }
  *acc = d / (travel * (travel * -0.5));
  *v0 = -(*acc * travel);
  return travel;
}

double KSVIMeterMonitorValueMgr::stepValueWithInitTime(double initTime, double curTime, double v0, double acc) {
  // This is the distance covered since the start, not a position. In the example above, 0.5 s
  // gives 100 - 25 = 75, three quarters of the way in half the time.
  const double dt = curTime - initTime;
  return dt * v0 + dt * (dt * (acc * 0.5));
}

bool KSVIMeterMonitorValueMgr::setMeterMonitorValue(const KSVIMeterMonitorValue& value, bool instant) {
  if (value.isSame(&m_destValue)) return false;
  const int graphicType = m_services.getMeterGraphicType(m_meterUuid, m_unitUuid);
  m_destValue.deepCopyValueFrom(value);
  if (instant || graphicType == 3 || graphicType == 5) {
    m_curValue.clear();
    m_curValue.deepCopyValueFrom(value);
    m_curValue.intValueToDoubleValue();
    // Motions still under way aim at older targets and would pull the shown values off the ones
    // just taken.
    for (Motion& m : m_motion) m = Motion{};
    return true;
  }
  const double now = m_services.now();
  bool result = false;
  for (int k = kCur; k <= kAvg; ++k) {
    Slot shown = SlotOf(m_curValue, k);
    Slot target = SlotOf(m_destValue, k);
    if (!shown.has || !*shown.value) continue;
    DEZUVMonitorItemValue& s = **shown.value;
    // A target that the new values lack leaves the shown value where it is.
    if (!target.has || !*target.value) continue;
    DEZUVMonitorItemValue& t = **target.value;
    DEZUVMonitorValue& sd = Data(s);
    DEZUVMonitorValue& td = Data(t);
    Motion& m = m_motion[k];
    if (sd.mvk != td.mvk) {
      // A value that changed kind has nothing to ease from: it takes its
      // target at once.
      s.deepCopyFrom(t);
      if (sd.mvk == 0) sd.dValue = sd.nValue;
      m = Motion{};
      result = true;
      continue;
    }
    bool differ;
    double goal, start;
    if (sd.mvk != 0) {
      differ = td.dValue != sd.dValue;
      goal = td.dValue;
      start = sd.dValue;
    } else {
      differ = td.nValue != sd.nValue;
      goal = td.nValue;
      start = sd.nValue;
    }
    bool answer = false;
    // A value already moving is planned afresh from where it is shown now, with a new start time.
    // It does not answer YES, because its ticking is already under way. A value that already
    // equals its new target has its motion dropped.
    if (differ) {
      m.travel = buildStepInfoWithInitValue(sd.dValue, goal, &m.acc, &m.v0);
      m.initS = start;
      m.beginStepTime = now;
      m.started = true;
      answer = !m.moving;
      m.moving = true;
    } else {
      m = Motion{};
    }
    if (k == kCur) {
      result = answer;
    } else {
      result = result || answer;
    }
    // The text changes at once, while the number still moves toward its target.
    s.stringValue = t.stringValue;
  }
  return result;
}

bool KSVIMeterMonitorValueMgr::meterMonitorValueIsNeedStepValue() const {
  for (const Motion& m : m_motion)
    if (m.moving) return true;
  return false;
}

void KSVIMeterMonitorValueMgr::meterMonitorValueStepValue() {
  const double now = m_services.now();
  for (int k = kCur; k <= kAvg; ++k) {
    Motion& m = m_motion[k];
    Slot shown = SlotOf(m_curValue, k);
    Slot target = SlotOf(m_destValue, k);
    bool finished = true;
    int64_t before = 0;
    if (shown.has && *shown.value && target.has && *target.value && m.started && m.moving) {
      DEZUVMonitorItemValue& s = **shown.value;
      DEZUVMonitorItemValue& t = **target.value;
      DEZUVMonitorValue& sd = Data(s);
      DEZUVMonitorValue& td = Data(t);
      // The target is compared with the shown value before and after the step. When the result
      // changes, the motion ends and the shown number is set exactly to the target.
      before = t.compare(s);
      const bool real = sd.mvk != 0;
      const double goal = real ? td.dValue : td.nValue;
      // Near the end the whole-unit test cuts the slow tail short: with a goal of 150, a step from
      // 149.2 to 149.6 truncates both distances to 0, so the value goes straight to 150. It also
      // stops the curve from turning back after its travel time.
      double pos = m.initS + stepValueWithInitTime(m.beginStepTime, now, m.v0, m.acc);
      // No travel time (a change below 1, or no range to measure it by), or a
      // step that no longer brings the value closer in whole units: the target.
      if (m.travel <= 0 || !std::isfinite(pos) ||
          std::fabs(std::trunc(pos - goal)) >= std::fabs(std::trunc(sd.dValue - goal)))
        pos = goal;
      sd.dValue = pos;
      // A whole number keeps its fraction in dValue and shows the truncated part: 120.7 is shown
      // as 120.
      if (!real) sd.nValue = ToInt(std::trunc(pos));
      const int64_t after = t.compare(s);
      finished = after != before;
      if (finished) {
        m.acc = m.v0 = m.initS = m.beginStepTime = 0;
        if (real) {
          sd.dValue = td.dValue;
        } else {
          sd.nValue = td.nValue;
          sd.dValue = td.nValue;
        }
      }
    }
    // finished starts true and before starts 0, so a moving value that lost its shown or target
    // object ends here too and cannot keep the meter ticking.
    if (m.moving && (finished || before == 0)) m = Motion{};
  }
}
