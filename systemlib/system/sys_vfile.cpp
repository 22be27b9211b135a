// Virtual files over plain and block-compressed files, and the LZO wrappers.
//
// Block-compressed file: a 41-byte head (magic "CompressByQuimbrest" in 31
// bytes, 1 unused, byte-order flag, u32 unpacked size, u32 block count), a
// table of (u32 offset, u32 stored size) per block, then LZO1X blocks that
// each unpack to 256 KB of content (the last one may be shorter). The head
// and table come from outside, so every number is checked before use: a
// block never overruns its buffer and a read never returns bytes that were
// not unpacked from the file.
#include <lzo/lzo1x.h>

#include <cstring>
#include <mutex>

#include "systemlib/system/systemapi.h"

namespace {

constexpr char kMagic[] = "CompressByQuimbrest";
constexpr int32_t kHeadSize = 41;
constexpr uint32_t kBlockSize = 262144;

bool LzoReady() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = lzo_init() == LZO_E_OK; });
  return ok;
}

}  // namespace

struct _tagSysCmpFile_t {
  FILE* pFile;
  char magic[32];
  int32_t order;
  uint32_t totalSize;
  uint32_t blockCount;
  uint32_t* table;  // blockCount pairs of (offset, stored size)
  int32_t heldBlock;
  uint32_t heldSize;  // unpacked length of the held block
  unsigned char* buffer;  // 2 x 256 KB: stored block, unpacked block
  uint32_t pos;
};

namespace {

bool CmpValid(const _tagSysCmpFile_t* cf) {
  return cf != nullptr && cf->pFile != nullptr && cf->buffer != nullptr &&
         strcmp(cf->magic, kMagic) == 0;
}

uint32_t ExpectedBlockSize(const _tagSysCmpFile_t* cf, uint32_t k) {
  uint64_t begin = static_cast<uint64_t>(k) * kBlockSize;
  uint64_t left = cf->totalSize - begin;
  return static_cast<uint32_t>(left < kBlockSize ? left : kBlockSize);
}

// Brings block k into the unpacked half of the buffer. 0 or -1.
int32_t LoadBlock(_tagSysCmpFile_t* cf, uint32_t k) {
  if (k >= cf->blockCount) return -1;
  if (cf->heldBlock == static_cast<int32_t>(k)) return 0;
  uint32_t offset = cf->table[2 * k];
  uint32_t stored = cf->table[2 * k + 1];
  if (stored > kBlockSize) return -1;
  if (fseek(cf->pFile, static_cast<long>(offset), SEEK_SET) != 0) return -1;
  if (SysFRead(cf->buffer, static_cast<int32_t>(stored), cf->pFile) != static_cast<int32_t>(stored)) {
    cf->heldBlock = -1;
    return -1;
  }
  cf->heldBlock = -1;  // the unpacked half is overwritten from here on
  lzo_uint outLen = kBlockSize;
  int r = lzo1x_decompress_safe(cf->buffer, stored, cf->buffer + kBlockSize, &outLen, nullptr);
  if (r != LZO_E_OK || outLen != ExpectedBlockSize(cf, k)) return -1;
  cf->heldBlock = static_cast<int32_t>(k);
  cf->heldSize = static_cast<uint32_t>(outLen);
  return 0;
}

}  // namespace

