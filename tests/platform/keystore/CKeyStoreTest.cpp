// The key-store stand-in: an owner-only file with a per-install key, sealed
// blobs bound to their context, named secrets, and damaged files refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/keystore/CKeyStore.h"
#include "systemlib/system/systemapi.h"

namespace {

// Gives each test a fresh temporary folder and a store path in a subfolder, keys, that the fixture
// leaves uncreated, so Open() has to make it. Read() and Write() go around the store to the raw
// file, so that tests can look for clear text in it or damage it.
class CKeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/kv_ks_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        path = dir + "keys/keystore.db";
    }
    void TearDown() override
    {
        SysDeleteDirTree(dir.c_str());
        SysDeleteDir(dir.c_str());
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string Read()
    {
        std::string out;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f != nullptr) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
                out.append(buf, n);
            }
            std::fclose(f);
        }
        return out;
    }
    void Write(const std::string& bytes)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string dir;
    std::string path;
};

} // namespace

TEST_F(CKeyStoreTest, TheFileAndItsFolderAreTheOwnersAlone)
{
    CKeyStore ks;
    ASSERT_EQ(ks.Open(path.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir + "keys").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ks.Close();
    // A store that others could read is tightened when it is opened.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(ks.Open(path.c_str()), 0);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CKeyStoreTest, SealedBlobsOpenOnlyUnderTheirKeyAndContext)
{
    CKeyStore ks;
    uint8_t blob[64];
    EXPECT_EQ(ks.Seal("x", 1, nullptr, 0, blob, sizeof(blob)), -1);  // not open
    ASSERT_EQ(ks.Open(path.c_str()), 0);
    const char secret[] = "hunter2";
    const char aad[] = "account-a";
    // The lengths 7 and 9 leave out the terminating null of both strings.
    int n = ks.Seal(secret, 7, aad, 9, blob, sizeof(blob));
    ASSERT_EQ(n, 7 + CKeyStore::kOverhead);
    EXPECT_EQ(memmem(blob, static_cast<size_t>(n), secret, 7), nullptr);
    uint8_t out[64];
    ASSERT_EQ(ks.Unseal(blob, n, aad, 9, out, sizeof(out)), 7);
    EXPECT_EQ(std::memcmp(out, secret, 7), 0);
    // Another context, a changed byte anywhere, a cut blob: refused, output wiped.
    EXPECT_EQ(ks.Unseal(blob, n, "account-b", 9, out, sizeof(out)), -1);
    // out still held hunter2 from the good call above, so a zero here shows that the refused call
    // overwrote it.
    EXPECT_EQ(out[0], 0);
    // Flips the lowest bit of one byte at a time and restores it with a second XOR, so each pass
    // has one wrong byte and blob is whole again for the checks below.
    for (int i = 0; i < n; ++i) {
        blob[i] ^= 0x01;
        EXPECT_EQ(ks.Unseal(blob, n, aad, 9, out, sizeof(out)), -1) << i;
        blob[i] ^= 0x01;
    }
    EXPECT_EQ(ks.Unseal(blob, n - 1, aad, 9, out, sizeof(out)), -1);
    EXPECT_EQ(ks.Unseal(blob, 10, aad, 9, out, sizeof(out)), -4);
    // One byte less room than the 7 + kOverhead needed is refused, and blob must stay untouched,
    // since it is compared and unsealed again below.
    EXPECT_EQ(ks.Seal(secret, 7, aad, 9, blob, 7 + CKeyStore::kOverhead - 1), -4);
    // Two seals of the same text differ (fresh nonce).
    uint8_t again[64];
    ASSERT_EQ(ks.Seal(secret, 7, aad, 9, again, sizeof(again)), n);
    EXPECT_NE(std::memcmp(blob, again, static_cast<size_t>(n)), 0);

    // The key survives a reopen; another install's key does not open the blob.
    ks.Close();
    ASSERT_EQ(ks.Open(path.c_str()), 0);
    EXPECT_EQ(ks.Unseal(blob, n, aad, 9, out, sizeof(out)), 7);
    CKeyStore other;
    // Blob and context are unchanged here, so only the key of the other store can cause the
    // refusal.
    ASSERT_EQ(other.Open((dir + "other.db").c_str()), 0);
    EXPECT_EQ(other.Unseal(blob, n, aad, 9, out, sizeof(out)), -1);
}

TEST_F(CKeyStoreTest, SecretsPersistAndAreNotStoredInClear)
{
    {
        // The store leaves scope without a Close() call, and its file must already hold the
        // secrets when Read() looks at it.
        CKeyStore ks;
        ASSERT_EQ(ks.Open(path.c_str()), 0);
        ASSERT_EQ(ks.PutSecret("pw.0.abc", "long-password-here", 18), 0);
        ASSERT_EQ(ks.PutSecret("pw.1.def", "second", 6), 0);
        ASSERT_EQ(ks.PutSecret("pw.0.abc", "replaced-password", 17), 0);
        EXPECT_EQ(ks.PutSecret("", "x", 1), -4);
        // The source holds just two bytes, so the length has to be refused before anything is
        // copied from it.
        EXPECT_EQ(ks.PutSecret("big", "x", CKeyStore::kMaxSecretLen + 1), -4);
    }
    std::string bytes = Read();
    EXPECT_EQ(bytes.find("replaced-password"), std::string::npos);
    EXPECT_EQ(bytes.find("second"), std::string::npos);
    CKeyStore ks;
    ASSERT_EQ(ks.Open(path.c_str()), 0);
    char out[64] = {};
    ASSERT_EQ(ks.GetSecret("pw.0.abc", out, sizeof(out)), 17);
    EXPECT_EQ(std::string(out, 17), "replaced-password");
    // A buffer of 4 bytes for a 17-byte secret gives an error, not a shortened secret.
    EXPECT_EQ(ks.GetSecret("pw.0.abc", out, 4), -4);
    EXPECT_EQ(ks.GetSecret("absent", out, sizeof(out)), -17);
    EXPECT_EQ(ks.DeleteSecret("pw.1.def"), 0);
    // Deleting a name that is already gone also returns 0.
    EXPECT_EQ(ks.DeleteSecret("pw.1.def"), 0);
    EXPECT_EQ(ks.GetSecret("pw.1.def", out, sizeof(out)), -17);
    ks.Close();
    ASSERT_EQ(ks.Open(path.c_str()), 0);
    EXPECT_EQ(ks.GetSecret("pw.1.def", out, sizeof(out)), -17);
    EXPECT_EQ(ks.GetSecret("pw.0.abc", out, sizeof(out)), 17);
}

TEST_F(CKeyStoreTest, ADamagedStoreIsRefusedAndLeftAsItIs)
{
    {
        CKeyStore ks;
        ASSERT_EQ(ks.Open(path.c_str()), 0);
        ASSERT_EQ(ks.PutSecret("name", "value", 5), 0);
    }
    const std::string good = Read();
    uint8_t key[CKeyStore::kKeySize];
    std::vector<CKeyStore::Entry> entries;
    ASSERT_EQ(CKeyStore::ParseFile(reinterpret_cast<const uint8_t*>(good.data()), static_cast<int>(good.size()), key,
                                   &entries),
              0);
    ASSERT_EQ(entries.size(), 1u);
    // Every cut of the file is refused without reading past it.
    for (size_t len = 0; len < good.size(); ++len) {
        EXPECT_EQ(CKeyStore::ParseFile(reinterpret_cast<const uint8_t*>(good.data()), static_cast<int>(len), key,
                                       &entries),
                  -20)
            << len;
    }
    std::string bad = good;
    bad[4] = 2;  // version
    Write(bad);
    CKeyStore ks;
    EXPECT_EQ(ks.Open(path.c_str()), -20);
    EXPECT_EQ(ks.IsOpen(), 0);
    // The refused file must keep its bytes: writing a new key over it would make everything sealed
    // under the old one unreadable.
    EXPECT_EQ(Read(), bad);
    bad = good;
    // The file has one entry; 0xFF in a byte of its count claims at least 255.
    bad[8 + 32] = static_cast<char>(0xFF);  // a count far beyond the file
    Write(bad);
    EXPECT_EQ(ks.Open(path.c_str()), -20);
    EXPECT_EQ(ks.Open(nullptr), -4);
    EXPECT_EQ(ks.Open(""), -4);
}

TEST(CKeyStoreDigestTest, SecretNamesAreAFixedLengthDigest)
{
    // 64 hex digits and the terminating null that EXPECT_STREQ relies on.
    char a[65];
    char b[65];
    ASSERT_EQ(CKeyStore::DigestHex("abc", 3, a), 0);
    EXPECT_STREQ(a, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ASSERT_EQ(CKeyStore::DigestHex("abd", 3, b), 0);
    EXPECT_STRNE(a, b);
}
