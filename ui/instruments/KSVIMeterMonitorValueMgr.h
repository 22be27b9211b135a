// KSVIMeterMonitorValueMgr.h - the needle smoother of one meter: the latest
// values (the targets), the values shown now and the motion of each shown
// value toward its target under constant deceleration, a swing across the
// meter's whole range taking 2 s. Main thread only.
//
// Time is the services' monotonic clock (the main loop's): a motion takes
// differences of it only, so a step of the wall clock does not throw needles.
#pragma once

#include <memory>

#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVTypes.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"

class KSMeterServices;

class KSVIMeterMonitorValueMgr {
 public:
  // The motion of one shown value.
  struct Motion {
    double acc = 0;            // acceleration
    double v0 = 0;             // start speed
    double initS = 0;          // start position
    double beginStepTime = 0;  // start time on the services' clock
    double travel = 0;         // planned travel time; 0 sets the target at the first step
    bool started = false;
    bool moving = false;
  };
  enum Kind { kCur = 0, kMin = 1, kMax = 2, kAvg = 3 };

  // Reads the values twice (targets and shown values) and the meter's range.
  KSVIMeterMonitorValueMgr(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& meterUuid,
                           KSMeterServices* services = nullptr);

  // Fills `value` with the meter's current value and the statistics the
  // meter shows and supports, for the vehicle selected now.
  void buildMeterMonitorValue(KSVIMeterMonitorValue& value);
  // New targets: YES when the meter must start ticking (a value started to
  // move that was still, or the values were taken at once).
  bool setMeterMonitorValue(const KSVIMeterMonitorValue& value, bool instant);
  bool meterMonitorValueIsNeedStepValue() const;
  // Advances every moving value to the present time.
  void meterMonitorValueStepValue();

  // The motion law: the travel time for x0 -> x1, with its acceleration and
  // start speed; 0 (no easing) for a change below 1 or a range that is not
  // positive.
  double buildStepInfoWithInitValue(double x0, double x1, double* acc, double* v0) const;
  static double stepValueWithInitTime(double initTime, double curTime, double v0, double acc);

  const _DEZUVUuid_t& unitUuid() const { return m_unitUuid; }
  const _DEZUVUuid_t& meterUuid() const { return m_meterUuid; }
  const KSVIMeterMonitorValue& destValue() const { return m_destValue; }
  const KSVIMeterMonitorValue& curValue() const { return m_curValue; }
  const std::shared_ptr<DEZUVMonitorValue>& monitorValue() const { return m_monitorValue; }
  void setMonitorValue(std::shared_ptr<DEZUVMonitorValue> v) { m_monitorValue = std::move(v); }
  double meterMinValue() const { return m_meterMinValue; }
  void setMeterMinValue(double v) { m_meterMinValue = v; }
  double meterMaxValue() const { return m_meterMaxValue; }
  void setMeterMaxValue(double v) { m_meterMaxValue = v; }
  const Motion& motion(Kind k) const { return m_motion[k]; }

 private:
  KSMeterServices& m_services;
  _DEZUVUuid_t m_unitUuid;
  _DEZUVUuid_t m_meterUuid;
  KSVIMeterMonitorValue m_destValue;
  KSVIMeterMonitorValue m_curValue;
  std::shared_ptr<DEZUVMonitorValue> m_monitorValue;
  double m_meterMinValue = 0;
  double m_meterMaxValue = 0;
  Motion m_motion[4];
};
