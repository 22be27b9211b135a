/*
 * Loads an INI text file into an in-memory list of section, key and value entries and answers
 * lookups from it. Load cuts the text at CR LF pairs and hands the lines as UTF-16 to ParseLine,
 * which remembers the current section between lines and appends an entry for a key line it
 * accepts. GetString and GetInt go through GetValue, which searches under the same mutex that Load
 * holds throughout, so a lookup never sees a half-loaded list.
 */
#include "systemlib/system/CSysIniReader.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kLineUnits = 1024;
// Configuration and language files are small; anything far larger is not an
// INI file and is not loaded into memory.
constexpr int32_t kMaxIniBytes = 16 * 1024 * 1024;

bool IsIniSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Copies [begin, end) into dst cut to room-1 units, terminated.
void CopyCut(char16_t* dst, int32_t room, const char16_t* begin, const char16_t* end) {
  int32_t n = static_cast<int32_t>(end - begin);
  if (n > room - 1) n = room - 1;
  if (n < 0) n = 0;
  for (int32_t i = 0; i < n; ++i) dst[i] = begin[i];
  dst[n] = 0;
}

void Trim(const char16_t*& begin, const char16_t*& end) {
  while (begin < end && IsIniSpace(*begin)) ++begin;
  while (end > begin && IsIniSpace(end[-1])) --end;
}

}  // namespace

CSysIniReader::CSysIniReader() : m_hMutex(SysCreateMutex()), m_curSection{}, m_bHasSection(false) {}

CSysIniReader::~CSysIniReader() {
  m_items.Clear();
  SysCloseMutex(m_hMutex);
}

int32_t CSysIniReader::GetCount() {
  CSysAutoLock lock(m_hMutex);
  return m_items.GetCount();
}

// Takes no lock itself; Load calls it with the mutex held.
void CSysIniReader::ParseLine(const char16_t* line, int32_t len) {
  // len is only an upper bound: the narrow path passes the whole buffer size and relies on the
  // terminator to end the line.
  int32_t n = 0;
  while (n < len && line[n] != 0) ++n;
  const char16_t* begin = line;
  const char16_t* end = line + n;
  Trim(begin, end);
  if (begin == end) return;
  if (*begin == u'[') {
    if (end - begin >= 2 && end[-1] == u']') {
      // The name between the brackets is not trimmed, so "[ a ]" is stored with both spaces. A
      // header without its closing bracket is skipped and the previous section stays current.
      CopyCut(m_curSection, 32, begin + 1, end - 1);
      m_bHasSection = true;
    }
    return;
  }
  // Lines before the first header belong to no section and are dropped.
  if (!m_bHasSection) return;
  // Split at the LAST '=': keys may hold '=', values may not.
  const char16_t* eq = nullptr;
  // "a=b=c" gives the key "a=b" and the value "c".
  for (const char16_t* p = begin; p < end; ++p) {
    if (*p == u'=') eq = p;
  }
  if (eq == nullptr) return;
  _tagSysIniItem_t item;
  SysMemSet(&item, 0, sizeof(item));
  SysWcsCpy(item.section, 32, m_curSection);
  const char16_t* kb = begin;
  const char16_t* ke = eq;
  Trim(kb, ke);
  CopyCut(item.key, 64, kb, ke);
  const char16_t* vb = eq + 1;
  const char16_t* ve = end;
  Trim(vb, ve);
  CopyCut(item.value, 128, vb, ve);
  m_items.Append(&item);
}

