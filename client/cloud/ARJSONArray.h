// ARJSONArray.h - arrays of models to and from arrays of dictionaries, with
// the binary parts of models that carry bytes matched by index.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cloud/ARBinaryData.h"
#include "client/cloud/ARJSONClass.h"
#include "client/cloud/ARJSONObject.h"

class ARJSONArray {
 public:
  ARJSONArray() = delete;

  // The dictionaries of the models, in order. When parts is given and the
  // item class carries bytes, *parts gets one entry per model (none for a
  // model without bytes); otherwise *parts is left as it was.
  // Raises ARJSONException for a model that is not of the item class.
  static nlohmann::json JSONArrayWithJSONItemClass(const std::vector<std::shared_ptr<const ARJSONObject>>& models,
                                                   const ARJSONClass& itemClass,
                                                   std::optional<std::vector<ARBytes>>* parts);
  // The models of the dictionaries, in order; with parts, part i becomes the
  // bytes of model i. Raises ARJSONException for an element that is not a
  // dictionary, for fewer parts than elements, and for bytes given to a
  // class that carries none. Only the first maxItems elements are looked at
  // and made; within a decoding they are charged against the answer's model
  // budget before any is made (std::length_error past it).
  static std::vector<std::shared_ptr<ARJSONObject>> ArrayWithJSONItemClass(
      const nlohmann::json& array, const ARJSONClass& itemClass, const std::vector<ARBytes>* parts,
      size_t maxItems = std::numeric_limits<size_t>::max());
};
