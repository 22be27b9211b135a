/*
 * Keeps the JSON value as it came and converts only when it is read, so an integer written back is
 * still an integer. Empty reads as zero or false, which only IsSet tells apart from a real zero.
 */
#include "client/cloud/ARNumber.h"

#include <cmath>
#include <limits>

ARNumber ARNumber::FromJSON(const nlohmann::json& value) {
  ARNumber n;
  // A number the writer could not give back (an overflowing decimal read as
  // infinity) is no number.
  if (value.is_number_float() && !std::isfinite(value.get<double>())) return n;
  if (value.is_number() || value.is_boolean()) n.m_value = value;
  return n;
}

int64_t ARNumber::Int64Value() const {
  // is_number_integer is also true for unsigned values, so these are kept out here and clamped
  // below.
  if (m_value.is_number_integer() && !m_value.is_number_unsigned()) return m_value.get<int64_t>();
  if (m_value.is_number_unsigned()) {
    const uint64_t u = m_value.get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                          : static_cast<int64_t>(u);
  }
  if (m_value.is_boolean()) return m_value.get<bool>() ? 1 : 0;
  if (m_value.is_number_float()) {
    const double d = m_value.get<double>();
    if (std::isnan(d)) return 0;
    // As a double this constant rounds up to 2^63, the first value too large for int64_t, so >=
    // keeps it out of the cast. What passes is cut toward zero: -2.9 gives -2.
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
  }
  return 0;
}

int32_t ARNumber::IntValue() const {
  // Narrows in a second clamp: 3000000000 gives 2147483647.
  const int64_t v = Int64Value();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

double ARNumber::DoubleValue() const {
  if (m_value.is_number()) return m_value.get<double>();
  if (m_value.is_boolean()) return m_value.get<bool>() ? 1.0 : 0.0;
  return 0.0;
}

bool ARNumber::BoolValue() const {
  if (m_value.is_boolean()) return m_value.get<bool>();
  // Decimals are tested before any cut to an integer, so 0.5 is true although Int64Value gives 0.
  if (m_value.is_number_float()) return m_value.get<double>() != 0.0;
  return Int64Value() != 0;
}