_tagSysCmpFile_t* SysCmpFileOpen(const char* path) {
  if (path == nullptr || !LzoReady()) return nullptr;
  FILE* f = SysFOpen(path, "rb");
  if (f == nullptr) return nullptr;
  unsigned char head[kHeadSize];
  if (SysFRead(head, kHeadSize, f) != kHeadSize) {
    SysFClose(f);
    return nullptr;
  }
  char magic[32];
  memset(magic, 0, sizeof(magic));
  memcpy(magic, head, 31);
  if (strcmp(magic, kMagic) != 0) {
    SysFClose(f);
    return nullptr;
  }
  int32_t order = head[32];
  uint32_t total = SysBufReadU32(head + 33, order);
  uint32_t count = SysBufReadU32(head + 37, order);

  // The block table must lie inside the file, and the blocks must cover the
  // content exactly: no block count or size is taken on trust.
  bool ok = order == 0 || order == 1;
  if (fseek(f, 0, SEEK_END) != 0) ok = false;
  long fileSize = ftell(f);
  uint64_t needBlocks = (static_cast<uint64_t>(total) + kBlockSize - 1) / kBlockSize;
  if (fileSize < 0 || count != needBlocks) ok = false;
  if (ok && static_cast<uint64_t>(kHeadSize) + 8ull * count > static_cast<uint64_t>(fileSize)) ok = false;
  if (!ok) {
    SysFClose(f);
    return nullptr;
  }
  _tagSysCmpFile_t* cf = static_cast<_tagSysCmpFile_t*>(SysMalloc(sizeof(_tagSysCmpFile_t)));
  if (cf == nullptr) {
    SysFClose(f);
    return nullptr;
  }
  if (count > 0) {
    cf->table = static_cast<uint32_t*>(SysMalloc(static_cast<size_t>(count) * 8));
    if (cf->table == nullptr) ok = false;
  }
  if (ok && count > 0) {
    fseek(f, kHeadSize, SEEK_SET);
    if (SysFRead(cf->table, static_cast<int32_t>(count * 8), f) != static_cast<int32_t>(count * 8)) ok = false;
  }
  for (uint32_t k = 0; ok && k < count; ++k) {
    uint32_t off = SysBufReadU32(&cf->table[2 * k], order);
    uint32_t len = SysBufReadU32(&cf->table[2 * k + 1], order);
    cf->table[2 * k] = off;
    cf->table[2 * k + 1] = len;
    if (len > kBlockSize || static_cast<uint64_t>(off) + len > static_cast<uint64_t>(fileSize)) ok = false;
  }
  if (ok) {
    cf->buffer = static_cast<unsigned char*>(SysMalloc(2 * kBlockSize));
    if (cf->buffer == nullptr) ok = false;
  }
  if (!ok) {
    SysFree(cf->table);
    SysFree(cf->buffer);
    SysFree(cf);
    SysFClose(f);
    return nullptr;
  }
  cf->pFile = f;
  memcpy(cf->magic, magic, sizeof(cf->magic));
  cf->order = order;
  cf->totalSize = total;
  cf->blockCount = count;
  cf->heldBlock = -1;
  cf->pos = 0;
  return cf;
}

int32_t SysCmpFileSeek(_tagSysCmpFile_t* cf, int32_t offset, int32_t whence) {
  if (!CmpValid(cf)) return -1;
  switch (whence) {
    case 0: cf->pos = static_cast<uint32_t>(offset); break;
    case 1: cf->pos += static_cast<uint32_t>(offset); break;
    case 2: cf->pos = cf->totalSize - static_cast<uint32_t>(offset); break;
    default: return -1;
  }
  return 0;
}

int32_t SysCmpFileTell(_tagSysCmpFile_t* cf) {
  if (!CmpValid(cf)) return -1;
  return static_cast<int32_t>(cf->pos);
}

int32_t SysCmpFileRead(void* buf, int32_t n, _tagSysCmpFile_t* cf) {
  if (!CmpValid(cf)) return -1;
  if (n < 0 || (buf == nullptr && n > 0)) return -1;
  // Reads end at the end of the content; nothing past it is invented.
  if (cf->pos >= cf->totalSize || n == 0) return 0;
  uint32_t want = static_cast<uint32_t>(n);
  if (want > cf->totalSize - cf->pos) want = cf->totalSize - cf->pos;
  unsigned char* out = static_cast<unsigned char*>(buf);
  uint32_t p = cf->pos;
  uint32_t done = 0;
  while (done < want) {
    uint32_t k = p / kBlockSize;
    uint32_t inBlock = p % kBlockSize;
    if (LoadBlock(cf, k) != 0) return -1;
    uint32_t take = cf->heldSize - inBlock;
    if (take > want - done) take = want - done;
    memcpy(out + done, cf->buffer + kBlockSize + inBlock, take);
    done += take;
    p += take;
  }
  cf->pos += want;
  return static_cast<int32_t>(want);
}

