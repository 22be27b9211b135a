// ARBinaryData.h - a model that carries one block of bytes. The bytes travel
// as a binary part of an "application/jsonex" body, never inside its JSON,
// and are archived under "bin".
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

using ARBytes = std::optional<std::vector<uint8_t>>;

class ARBinaryData {
 public:
  virtual ~ARBinaryData() = default;
  const ARBytes& Data() const { return data; }
  void SetData(ARBytes bytes) { data = std::move(bytes); }

  ARBytes data;  // none: the model has no bytes (the null part)
};
