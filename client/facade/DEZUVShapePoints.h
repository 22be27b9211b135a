// DEZUVShapePoints.h - the points of a track with their boundary. The points
// live in one vector owned by the object; every way of setting them
// recomputes the count and the boundary, so the three never disagree.
#pragma once

#include <vector>

#include "client/facade/DEZUVTypes.h"

class DEZUVShapePoints {
public:
  DEZUVShapePoints() = default;
  explicit DEZUVShapePoints(std::vector<_DEZUVShapePoint_t> points);
  // Copies count points (none for a null buffer or a count of 0 or less).
  DEZUVShapePoints(const _DEZUVShapePoint_t* points, int count);

  int count() const { return static_cast<int>(m_points.size()); }
  const std::vector<_DEZUVShapePoint_t>& points() const { return m_points; }
  // The smallest rectangle holding every point; all zero without points.
  const _DEZUVRect_t& boundary() const { return m_boundary; }
  void setBoundary(const _DEZUVRect_t& boundary) { m_boundary = boundary; }

  // Replaces the points and recomputes the boundary.
  void setPoints(std::vector<_DEZUVShapePoint_t> points);
  void setPoints(const _DEZUVShapePoint_t* points, int count);
  void clear();

private:
  void computeBoundary();

  std::vector<_DEZUVShapePoint_t> m_points;
  _DEZUVRect_t m_boundary{};
};
