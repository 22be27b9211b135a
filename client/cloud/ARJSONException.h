// ARJSONException.h - raised inside the JSON layer when an array does not
// hold what its item class needs; the decoder turns it into its code-2
// error, and nothing lets it out of the layer.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ARJSONException {
  std::string name;
  std::string reason;
  std::vector<std::pair<std::string, std::string>> userInfo;
};
