/*
 * Holds a track's points and the rectangle around them. Both constructors and clear end in the
 * vector form of setPoints, which takes over the vector and then lets computeBoundary scan it.
 */
#include "client/facade/DEZUVShapePoints.h"

DEZUVShapePoints::DEZUVShapePoints(std::vector<_DEZUVShapePoint_t> points) { setPoints(std::move(points)); }

DEZUVShapePoints::DEZUVShapePoints(const _DEZUVShapePoint_t* points, int count) { setPoints(points, count); }

void DEZUVShapePoints::setPoints(std::vector<_DEZUVShapePoint_t> points) {
  m_points = std::move(points);
  computeBoundary();
}

void DEZUVShapePoints::setPoints(const _DEZUVShapePoint_t* points, int count) {
  std::vector<_DEZUVShapePoint_t> copy;
  if (points != nullptr && count > 0) copy.assign(points, points + count);
  setPoints(std::move(copy));
}

void DEZUVShapePoints::clear() { setPoints(std::vector<_DEZUVShapePoint_t>()); }

void DEZUVShapePoints::computeBoundary() {
  m_boundary = _DEZUVRect_t{};
  if (m_points.empty()) return;
  const _DEZUVShapePoint_t& first = m_points.front();
  // Starting from the first point, not from zero, keeps the origin out of the rectangle: (5, 7)
  // and (9, 3) give left 5, top 7, right 9, bottom 3.
  m_boundary = {first.x, first.y, first.x, first.y};
  for (const auto& p : m_points) {
    if (p.x < m_boundary.left) m_boundary.left = p.x;
    if (p.x > m_boundary.right) m_boundary.right = p.x;
    if (p.y > m_boundary.top) m_boundary.top = p.y;
    if (p.y < m_boundary.bottom) m_boundary.bottom = p.y;
  }
}
