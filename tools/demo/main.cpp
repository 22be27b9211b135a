// kestrovane-demo: exercises the platform layer end to end and prints what it
// did. Usage: kestrovane-demo [work-folder] [--keep]
// Without a work folder a fresh one is made under /tmp and removed at the end
// (unless --keep). Exit code 0 when every check passed, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "systemlib/system/CSysIniReader.h"
#include "systemlib/system/systemapi.h"

namespace {

int g_failures = 0;

void Check(bool ok, const char* what) {
  printf("  %-58s %s\n", what, ok ? "ok" : "FAILED");
  if (!ok) ++g_failures;
}

std::string Hex32(uint32_t v) {
  char b[16];
  snprintf(b, sizeof(b), "0x%08X", v);
  return b;
}

// A record file written field by field (big-endian), guarded as a safe file.
void DemoSafeFile(const std::string& work) {
  printf("[safe file]\n");
  std::string path = work + "core/vehicle_demo/settings.db";
  _taguuid_t id;
  SysUuidGenerate(&id);
  const char16_t title[] = u"\u6211\u7684\u8F66 demo";  // "my car demo"
  int32_t titleLen = SysWcsLen(title);

  FILE* f = SysFOpen(path.c_str(), "w+b");
  Check(f != nullptr, "create the record file (folders made on the way)");
  if (f == nullptr) return;
  bool wrote = SysFWriteU32(1, 0x4B560001, f) == 4 && SysFWriteUuid(1, &id, f) == 16 &&
               SysFWriteU16(1, static_cast<uint16_t>(titleLen), f) == 2 &&
               SysFWriteU16Array(1, title, titleLen, f) == titleLen * 2 && SysFWriteDouble(1, 1234.5, f) == 8;
  SysFClose(f);
  Check(wrote, "write magic, uuid, UTF-16 title and a double (big-endian)");
  Check(SysSafeFileCommit(path.c_str()) == 1, "commit: checksum file and backup written");
  uint32_t crc = SysFileCrc32(path.c_str());
  printf("  checksum %s\n", Hex32(crc).c_str());
  Check(SysSafeFileCheck(path.c_str(), 0) == 1, "check the committed file");

  // Simulate a crash between a save and its commit: the file changes.
  f = SysFOpen(path.c_str(), "r+b");
  if (f != nullptr) {
    SysFSeek(f, 0, 0);
    SysFWrite("XXXXXXXX", 8, f);
    SysFSeek(f, 0, 2);
    SysFWrite("garbage", 7, f);
    SysFClose(f);
  }
  Check(SysSafeFileCheck(path.c_str(), 0) == 0, "damaged file fails the check");
  Check(SysSafeFileCheck(path.c_str(), 1) == 1, "check with restore brings the backup back");

  f = SysFOpen(path.c_str(), "rb");
  bool same = false;
  if (f != nullptr) {
    uint32_t magic = SysFReadU32(f, 1);
    _taguuid_t back = SysFReadUuid(f, 1);
    uint16_t len = SysFReadU16(f, 1);
    char16_t text[64] = {};
    if (len < 64) SysFReadU16Array(f, text, len, 1);
    double d = SysFReadDouble(f, 1);
    SysFClose(f);
    same = magic == 0x4B560001 && memcmp(&back, &id, 16) == 0 && SysWcsCmp(text, title) == 0 && d == 1234.5;
    char idText[33] = {};
    char gbk[64] = {};
    SysWcToMb(gbk, text, sizeof(gbk));
    printf("  read back: uuid %s, title (GBK) %zu bytes, value %.1f\n", SysUuidToStr(&back, idText), strlen(gbk), d);
  }
  Check(same, "restored content equals what was committed");
}

// Block-compressed files come from outside the system; the demo makes one the
// way a producer would and reads it through the virtual file layer.
void DemoCompressedFile(const std::string& work) {
  printf("[block-compressed file]\n");
  const uint32_t kBlock = 262144;
  std::string content;
  for (int i = 0; content.size() < 600000; ++i) {
    content += "line " + std::to_string(i) + ": PID 0C rpm " + std::to_string((i * 37) % 7000) + "\r\n";
  }
  content.resize(600000);
  uint32_t total = static_cast<uint32_t>(content.size());
  uint32_t count = (total + kBlock - 1) / kBlock;
  std::string file(41, '\0');
  memcpy(&file[0], "CompressByQuimbrest", 19);
  file[32] = 0;
  SysBufWriteU32(0, total, &file[33]);
  SysBufWriteU32(0, count, &file[37]);
  std::vector<std::string> blocks;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t len = total - k * kBlock < kBlock ? total - k * kBlock : kBlock;
    std::string out(SysCompressBound(len), '\0');
    uint32_t outLen = 0;
    SysCompress(content.data() + static_cast<size_t>(k) * kBlock, len, &out[0], &outLen);
    out.resize(outLen);
    blocks.push_back(out);
  }
  uint32_t offset = 41 + 8 * count;
  for (const std::string& b : blocks) {
    char entry[8];
    SysBufWriteU32(0, offset, entry);
    SysBufWriteU32(0, static_cast<uint32_t>(b.size()), entry + 4);
    file.append(entry, 8);
    offset += static_cast<uint32_t>(b.size());
  }
  for (const std::string& b : blocks) file += b;
  std::string path = work + "pack/trouble_codes.cmp";
  FILE* f = SysFOpen(path.c_str(), "wb");
  bool wrote = f != nullptr && SysFWrite(file.data(), static_cast<int32_t>(file.size()), f) ==
                                   static_cast<int32_t>(file.size());
  SysFClose(f);
  printf("  %u bytes in %u blocks packed to %zu bytes\n", total, count, file.size());
  Check(wrote, "write the block-compressed file");