int32_t SysCmpFileClose(_tagSysCmpFile_t* cf) {
  if (!CmpValid(cf)) return -1;
  SysFree(cf->table);
  SysFree(cf->buffer);
  SysFClose(cf->pFile);
  memset(cf, 0, sizeof(*cf));
  SysFree(cf);
  return 0;
}

// ---------------------------------------------------------------------------

_tagSysVFile_t* SysVFileOpen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  _tagSysVFile_t* vf = static_cast<_tagSysVFile_t*>(SysMalloc(sizeof(_tagSysVFile_t)));
  if (vf == nullptr) return nullptr;
  if (strncmp(mode, "rb", 2) == 0) {
    vf->pCmpFile = SysCmpFileOpen(path);
    if (vf->pCmpFile != nullptr) return vf;
  }
  vf->pFile = SysFOpen(path, mode);
  if (vf->pFile == nullptr) {
    SysFree(vf);
    return nullptr;
  }
  return vf;
}

int32_t SysVFileRead(void* buf, int32_t n, _tagSysVFile_t* vf) {
  if (vf == nullptr) return -4;
  if (vf->pCmpFile != nullptr) return SysCmpFileRead(buf, n, vf->pCmpFile);
  return SysFRead(buf, n, vf->pFile);
}

int32_t SysVFileWrite(const void* data, int32_t n, _tagSysVFile_t* vf) {
  if (vf == nullptr) return -4;
  if (vf->pCmpFile != nullptr) return -1;  // block-compressed files are read-only
  return SysFWrite(data, n, vf->pFile);
}

int32_t SysVFileSeek(_tagSysVFile_t* vf, int32_t offset, int32_t whence) {
  if (vf == nullptr) return -4;
  if (vf->pCmpFile != nullptr) return SysCmpFileSeek(vf->pCmpFile, offset, whence);
  return SysFSeek(vf->pFile, offset, whence);
}

int32_t SysVFileTell(_tagSysVFile_t* vf) {
  if (vf == nullptr) return -1;
  if (vf->pCmpFile != nullptr) return SysCmpFileTell(vf->pCmpFile);
  return SysFTell(vf->pFile);
}

int32_t SysVFileClose(_tagSysVFile_t* vf) {
  if (vf == nullptr) return -4;
  int32_t r = 0;
  if (vf->pCmpFile != nullptr) r = SysCmpFileClose(vf->pCmpFile);
  if (vf->pFile != nullptr) r = SysFClose(vf->pFile);
  SysFree(vf);
  return r;
}

// ---------------------------------------------------------------------------

int32_t SysCompress(const void* in, uint32_t inLen, void* out, uint32_t* outLen) {
  if (in == nullptr || out == nullptr || outLen == nullptr) return -4;
  if (!LzoReady()) return -1;
  void* work = SysMalloc(LZO1X_1_MEM_COMPRESS);
  if (work == nullptr) return -1;
  lzo_uint len = 0;
  int r = lzo1x_1_compress(static_cast<const unsigned char*>(in), inLen, static_cast<unsigned char*>(out),
                           &len, work);
  SysFree(work);
  if (r != LZO_E_OK) return -1;
  *outLen = static_cast<uint32_t>(len);
  return 0;
}

int32_t SysDecompress(const void* in, uint32_t inLen, void* out, uint32_t* outLen) {
  if (in == nullptr || out == nullptr || outLen == nullptr) return -4;
  if (!LzoReady()) return -1;
  lzo_uint len = *outLen;
  int r = lzo1x_decompress_safe(static_cast<const unsigned char*>(in), inLen, static_cast<unsigned char*>(out),
                                &len, nullptr);
  if (r != LZO_E_OK) return -1;
  *outLen = static_cast<uint32_t>(len);
  return 0;
}
