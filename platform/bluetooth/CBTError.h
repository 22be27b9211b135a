// CBTError.h - an error reported by the Bluetooth stand-in: a code and a text.
#pragma once

#include <cstdint>
#include <string>

class CBTError {
 public:
  CBTError(int32_t code, const char* text) : m_code(code), m_text(text ? text : "") {}
  int32_t Code() const { return m_code; }
  const char* LocalizedDescription() const { return m_text.c_str(); }

 private:
  int32_t m_code;
  std::string m_text;
};
