// KSAxisChartRender.h - the axis-chart scheme that the strip and the curve
// meters share: a plot area worked out from skin ratios and the width of the
// value labels, the value axis and the bottom axis, the value labels on the
// left and a title band above the plot.
#pragma once

#include <string>

#include "ui/instruments/KSMeterRender.h"

class KSAxisChartRender : public KSMeterRender {
 public:
  // The ratios of the scheme, from the strip's or the curve's skin layout.
  struct Ratios {
    float sclaeFrame = 0, minYScalePos = 0, maxYScalePos = 0, xAxisMaxX = 0;
    float scaleYLength = 0, scaleXLength = 0, scaleYFontSize = 0, scaleXFontSize = 0, strokeMainAxis = 0;

    // The strip's and the curve's layouts name these fields alike.
    template <class Skin>
    static Ratios from(const Skin& k) {
      Ratios r;
      r.sclaeFrame = k.ratioSclaeFrame;
      r.minYScalePos = k.ratioMinYScalePos;
      r.maxYScalePos = k.ratioMaxYScalePos;
      r.xAxisMaxX = k.ratioXAxisMaxX;
      r.scaleYLength = k.ratioScaleYLength;
      r.scaleXLength = k.ratioScaleXLength;
      r.scaleYFontSize = k.ratioScaleYFontSize;
      r.scaleXFontSize = k.ratioScaleXFontSize;
      r.strokeMainAxis = k.ratioStrokeMainAxis;
      return r;
    }
  };

  explicit KSAxisChartRender(KSMeterServices* services) : KSMeterRender(services) {}

  // Real numbers with 0.5 added and kept; every one clamped to what a screen
  // can hold, a ratio that is not a number giving 0.
  double m_nScaleFrameX = 0, m_nScaleFrameY = 0, m_nMinYScalePos = 0, m_nMaxYScalePos = 0, m_nXAxisMaxX = 0;
  double m_nScaleYLength = 0, m_nScaleXLength = 0, m_nScaleYFontSize = 0, m_nScaleXFontSize = 0;
  double m_nStrokeMainAxis = 0;
  ui::Rect m_stWatchBound;  // the plot area

 protected:
  // ratio x extent + 0.5, clamped.
  static double Field(float ratio, double extent);
  // The scheme's fields and the plot area for a rectangle w x h.
  void buildScheme(const ui::Rect& rect, const Ratios& ratios);
  // A value label: the number by the kind of the meter's minimum value,
  // converted with the meter's settings.
  std::string valueLabel(double v);
  void renderMainAxis(const ui::Color& color);
  void renderYAxisScaleText(const ui::Color& color);
  void renderDesc(double fontSize, const ui::Color& color);
  // The scale count as drawn, and the distance between two value ticks.
  int scaleCnt() const;
  float valueTickStep() const;
  double left() const { return m_stWatchBound.x(); }
  double top() const { return m_stWatchBound.y(); }
  double width() const { return m_stWatchBound.width(); }
  double height() const { return m_stWatchBound.height(); }
  double bottom() const { return m_stWatchBound.y() + m_stWatchBound.height(); }

  double m_w = 0, m_h = 0;
};
