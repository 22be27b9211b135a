/*
 * Hands out and replaces one cached image, stamping the time at each access so that its idle time
 * can be measured.
 */
#include "client/facade/DEZUVSkinImage.h"

#include "systemlib/system/systemapi.h"

double DEZUVSkinImage::now(const ui::Clock* clock) {
  return clock != nullptr ? clock->wallSeconds() : static_cast<double>(SysGetTime());
}

const ui::Image& DEZUVSkinImage::image() {
  m_useTime = now(m_clock);
  return m_image;
}

void DEZUVSkinImage::setImage(ui::Image image) {
  m_image = std::move(image);
  m_useTime = now(m_clock);
}
