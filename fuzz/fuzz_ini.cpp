// INI files as the configuration and the language files are read: GBK text or
// UTF-16LE with its mark, then the look-ups the core makes.
#include <string>

#include "FuzzKit.h"
#include "systemlib/system/CSysIniReader.h"

// Writes the input to one file in the sandbox, loads it and asks for 25 pairs of section and key
// through the wide, narrow and integer getters. Loading must succeed whatever the bytes are, and a
// getter that reports a text must have terminated it inside the buffer. The seeds cover both
// encodings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    const std::string path = box.Work() + "file.ini";
    kvfuzz::WriteFile(path, data, size);
    CSysIniReader reader;
    KV_FUZZ_CHECK(reader.Load(path.c_str()) == 1);
    KV_FUZZ_CHECK(reader.GetCount() >= 0);
    static const char* const kSections[] = {"LanguageFile", "UnitRel", "VIRel", "a", ""};
    static const char* const kKeys[] = {"String_CN", "RPM", "Title_1051", "k", ""};
    for (const char* section : kSections) {
        for (const char* key : kKeys) {
            char16_t wide[64];
            char narrow[64];
            long number = 0;
            // The fill leaves no zero in either buffer, so a terminator found later was written by
            // the reader. Only a positive result is checked for one.
            std::memset(wide, 0x55, sizeof(wide));
            std::memset(narrow, 0x55, sizeof(narrow));
            if (reader.GetValue(section, key, wide, 64) > 0) {
                KV_FUZZ_CHECK(std::char_traits<char16_t>::find(wide, 64, 0) != nullptr);
            }
            if (reader.GetString(section, key, narrow, 64) > 0) {
                KV_FUZZ_CHECK(std::memchr(narrow, 0, sizeof(narrow)) != nullptr);
            }
            reader.GetInt(section, key, &number);
        }
    }
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    // Mixes both line endings, a comment, blanks around an equals sign and a two-byte character.
    const std::string gbk = "[LanguageFile]\r\nString_CN=strings.ini\r\n; note\r\n[a]\r\nk = 42\r\n\r\n[UnitRel]\nRPM=\xD7\xAA\r\n";
    kvfuzz::WriteSeed(folder, "gbk", kvfuzz::FromText(gbk));
    const std::u16string text = u"[VIRel]\r\nTitle_1051=Engine speed\r\n[UnitRel]\r\nRPM=rpm\r\nPercent=%\r\n[a]\r\nk=-7\r\n";
    std::vector<uint8_t> utf16 = {0xFF, 0xFE};
    // Split by hand so that the file is little-endian, as its mark says, on any host.
    for (char16_t c : text) {
        utf16.push_back(static_cast<uint8_t>(c & 0xFF));
        utf16.push_back(static_cast<uint8_t>(c >> 8));
    }
    kvfuzz::WriteSeed(folder, "utf16", utf16);
    return 0;
}
