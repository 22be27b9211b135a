/*
 * Looks up explanatory texts for trouble codes in one binary file and turns codes into their
 * five-character form. Open reads an eight-byte header and keeps the file open. A look-up then
 * goes from the code to its index slot, from there to the entry, and reads five counted strings in
 * a row. The strings pass through one shared buffer sized from the header, so file, buffer and
 * header fields change only under the recursive mutex.
 */
#include "core/link/driver/CObd2CodeTextDb.h"

#include <cstdint>
#include <cstring>

#include "systemlib/system/systemapi.h"

namespace {
CObd2CodeTextDb* g_pInstance = nullptr;

// Built byte by byte, so the host's byte order and alignment do not matter: bytes 34 12 give
// 0x1234.
uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

// The mutex lives outside the instance, so DestroyInstance can delete the object while still
// holding the lock.
std::recursive_mutex& CObd2CodeTextDb::Mutex()
{
    static std::recursive_mutex s_mutex;
    return s_mutex;
}

CObd2CodeTextDb* CObd2CodeTextDb::GetInstance()
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (g_pInstance == nullptr) g_pInstance = new CObd2CodeTextDb();
    return g_pInstance;
}

void CObd2CodeTextDb::DestroyInstance()
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    delete g_pInstance;
    g_pInstance = nullptr;
}

CObd2CodeTextDb::~CObd2CodeTextDb() { Close(); }

void CObd2CodeTextDb::Close()
{
    // Open and, through the destructor, DestroyInstance arrive here with the mutex already held; a
    // non-recursive mutex would deadlock.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (m_pFile != nullptr) {
        SysVFileClose(m_pFile);
        m_pFile = nullptr;
    }
    delete[] m_pText;
    m_pText = nullptr;
    std::memset(m_header, 0, sizeof(m_header));
    m_usMaxText = 0;
    m_uiIndexOffset = 0;
}

int CObd2CodeTextDb::Open(const char* path)
{
    if (path == nullptr || path[0] == '\0') return 0;
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // The earlier file goes first, so each failure below leaves the object closed and not on the
    // old database.
    Close();
    _tagSysVFile_t* file = SysVFileOpen(path, "rb");
    if (file == nullptr) return -9;
    uint8_t header[8] = {};
    // A file too short for its header has no usable index: refuse it rather
    // than look codes up at offsets made of zero bytes.
    if (SysVFileRead(header, sizeof(header), file) != static_cast<int>(sizeof(header))) {
        SysVFileClose(file);
        return -9;
    }
    m_pFile = file;
    std::memcpy(m_header, header, sizeof(header));
    // Bytes 2-3 give the longest text in code units, bytes 4-7 the base offset of the index.
    m_usMaxText = ReadLe16(header + 2);
    m_uiIndexOffset = ReadLe32(header + 4);
    // The extra unit takes the terminator ReadString writes behind a text of full length.
    m_pText = new char16_t[static_cast<size_t>(m_usMaxText) + 1]();
    return 0;
}

// The top two bits choose the letter, the next two the first digit, the rest are three hex digits:
// 0xC100 gives U, 0, 1, 0, 0.
void CObd2CodeTextDb::FormatTroubleCode(uint16_t code, char16_t* out)
{
    if (out == nullptr) return;
    static const char16_t kLetters[4] = {u'P', u'C', u'B', u'U'};
    static const char16_t kHex[] = u"0123456789ABCDEF";
    out[0] = kLetters[(code >> 14) & 3];
    out[1] = static_cast<char16_t>(u'0' + ((code >> 12) & 3));
    out[2] = kHex[(code >> 8) & 0xF];
    out[3] = kHex[(code >> 4) & 0xF];
    out[4] = kHex[code & 0xF];
    out[5] = 0;
}

// Deleting null pointers is harmless, so a partly filled record may come here; zeroing makes a
// second call harmless too.
tagObd2CodeText_t* CObd2CodeTextDb::FreeCodeText(tagObd2CodeText_t* record)
{
    if (record == nullptr) return nullptr;
    delete[] record->pName;
    delete[] record->pDesc;
    delete[] record->pPhenomena;
    delete[] record->pReason;
    delete[] record->pResolution;
    std::memset(record, 0, sizeof(*record));
    return record;
}

// Reads at the current file position, so consecutive calls walk through consecutive strings. A
// count that cannot be read gives an empty string, not a failure.
bool CObd2CodeTextDb::ReadString(char16_t** out)
{
    uint8_t countBytes[2] = {};
    size_t units = 0;
    if (SysVFileRead(countBytes, 2, m_pFile) == 2) {
        const uint16_t n = ReadLe16(countBytes);
        // The text buffer holds the longest text the header announced; a
        // longer string would overrun it, so the entry is refused.
        if (n > m_usMaxText) return false;
        if (n > 0) {
            const int got = SysVFileRead(m_pText, static_cast<int>(n) * 2, m_pFile);
            // A short read (truncated file) keeps only what really arrived, so
            // no text of an earlier look-up leaks into this one.
            units = got > 0 ? static_cast<size_t>(got) / 2 : 0;
        }
    }
    // The copy ends at the first zero unit, so padding behind a text costs no memory.
    m_pText[units] = 0;
    size_t len = 0;
    while (len < units && m_pText[len] != 0) ++len;
    char16_t* copy = new char16_t[len + 1];
    std::memcpy(copy, m_pText, len * sizeof(char16_t));
    copy[len] = 0;
    *out = copy;
    return true;
}

int CObd2CodeTextDb::GetCodeText(uint16_t code, tagObd2CodeText_t* out)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (m_pFile == nullptr) return -1;
    if (out == nullptr) return -4;
    // Old pointers are overwritten, not freed; a reused record must go through FreeCodeText first.
    std::memset(out, 0, sizeof(*out));
    out->usCode = code;
    FormatTroubleCode(code, out->szCodeText);

    // Offsets beyond what the file layer can address cannot hold an entry.
    const int64_t slot = static_cast<int64_t>(m_uiIndexOffset) + 4LL * code;
    // With an index base of 8, code 0x0301 (769) has its four-byte slot at 8 + 3076 = 3084.
    if (slot > INT32_MAX) return -17;
    uint8_t entryBytes[4] = {};
    uint32_t entry = 0;
    SysVFileSeek(m_pFile, static_cast<int32_t>(slot), 0);
    if (SysVFileRead(entryBytes, 4, m_pFile) == 4) entry = ReadLe32(entryBytes);
    // A slot of zero and a slot that could not be read both end here.
    if (entry == 0) return -17;
    // Entry offsets count from the index base, not from the start of the file.
    const int64_t where = static_cast<int64_t>(m_uiIndexOffset) + entry;
    if (where > INT32_MAX) return -17;
    SysVFileSeek(m_pFile, static_cast<int32_t>(where), 0);
    // The order here is the order of the strings in the file.
    char16_t** fields[5] = {&out->pName, &out->pDesc, &out->pPhenomena, &out->pReason,
                            &out->pResolution};
    for (char16_t** field : fields) {
        if (!ReadString(field)) {
            // Corrupt entry: hand out none of its strings, keep the code.
            FreeCodeText(out);
            out->usCode = code;
            FormatTroubleCode(code, out->szCodeText);
            return -17;
        }
    }
    return 0;
}
