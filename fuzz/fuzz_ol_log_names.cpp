// The data-channel log's listing of the log folder: file names are whatever
// the folder holds. Each input line becomes a file in the log folder (names
// with '/' or NUL cannot be files and are only parsed); the listing may hold
// only names that rebuild exactly into the path of an existing file of the
// folder, and deleting everything stays inside the folder (a name holding a
// '\\' is the platform's separator and must not lead outside it).
//   input: file names separated by '\n'.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/link/CLinkDataLog.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/device/COLWorkerDataChunnelLogMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    box.Reset();
    const std::string work = box.Work() + "w/";
    const std::string folder = work + "device_log/";
    std::filesystem::create_directories(folder);
    OLSetWorkPath(work.c_str());
    std::filesystem::create_directories(box.Work() + "keep");
    kvfuzz::WriteFile(box.Work() + "keep/0123456789ABCDEF0123456789ABCDEF_1.txt", "x", 1);

    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int files = 0;
    while (start <= text.size() && files < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        start = end + 1;
        _taguuid_t id;
        int32_t time = 0;
        if (OLParseDataChunnelLogName(name.c_str(), &id, &time) == 0) {
            tagOLDataChunnelLogRecord_t rec = {};
            rec.session = id;
            rec.time = time;
            char again[256];
            OLFormatDataChunnelLogName(&rec, again);
            KV_FUZZ_CHECK(std::string(name.c_str()) == again);  // the name ends at a NUL
        }
        if (!name.empty() && name.size() < 200 && name != "." && name != ".." &&
            name.find('/') == std::string::npos && name.find('\0') == std::string::npos) {
            kvfuzz::WriteFile(folder + name, name.data(), name.size());
            ++files;
        }
    }

    COLWorkerDataChunnelLogMgr log;
    log.BeginIter();
    const int count = log.GetRecordCount();
    KV_FUZZ_CHECK(count >= 0 && count <= files);
    for (int i = 0; i < count; ++i) {
        char path[512];
        KV_FUZZ_CHECK(log.GetRecordFilePathByIdx(i, path) == 0);
        KV_FUZZ_CHECK(std::string(path).rfind(folder, 0) == 0);
        KV_FUZZ_CHECK(std::filesystem::is_regular_file(path));
    }
    if (count > 0) {
        KV_FUZZ_CHECK(log.DelRecordByIdx(0) == 0);
        KV_FUZZ_CHECK(log.GetRecordCount() == count - 1);
    }
    log.DelAllRecord();
    log.EndIter();
    // Only names that the platform's paths cannot address stay behind.
    for (const auto& left : std::filesystem::directory_iterator(folder)) {
        KV_FUZZ_CHECK(left.path().filename().string().find('\\') != std::string::npos);
    }
    KV_FUZZ_CHECK(std::filesystem::exists(box.Work() + "keep/0123456789ABCDEF0123456789ABCDEF_1.txt"));
    OLSetWorkPath("");
    box.CheckContained();
    return 0;
}

// Seeds: names the link data log itself writes, beside ones it never writes.
extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    box.Reset();
    const std::string logFolder = box.Work() + "log/";
    LinkDataLogEnable(1, logFolder.c_str());
    Obd2Core::CLinkDataLog::Global().AddData("ATZ\r", 4);
    LinkDataLogFlush();
    Obd2Core::CLinkDataLog::Global().AddData("0100\r", 5);
    LinkDataLogEnable(0, nullptr);
    std::string names;
    for (const auto& e : std::filesystem::directory_iterator(logFolder)) names += e.path().filename().string() + "\n";
    kvfuzz::WriteSeed(folder, "written", kvfuzz::FromText(names));
    kvfuzz::WriteSeed(folder, "backslash", kvfuzz::FromText("..\\..\\keep\\0123456789ABCDEF0123456789ABCDEF_1.txt\n"));
    kvfuzz::WriteSeed(folder, "mixed",
                      kvfuzz::FromText(names + "0123456789abcdef0123456789ABCDEF_1.txt\n"
                                               "0123456789ABCDEF0123456789ABCDEF_01.txt\n"
                                               "0123456789ABCDEF0123456789ABCDE_1.txt\n"
                                               "0123456789ABCDEF0123456789ABCDEF_1.txt.bak\n"
                                               "0123456789ABCDEF0123456789ABCDEF_-2147483648.txt\n"));
    box.Reset();
    return 0;
}
