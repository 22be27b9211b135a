// ARNumber.h - a number property of a model: empty, an integer, a decimal or
// a flag, as the JSON carried it. Reading it as another kind converts with
// clamping, so an outside value never overflows a cast.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

class ARNumber {
 public:
  ARNumber() = default;
  ARNumber(int32_t v) : m_value(static_cast<int64_t>(v)) {}
  ARNumber(int64_t v) : m_value(v) {}
  ARNumber(uint32_t v) : m_value(static_cast<uint64_t>(v)) {}
  ARNumber(uint64_t v) : m_value(v) {}
  ARNumber(double v) : m_value(v) {}
  ARNumber(bool v) : m_value(v) {}

  // Empty unless the value is a number or a flag.
  static ARNumber FromJSON(const nlohmann::json& value);

  bool IsSet() const { return !m_value.is_null(); }
  explicit operator bool() const { return IsSet(); }
  bool IsDecimal() const { return m_value.is_number_float(); }

  int64_t Int64Value() const;
  int32_t IntValue() const;
  double DoubleValue() const;
  bool BoolValue() const;

  // Null when empty.
  const nlohmann::json& JSON() const { return m_value; }

  bool operator==(const ARNumber& other) const { return m_value == other.m_value; }

 private:
  nlohmann::json m_value;
};
