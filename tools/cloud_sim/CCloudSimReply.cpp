/*
 * Fills an answer's status, content type and body, and writes and reads the jsonex frame, which
 * carries a JSON document with binary parts. The frame holds the JSON's length and text, a part
 * count, then each part's length and bytes, with every number 32-bit little-endian.
 */
#include "tools/cloud_sim/CCloudSimReply.h"

namespace {
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
bool GetU32(const std::string& in, size_t* pos, uint32_t* v) {
  // The subtraction cannot wrap while *pos lies within the string, which ReadJsonex ensures by
  // checking each length before stepping over it.
  if (in.size() - *pos < 4) return false;
  *v = 0;
  for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(static_cast<uint8_t>(in[*pos + i])) << (8 * i);
  *pos += 4;
  return true;
}
}  // namespace

void CCloudSimReply::JSON(const nlohmann::json& value, int statusCode) {
  status = statusCode;
  contentType = "application/json; charset=utf-8";
  body = value.dump();
}

void CCloudSimReply::Jsonex(const nlohmann::json& value, const std::vector<std::optional<std::string>>& parts,
                            int statusCode) {
  status = statusCode;
  contentType = "application/jsonex; charset=utf-8";
  body = JsonexFrame(value.dump(), parts);
}

void CCloudSimReply::Empty(int statusCode) {
  status = statusCode;
  contentType.clear();
  body.clear();
}

void CCloudSimReply::Fail(int statusCode, const std::string& text) { JSON(nlohmann::json(text), statusCode); }

void CCloudSimReply::Raw(int statusCode, const std::string& type, std::string bytes) {
  status = statusCode;
  contentType = type;
  body = std::move(bytes);
}

// The document {} with one null part gives 4 + 2 + 4 + 4 = 14 bytes.
std::string CCloudSimReply::JsonexFrame(const std::string& json, const std::vector<std::optional<std::string>>& parts) {
  std::string out;
  PutU32(out, static_cast<uint32_t>(json.size()));
  out += json;
  PutU32(out, static_cast<uint32_t>(parts.size()));
  for (const auto& part : parts) {
    PutU32(out, part ? static_cast<uint32_t>(part->size()) : 0u);
    if (part) out += *part;
  }
  return out;
}

bool CCloudSimReply::ReadJsonex(const std::string& body, std::string* json,
                                std::vector<std::optional<std::string>>* parts) {
  size_t pos = 0;
  uint32_t n = 0, k = 0;
  if (!GetU32(body, &pos, &n) || body.size() - pos < n) return false;
  *json = body.substr(pos, n);
  pos += n;
  if (!GetU32(body, &pos, &k)) return false;
  // A false return after this point leaves the JSON and the parts read so far in the outputs.
  parts->clear();
  for (uint32_t i = 0; i < k; ++i) {
    uint32_t l = 0;
    if (!GetU32(body, &pos, &l) || body.size() - pos < l) return false;
    // JsonexFrame writes length 0 for a null part and an empty one alike, so an empty string comes
    // back as null.
    if (l == 0) {
      parts->emplace_back();
    } else {
      parts->emplace_back(body.substr(pos, l));
    }
    pos += l;
  }
  return true;
}
