// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "systemlib/system/systemapi.h"

// Gives a test a folder of its own and plain stdio helpers to plant files in it and look at the
// results. The constructor makes the folder and the destructor empties and removes it, so the
// object must outlive each use of a path built from it. The stored path ends in a slash, which
// lets operator() join by plain concatenation.
class SysTestDir {
 public:
  SysTestDir() {
    char tmpl[] = "/tmp/kv_sys_XXXXXX";
    char* d = mkdtemp(tmpl);
    path_ = d != nullptr ? std::string(d) + "/" : std::string("/tmp/");
  }
  ~SysTestDir() {
    SysDeleteDirTree(path_.c_str());
    // The tree delete empties the folder but leaves it standing, so it is removed separately.
    SysDeleteDir(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::string operator()(const std::string& rel) const { return path_ + rel; }

  static void WriteFile(const std::string& p, const std::string& bytes) {
    FILE* f = fopen(p.c_str(), "wb");
    if (f == nullptr) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  static std::string ReadFile(const std::string& p) {
    std::string out;
    FILE* f = fopen(p.c_str(), "rb");
    if (f == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
  }
  static bool Exists(const std::string& p) {
    FILE* f = fopen(p.c_str(), "rb");
    if (f == nullptr) return false;
    fclose(f);
    return true;
  }

 private:
  std::string path_;
};
