// DEZUVSkinImage.h - one entry of the scaled-image cache: the image and the
// last time (seconds since 1970) it was set or read.
#pragma once

#include "platform/mainloop/Clock.h"
#include "platform/ui/Image.h"

class DEZUVSkinImage {
 public:
  // Time comes from clock; without one from the platform layer's clock.
  explicit DEZUVSkinImage(const ui::Clock* clock = nullptr) : m_clock(clock) {}

  // Reading and setting the image stamp the use time.
  const ui::Image& image();
  void setImage(ui::Image image);
  // Without touching the image.
  double useTime() const { return m_useTime; }
  void setUseTime(double t) { m_useTime = t; }

  // Seconds since 1970 on clock (null: the platform layer's clock).
  static double now(const ui::Clock* clock);

 private:
  const ui::Clock* m_clock;
  ui::Image m_image;
  double m_useTime = 0;
};
