#pragma once
// Read-only database of explanatory texts for diagnostic trouble codes, and
// the five-character text form of a code (P0301, U0100 ...).
#include <cstdint>
#include <mutex>

struct _tagSysVFile_t;

// One code's texts as handed to callers. The five strings are allocated for
// the record (array new) and released with Obd2LibFreeCodeText.
struct tagObd2CodeText_t {
    uint16_t usCode;           // the code as asked for
    char16_t szCodeText[15];   // formatted code, zero-terminated
    char16_t* pName;           // shown right after the code text
    char16_t* pDesc;
    char16_t* pPhenomena;
    char16_t* pReason;
    char16_t* pResolution;
};
static_assert(sizeof(tagObd2CodeText_t) == 72, "callers keep arrays of these records");

class CObd2CodeTextDb {
public:
    // The process-wide object, created closed on first use.
    static CObd2CodeTextDb* GetInstance();
    // Destroys the process-wide object (closing its file); the next use
    // creates a fresh closed one. Waits for a running look-up to finish.
    static void DestroyInstance();

    // 0, or -9 when the file cannot be opened (the object is then closed).
    // A null or empty path changes nothing and answers 0.
    int Open(const char* path);
    // 0 found; -1 no file open (record untouched); -4 null record;
    // -17 no (usable) entry: code and code text are still filled.
    int GetCodeText(uint16_t code, tagObd2CodeText_t* out);
    // Writes six code units (five characters and a zero); null does nothing.
    static void FormatTroubleCode(uint16_t code, char16_t* out);
    // Frees the five strings of a record and zeroes it; returns the record.
    static tagObd2CodeText_t* FreeCodeText(tagObd2CodeText_t* record);

    bool IsOpen() const { return m_pFile != nullptr; }

    // Guards the process-wide object: open, close, look-up and destruction
    // all take it, so closing never frees the object under a running look-up
    // and the shared text buffer is never used by two look-ups at once.
    static std::recursive_mutex& Mutex();

private:
    CObd2CodeTextDb() = default;
    ~CObd2CodeTextDb();
    CObd2CodeTextDb(const CObd2CodeTextDb&) = delete;
    CObd2CodeTextDb& operator=(const CObd2CodeTextDb&) = delete;

    void Close();
    // Reads one counted string into a new allocation; nullptr when the entry
    // is unusable (count beyond the longest text the header announced).
    bool ReadString(char16_t** out);

    _tagSysVFile_t* m_pFile = nullptr;
    uint8_t m_header[8] = {};
    char16_t* m_pText = nullptr;   // (longest text + 1) code units
    uint16_t m_usMaxText = 0;      // L of the header
    uint32_t m_uiIndexOffset = 0;  // B of the header
};
