/*
 * Exercises block-compressed files through the SysCmpFile calls, the SysVFile layer above them and
 * the raw compressor beneath. The fixture builds a compressed image in memory, writes it to its
 * test directory and hands back the path, so whatever is read can be compared with the content the
 * image was made from. Seeks and positions count uncompressed bytes. The damage tests patch chosen
 * bytes of a valid image: a bad head or table has to stop the open, while bad block data shows up
 * at the read that needs that block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SysCmpFileMaker.h"
#include "SysTestDir.h"
#include "systemlib/system/systemapi.h"

namespace {

// Uncompressed bytes in a full block (256 KiB). Contents are sized around it to pick the number of
// blocks: kBlock + 100 gives two, kBlock * 2 + 1000 gives three with a short last one.
constexpr uint32_t kBlock = 262144;

class SysCmpFileTest : public testing::Test {
 protected:
  // The order argument selects the byte order of the numbers in the image, 0 or 1 in these tests.
  std::string Make(const std::string& name, const std::string& content, int order = 0) {
    std::string p = dir(name);
    SysTestDir::WriteFile(p, MakeCmpFileBytes(content, order));
    return p;
  }
  SysTestDir dir;
};

// A content of exactly one block is the edge where an off-by-one in the block count or at the
// block end would show.
TEST_F(SysCmpFileTest, OneFullBlockReadWhole) {
  std::string content = PatternContent(kBlock);
  std::string p = Make("one.cmp", content);
  _tagSysCmpFile_t* cf = SysCmpFileOpen(p.c_str());
  ASSERT_NE(cf, nullptr);
  std::string out(kBlock, '\0');
  EXPECT_EQ(SysCmpFileRead(out.data(), kBlock, cf), static_cast<int32_t>(kBlock));
  EXPECT_EQ(out, content);
  EXPECT_EQ(SysCmpFileTell(cf), static_cast<int32_t>(kBlock));
  EXPECT_EQ(SysCmpFileClose(cf), 0);
}

TEST_F(SysCmpFileTest, ReadAcrossABlockBoundaryInBothByteOrders) {
  std::string content = PatternContent(kBlock * 2 + 1000);
  for (int order = 0; order <= 1; ++order) {
    // The second pass writes its image over the same name, after the loop body has closed the
    // first handle.
    std::string p = Make("two.cmp", content, order);
    _tagSysCmpFile_t* cf = SysCmpFileOpen(p.c_str());
    ASSERT_NE(cf, nullptr) << order;
    char buf[10];
    EXPECT_EQ(SysCmpFileSeek(cf, kBlock - 4, 0), 0);
    // Four of the ten bytes end block 0 and six start block 1, so a single read has to join two
    // blocks.
    EXPECT_EQ(SysCmpFileRead(buf, 10, cf), 10);
    EXPECT_EQ(std::string(buf, 10), content.substr(kBlock - 4, 10));
    // Back into block 0 and on into the last, short block.
    EXPECT_EQ(SysCmpFileSeek(cf, 5, 0), 0);
    EXPECT_EQ(SysCmpFileRead(buf, 3, cf), 3);
    EXPECT_EQ(std::string(buf, 3), content.substr(5, 3));
    EXPECT_EQ(SysCmpFileSeek(cf, 2 * kBlock + 990, 0), 0);
    // These are the last 10 of the 1000 bytes in the short third block.
    EXPECT_EQ(SysCmpFileRead(buf, 10, cf), 10);
    EXPECT_EQ(std::string(buf, 10), content.substr(2 * kBlock + 990, 10));
    SysCmpFileClose(cf);
  }
}

TEST_F(SysCmpFileTest, SeekFromEndGivesSizeAndReadsStopAtTheEnd) {
  std::string content = PatternContent(300000);
  std::string p = Make("s.cmp", content);
  _tagSysCmpFile_t* cf = SysCmpFileOpen(p.c_str());
  ASSERT_NE(cf, nullptr);
  EXPECT_EQ(SysCmpFileSeek(cf, 0, 2), 0);
  EXPECT_EQ(SysCmpFileTell(cf), 300000);
  EXPECT_EQ(SysCmpFileSeek(cf, 10, 2), 0);  // size minus the offset
  EXPECT_EQ(SysCmpFileTell(cf), 299990);
  // Prefilled so that a write beyond the ten remaining bytes would show at buf[10].
  std::vector<char> buf(100, '#');
  EXPECT_EQ(SysCmpFileRead(buf.data(), 100, cf), 10);  // clamped to the content
  EXPECT_EQ(std::string(buf.data(), 10), content.substr(299990));
  EXPECT_EQ(buf[10], '#');
  EXPECT_EQ(SysCmpFileRead(buf.data(), 100, cf), 0);
  EXPECT_EQ(SysCmpFileSeek(cf, 0, 7), -1);
  // A seek beyond the end succeeds; it is the following read that reports the end with 0.
  EXPECT_EQ(SysCmpFileSeek(cf, 1000, 1), 0);
  EXPECT_EQ(SysCmpFileRead(buf.data(), 100, cf), 0);
  SysCmpFileClose(cf);
}

// A file without content still opens, and reading it gives 0 for the end, not the -1 of an error.
TEST_F(SysCmpFileTest, EmptyContent) {
  std::string p = Make("e.cmp", "");
  _tagSysCmpFile_t* cf = SysCmpFileOpen(p.c_str());
  ASSERT_NE(cf, nullptr);
  char c;
  EXPECT_EQ(SysCmpFileRead(&c, 1, cf), 0);
  SysCmpFileClose(cf);
}

TEST_F(SysCmpFileTest, PlainFileFallsBackThroughTheVirtualLayer) {
  // The text is longer than the 41 bytes of head, so its length alone cannot be why the compressed
  // open refuses it.
  SysTestDir::WriteFile(dir("plain.txt"), "hello plain world, this is more than 41 bytes long!");
  EXPECT_EQ(SysCmpFileOpen(dir("plain.txt").c_str()), nullptr);
  _tagSysVFile_t* vf = SysVFileOpen(dir("plain.txt").c_str(), "rb");
  ASSERT_NE(vf, nullptr);
  EXPECT_NE(vf->pFile, nullptr);
  EXPECT_EQ(vf->pCmpFile, nullptr);
  char buf[5] = {};
  EXPECT_EQ(SysVFileRead(buf, 5, vf), 5);
  EXPECT_EQ(std::string(buf, 5), "hello");
  SysVFileClose(vf);
}

TEST_F(SysCmpFileTest, VirtualFileOverACompressedFile) {
  std::string content = PatternContent(70000);
  std::string p = Make("v.cmp", content);
  _tagSysVFile_t* vf = SysVFileOpen(p.c_str(), "rb");
  ASSERT_NE(vf, nullptr);
  EXPECT_NE(vf->pCmpFile, nullptr);
  SysVFileSeek(vf, 0, 2);
  EXPECT_EQ(SysVFileTell(vf), 70000);
  SysVFileSeek(vf, 0, 0);
  std::string out(70000, '\0');
  EXPECT_EQ(SysVFileRead(out.data(), 70000, vf), 70000);
  EXPECT_EQ(out, content);
  EXPECT_EQ(SysVFileWrite("x", 1, vf), -1);  // compressed files are read-only
  SysVFileClose(vf);
  // Any mode other than "rb" opens the raw bytes.
  vf = SysVFileOpen(p.c_str(), "r+b");
  ASSERT_NE(vf, nullptr);
  EXPECT_EQ(vf->pCmpFile, nullptr);
  SysVFileClose(vf);
  EXPECT_EQ(SysVFileOpen(dir("none").c_str(), "rb"), nullptr);
}

// Damaged heads and tables from outside are refused, never trusted.
TEST_F(SysCmpFileTest, DamagedFilesAreRefused) {
  std::string good = MakeCmpFileBytes(PatternContent(kBlock + 100), 0);
  // Patches one number of the valid two-block image, written in byte order 0 like the rest. By the
  // offsets used below, the flag is at 32, the total size at 33, the block count at 37, and from
  // 41 on each block has 8 bytes: file offset, then stored size.
  auto withU32 = [&](size_t at, uint32_t v) {
    std::string s = good;
    SysBufWriteU32(0, v, s.data() + at);
    return s;
  };
  // Each case breaks one rule on its own. With a block count of 1, for example, the total of
  // kBlock + 100 no longer fits; the cut at 45 bytes leaves half of the first table entry.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"40-byte head", good.substr(0, 40)},
      {"wrong magic", "CompressByQuimbresT" + good.substr(19)},
      {"block count huge", withU32(37, 0x10000000)},
      {"block count too small", withU32(37, 1)},
      {"total larger than the blocks", withU32(33, 3 * kBlock)},
      {"stored size beyond the buffer", withU32(41 + 4, kBlock + 1)},
      {"block beyond the end of the file", withU32(41, 0x7FFFFFF0)},
      {"table cut off", good.substr(0, 45)},
      {"bad byte-order flag", [&] { std::string s = good; s[32] = 7; return s; }()},
  };
  for (const Case& c : cases) {
    SysTestDir::WriteFile(dir("bad.cmp"), c.bytes);
    _tagSysCmpFile_t* cf = SysCmpFileOpen(dir("bad.cmp").c_str());
    EXPECT_EQ(cf, nullptr) << c.what;
    // EXPECT lets the loop go on after a failure, so a handle that did open is closed before the
    // next case.
    if (cf != nullptr) SysCmpFileClose(cf);
  }
}

TEST_F(SysCmpFileTest, CorruptBlockDataFailsTheRead) {
  std::string content = PatternContent(kBlock + 5000);
  std::string bytes = MakeCmpFileBytes(content, 0);
  // Entry 1 of the table starts 8 bytes after entry 0: its offset is at 49 and its stored size at
  // 53.
  uint32_t off1 = SysBufReadU32(bytes.data() + 41 + 8, 0);
  uint32_t len1 = SysBufReadU32(bytes.data() + 41 + 12, 0);
  // Offset and size stay valid, so the open still succeeds and the damage is met when block 1 is
  // unpacked.
  for (uint32_t i = off1; i < off1 + len1; ++i) bytes[i] = static_cast<char>(0xFF);
  SysTestDir::WriteFile(dir("c.cmp"), bytes);
  _tagSysCmpFile_t* cf = SysCmpFileOpen(dir("c.cmp").c_str());
  ASSERT_NE(cf, nullptr);
  std::vector<char> buf(100);
  EXPECT_EQ(SysCmpFileRead(buf.data(), 100, cf), 100);  // block 0 is fine
  EXPECT_EQ(SysCmpFileSeek(cf, kBlock + 10, 0), 0);
  EXPECT_EQ(SysCmpFileRead(buf.data(), 100, cf), -1);
  EXPECT_EQ(SysCmpFileTell(cf), static_cast<int32_t>(kBlock + 10));  // position unchanged
  // Block 0 still reads after the failure.
  EXPECT_EQ(SysCmpFileSeek(cf, 0, 0), 0);
  EXPECT_EQ(SysCmpFileRead(buf.data(), 100, cf), 100);
  EXPECT_EQ(std::string(buf.data(), 100), content.substr(0, 100));
  SysCmpFileClose(cf);
}

TEST(SysLzo, CompressDecompressRoundTrip) {
  std::string in = PatternContent(100000) + std::string(50000, 'z');
  // Packed data can be larger than its input, so the buffer takes the worst case from
  // SysCompressBound.
  std::vector<char> packed(SysCompressBound(static_cast<uint32_t>(in.size())));
  uint32_t packedLen = 0;
  ASSERT_EQ(SysCompress(in.data(), static_cast<uint32_t>(in.size()), packed.data(), &packedLen), 0);
  EXPECT_LT(packedLen, in.size());
  std::vector<char> out(in.size());
  // Goes in as the room in the output buffer and comes back as the number of bytes unpacked.
  uint32_t outLen = static_cast<uint32_t>(out.size());
  ASSERT_EQ(SysDecompress(packed.data(), packedLen, out.data(), &outLen), 0);
  EXPECT_EQ(outLen, in.size());
  EXPECT_EQ(std::string(out.data(), outLen), in);
}

TEST(SysLzo, DecompressIsBounded) {
  std::string in(10000, 'a');
  std::vector<char> packed(SysCompressBound(10000));
  uint32_t packedLen = 0;
  ASSERT_EQ(SysCompress(in.data(), 10000, packed.data(), &packedLen), 0);
  // The 16 extra bytes lie outside the announced room of 5000 and act as a guard: the failing call
  // must leave them as '#'.
  std::vector<char> out(5000 + 16, '#');
  uint32_t outLen = 5000;  // room for half of it
  EXPECT_EQ(SysDecompress(packed.data(), packedLen, out.data(), &outLen), -1);
  for (size_t i = 5000; i < out.size(); ++i) ASSERT_EQ(out[i], '#') << i;
  // Garbage input is an error, not a crash.
  std::vector<char> junk(64, '\x11');
  // Set again because the length is also an output of the call before.
  outLen = 5000;
  EXPECT_EQ(SysDecompress(junk.data(), 64, out.data(), &outLen), -1);
  EXPECT_EQ(SysDecompress(nullptr, 1, out.data(), &outLen), -4);
}

}  // namespace
