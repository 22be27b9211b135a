/*
 * Turns an error's user-information texts into a result code by substring search, so a phrase
 * inside a longer message still counts.
 */
#include "client/cloud/DEZUVNetMapError.h"

namespace {
struct Phrase {
  const char* text;
  int code;
};
// Tried in this order within each text.
constexpr Phrase kPhrases[] = {
    {"登录名已存在", -25},
    {"断开与互联网的连接", -21},
    {"密码错误", -24},
};
}  // namespace

int DEZUVNetMapError(const ARError& error) {
  for (const auto& entry : error.UserInfo()) {
    for (const Phrase& phrase : kPhrases) {
      if (entry.second.find(phrase.text) != std::string::npos) return phrase.code;
    }
  }
  return -1;
}