int32_t CSysIniReader::Load(const char* path) {
  CSysAutoLock lock(m_hMutex);
  // Cleared before the file is opened, so a failed load leaves the reader empty instead of holding
  // old entries.
  m_items.Clear();
  SysMemSet(m_curSection, 0, sizeof(m_curSection));
  m_bHasSection = false;

  _tagSysVFile_t* vf = SysVFileOpen(path, "rb");
  if (vf == nullptr) return 0;
  SysVFileSeek(vf, 0, 2);
  int32_t size = SysVFileTell(vf);
  SysVFileSeek(vf, 0, 0);
  if (size < 0 || size > kMaxIniBytes) {
    SysVFileClose(vf);
    return 0;
  }
  unsigned char bom[2] = {0, 0};
  int32_t got = size >= 2 ? SysVFileRead(bom, 2, vf) : 0;
  bool utf16 = got == 2 && bom[0] == 0xFF && bom[1] == 0xFE;
  // Without a BOM the two bytes just read are text, so reading starts over.
  if (!utf16) SysVFileSeek(vf, 0, 0);
  int32_t want = utf16 ? size - 2 : size;
  unsigned char* data = static_cast<unsigned char*>(SysMalloc(static_cast<size_t>(want) + 2));
  if (data == nullptr) {
    SysVFileClose(vf);
    return 0;
  }
  int32_t n = want > 0 ? SysVFileRead(data, want, vf) : 0;
  if (n < 0) n = 0;
  SysVFileClose(vf);

  char16_t lineBuf[kLineUnits];
  if (utf16) {
    int32_t units = n / 2;
    const char16_t* u = reinterpret_cast<const char16_t*>(data);  // SysMalloc is suitably aligned
    SysFixOrderWStr(const_cast<char16_t*>(u));
    int32_t start = 0;
    auto emit = [&](int32_t from, int32_t to) {
      int32_t len = to - from;
      // An overlong line is cut to 1023 units; the rest is not carried into another line.
      if (len > kLineUnits - 1) len = kLineUnits - 1;
      SysMemCpy(lineBuf, u + from, static_cast<size_t>(len) * 2);
      lineBuf[len] = 0;
      ParseLine(lineBuf, len);
    };
    for (int32_t i = 0; i < units; ++i) {
      if (u[i] == u'\r' && i + 1 < units && u[i + 1] == u'\n') {
        emit(start, i);
        start = i + 2;
        // With CR at 5 the next line starts at 7: this step and the loop's own skip the LF.
        ++i;
      }
    }
    // The last line may lack a line end.
    if (start < units) emit(start, units);
  } else {
    if (n > 0 && data[n - 1] == '\r') --n;
    char narrow[kLineUnits];
    int32_t start = 0;
    auto emit = [&](int32_t from, int32_t to) {
      int32_t len = to - from;
      if (len > kLineUnits - 1) len = kLineUnits - 1;
      SysMemCpy(narrow, data + from, static_cast<size_t>(len));
      narrow[len] = '\0';
      // Conversion yields at most one unit per byte, so 1023 bytes and the terminator fit lineBuf.
      SysMbToWc(lineBuf, narrow, kLineUnits);
      ParseLine(lineBuf, kLineUnits);
    };
    for (int32_t i = 0; i < n; ++i) {
      if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') {
        emit(start, i);
        start = i + 2;
        ++i;
      }
    }
    if (start < n) emit(start, n);
  }
  SysFree(data);
  return 1;
}

int32_t CSysIniReader::GetValue(const char* section, const char* key, char16_t* buf, int32_t size) {
  if (section == nullptr || key == nullptr) return 0;
  char16_t wsec[32];
  char16_t wkey[64];
  SysMemSet(wsec, 0, sizeof(wsec));
  SysMemSet(wkey, 0, sizeof(wkey));
  // The 32 and 64 unit limits match those ParseLine stores with, so an overlong name is cut alike
  // on both sides and can still match.
  SysMbToWc(wsec, section, 32);
  SysMbToWc(wkey, key, 64);
  CSysAutoLock lock(m_hMutex);
  return m_items.Find(wsec, wkey, buf, size);
}

int32_t CSysIniReader::GetString(const char* section, const char* key, char* buf, int32_t size) {
  char16_t value[256];
  SysMemSet(value, 0, sizeof(value));
  if (GetValue(section, key, value, 256) == 0) return 0;
  if (buf != nullptr && size > 0) SysWcToMb(buf, value, size);
  return 1;
}

int32_t CSysIniReader::GetInt(const char* section, const char* key, long* out) {
  // Twelve units hold "-2147483648" and its terminator.
  char16_t value[12];
  SysMemSet(value, 0, sizeof(value));
  if (GetValue(section, key, value, 12) == 0) return 0;
  char narrow[20];
  SysMemSet(narrow, 0, sizeof(narrow));
  SysWcToMb(narrow, value, 20);
  long v = 0;
  // A value that does not parse keeps the caller's default and still counts
  // as found: callers depend on this.
  if (out != nullptr && sscanf(narrow, "%ld", &v) == 1) *out = v;
  return 1;
}