  _tagSysVFile_t* vf = SysVFileOpen(path.c_str(), "rb");
  Check(vf != nullptr && vf->pCmpFile != nullptr, "open it through the virtual file layer");
  if (vf == nullptr) return;
  SysVFileSeek(vf, 0, 2);
  int32_t size = SysVFileTell(vf);
  SysVFileSeek(vf, 0, 0);
  Check(size == static_cast<int32_t>(total), "seek to the end and tell gives the unpacked size");
  std::string all(total, '\0');
  Check(SysVFileRead(&all[0], static_cast<int32_t>(total), vf) == static_cast<int32_t>(total) && all == content,
        "read it whole: content matches");
  char slice[10];
  SysVFileSeek(vf, static_cast<int32_t>(kBlock - 4), 0);
  Check(SysVFileRead(slice, 10, vf) == 10 && memcmp(slice, content.data() + kBlock - 4, 10) == 0,
        "read 10 bytes across the block boundary");
  SysVFileClose(vf);
}

void DemoIni(const std::string& work) {
  printf("[INI file]\n");
  std::string path = work + "config/core.ini";
  // GBK text: the value of "Title" is the two characters U+4E2D U+6587.
  const char text[] =
      "; core configuration\r\n"
      "[LanguageFile]\r\n"
      "chs = lang_chs.ini\r\n"
      "Title=\xD6\xD0\xCE\xC4\r\n"
      "[SampleTCSpan]\r\n"
      "Pid_0x0C=500\r\n"
      "Pid_0x0D = 1000ms\r\n"
      "a=b=c\r\n";
  FILE* f = SysFOpen(path.c_str(), "wb");
  bool wrote = f != nullptr && SysFWrite(text, sizeof(text) - 1, f) == static_cast<int32_t>(sizeof(text) - 1);
  SysFClose(f);
  Check(wrote, "write a GBK INI file");
  CSysIniReader* ini = nullptr;
  SysIniCreate(&ini);
  Check(SysIniLoad(ini, path.c_str()) == 1, "load it");
  char s[64] = {};
  Check(SysIniGetString(ini, "LanguageFile", "chs", s, sizeof(s)) == 1 && strcmp(s, "lang_chs.ini") == 0,
        "LanguageFile/chs = lang_chs.ini");
  char16_t w[32] = {};
  Check(SysIniGetValue(ini, "LanguageFile", "Title", w, 32) == 1 && w[0] == 0x4E2D && w[1] == 0x6587,
        "LanguageFile/Title is U+4E2D U+6587 in UTF-16");
  long v = -1;
  Check(SysIniGetInt(ini, "SampleTCSpan", "Pid_0x0C", &v) == 1 && v == 500, "SampleTCSpan/Pid_0x0C = 500");
  v = -1;
  Check(SysIniGetInt(ini, "SampleTCSpan", "Pid_0x0D", &v) == 1 && v == 1000, "SampleTCSpan/Pid_0x0D = 1000 (of 1000ms)");
  Check(SysIniGetString(ini, "SampleTCSpan", "a=b", s, sizeof(s)) == 1 && strcmp(s, "c") == 0,
        "a=b=c splits at the last '='");
  Check(SysIniGetInt(ini, "SampleTCSpan", "missing", &v) == 0, "a missing key is reported");
  SysIniRelease(ini);
}

