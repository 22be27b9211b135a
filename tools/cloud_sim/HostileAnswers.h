// HostileAnswers.h - the worst answers of each shape at the client's body
// cap (16 MiB, platform/http/CHttpSettings.h): every list within its own
// bound, multiplied by the lists around it. Served through the loopback
// service's raw-body fault by the table test, fed to the reader by the
// benchmark, and written as large seeds by the answer fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HostileAnswer {
  static constexpr size_t kCap = size_t{16} << 20;

  // "[" item "," item ... "]" with as many items as fit in cap bytes (at most max).
  static std::string Repeat(const std::string& open, const std::string& item, const std::string& close,
                            size_t cap = kCap, size_t max = SIZE_MAX) {
    std::string out = open;
    out.reserve(cap);
    size_t n = 0;
    while (n < max && out.size() + item.size() + 1 + close.size() <= cap) {
      if (n++ > 0) out += ',';
      out += item;
    }
    return out + close;
  }
  static std::string Empties(size_t n, const char* item = "{}") {
    std::string out;
    out.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
      if (i) out += ',';
      out += item;
    }
    return out;
  }

  // The logon answered by a top-level array of results, each of 256 empty vehicles.
  static std::string LogonArray(size_t cap = kCap) {
    return Repeat("[", "{\"v\":[" + Empties(256) + "]}", "]", cap);
  }
  // The provider search: providers of 256 empty staff each (n of them, or as many as fit).
  static std::string Providers(size_t n = SIZE_MAX, size_t cap = kCap) {
    return Repeat("[", "{\"i\":7,\"w\":[" + Empties(256) + "]}", "]", cap, n);
  }
  // An array of sample pages of 65,536 empty items.
  static std::string SamplePages(size_t cap = kCap) {
    return Repeat("[", "{\"c\":1,\"i\":[" + Empties(65536) + "]}", "]", cap);
  }
  // One page of n empty items.
  static std::string SamplePage(size_t n) {
    return "{\"c\":" + std::to_string(n) + ",\"i\":[" + Empties(n) + "]}";
  }
  // A bulletin page whose picture ids (JSON kept as it came, 32 at most)
  // hold arrays of arrays of 65,536 empty arrays.
  static std::string BulletinNested(size_t cap = kCap) {
    const std::string inner = "[" + Empties(65536, "[]") + "]";
    const std::string head = "{\"c\":1,\"i\":[{\"is\":[";
    const std::string tail = "]}]}";
    std::string out = head;
    out.reserve(cap);
    for (size_t e = 0; e < 32; ++e) {
      std::string id = "[";
      for (size_t k = 0; k < 3; ++k) {
        if (out.size() + id.size() + inner.size() + 8 + tail.size() > cap) break;
        if (k) id += ',';
        id += inner;
      }
      if (id.size() == 1) break;
      if (e) out += ',';
      out += id + "]";
    }
    return out + tail;
  }
  // 65,536 chains of 127 nested arrays (as many as fit).
  static std::string NestedChains(size_t cap = kCap) {
    return Repeat("[", std::string(127, '[') + std::string(127, ']'), "]", cap, 65536);
  }
  // One unit of the user's list whose "vs" names millions of vehicles.
  static std::string UnitVehicles(size_t cap = kCap) {
    std::string out = "[{\"id\":\"00000000000000000000000000000001\",\"vs\":\"";
    const std::string tail = "\"}]";
    out.reserve(cap);
    for (uint32_t i = 0; out.size() + 12 + tail.size() <= cap; ++i) {
      if (i) out += ',';
      out += Base62(i);
    }
    return out + tail;
  }
  // A jsonex frame of "[]" and millions of one-byte parts.
  static std::string JsonexParts(size_t cap = kCap) {
    std::string out;
    out.reserve(cap);
    auto put = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    const size_t parts = (cap - 4 - 2 - 4) / 5;
    put(2);
    out += "[]";
    put(static_cast<uint32_t>(parts));
    for (size_t i = 0; i < parts; ++i) {
      put(1);
      out += 'x';
    }
    return out;
  }
  // One object of millions of distinct keys.
  static std::string ObjectKeys(size_t cap = kCap) {
    std::string out = "{";
    out.reserve(cap);
    for (uint32_t i = 0; out.size() + 16 <= cap; ++i) {
      if (i) out += ',';
      out += '"' + Base62(i) + "\":0";
    }
    return out + "}";
  }

  struct Shape {
    const char* name;
    std::string (*make)(size_t cap);
    const char* type;  // the answer's content type
  };
  // Every shape, for the benchmark and the seed writers.
  static std::vector<Shape> Shapes() {
    return {
        {"logon_array", [](size_t c) { return LogonArray(c); }, "application/json"},
        {"providers", [](size_t c) { return Providers(SIZE_MAX, c); }, "application/json"},
        {"sample_pages", [](size_t c) { return SamplePages(c); }, "application/json"},
        {"bulletin_nested", [](size_t c) { return BulletinNested(c); }, "application/json"},
        {"nested_chains", [](size_t c) { return NestedChains(c); }, "application/json"},
        {"unit_vehicles", [](size_t c) { return UnitVehicles(c); }, "application/json"},
        {"jsonex_parts", [](size_t c) { return JsonexParts(c); }, "application/jsonex"},
        {"object_keys", [](size_t c) { return ObjectKeys(c); }, "application/json"},
    };
  }

 private:
  static std::string Base62(uint32_t v) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    do {
      s += digits[v % 62];
      v /= 62;
    } while (v != 0);
    return s;
  }
};