struct WorkerArg {
  sysHandle done;
  uint32_t tick;
};

void Worker(void* p) {
  WorkerArg* a = static_cast<WorkerArg*>(p);
  a->tick = SysGetTickCount();
  SysSetEvent(a->done);
}

void DemoThreadsAndTime() {
  printf("[threads, events, time]\n");
  WorkerArg arg{SysCreateEvent(), 0};
  uint32_t t0 = SysGetTickCount();
  sysHandle h = SysCreateThread(Worker, &arg, 2, "Obd2CoreThread");
  Check(h != nullptr, "start a detached worker thread");
  Check(SysWaitEvent(arg.done, 2000) == 0, "its event arrives");
  Check(SysWaitEvent(arg.done, 50) == -14, "the event reset itself: next wait times out (-14)");
  printf("  waited %u ms in all\n", SysTickDiff(SysGetTickCount(), t0));
  SysCloseThread(h);
  SysCloseEvent(arg.done);
  _tagSysDateTime_t dt;
  SysGetLocalTime(&dt);
  printf("  local time %04d-%02d-%02d %02d:%02d:%02d\n", dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second);
}

void DemoGps() {
  printf("[coordinate transform]\n");
  int32_t lon = 11639750;
  int32_t lat = 3990870;
  int32_t r = SysGpsTransform(&lon, &lat);
  printf("  WGS-84 116.39750,39.90870 -> GCJ-02 %.5f,%.5f\n", lon / 1e5, lat / 1e5);
  Check(r == 1 && lon != 11639750, "a point in Beijing is moved");
  int32_t lonEu = 200000;
  int32_t latEu = 4800000;
  Check(SysGpsTransform(&lonEu, &latEu) == 0 && lonEu == 200000, "a point in Europe is left alone");
}

}  // namespace

int main(int argc, char** argv) {
  std::string work;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--keep") == 0) {
      keep = true;
    } else {
      work = argv[i];
    }
  }
  bool made = false;
  if (work.empty()) {
    char tmpl[] = "/tmp/kestrovane-demo-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (d == nullptr) {
      fprintf(stderr, "cannot make a work folder\n");
      return 1;
    }
    work = d;
    made = true;
  }
  if (work.back() != '/') work += '/';
  printf("kestrovane-demo: platform layer check in %s\n", work.c_str());
  SysSetLogBasePath((work + "Kestrovane").c_str());
  SysLog("kestrovane-demo started\n");

  DemoSafeFile(work);
  DemoCompressedFile(work);
  DemoIni(work);
  DemoThreadsAndTime();
  DemoGps();

  char logDir[512];
  SysLog("kestrovane-demo finished with %d failures\n", g_failures);
  printf("[log] %s/log.txt%s\n", SysGetLogDir(logDir, sizeof(logDir)), made && !keep ? " (removed with the work folder)" : "");
  if (made && !keep) {
    SysDeleteDirTree(work.c_str());
    SysDeleteDir(work.c_str());
  }
  printf("%s\n", g_failures == 0 ? "all checks passed" : "SOME CHECKS FAILED");
  return g_failures == 0 ? 0 : 1;
}
