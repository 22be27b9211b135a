#pragma once
// A vehicle core's data folder for the targets that need units: the
// configuration with a small language file, a tool box and the configuration
// controller, made once per process under the sandbox's "core/".

#include <string>

#include "FuzzKit.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"

namespace kvfuzz {

class Core {
public:
    static Core& Get()
    {
        static Core core;
        return core;
    }
    // The core's data folder, ending in '/'.
    const std::string& Dir() const { return m_dir; }
    Obd2Core::CToolBox& ToolBox() { return m_tb; }
    Obd2Core::CConfigCtrl* Config() { return &m_cfg; }

    // Everything under a kind folder ("vi_units/") but the given sub-folder.
    void ClearKindFolder(const std::string& kind, const std::string& keep = "")
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir + kind, ec)) {
            if (keep.empty() || entry.path().filename() != keep) {
                std::filesystem::remove_all(entry.path(), ec);
            }
        }
    }

private:
    Core()
    {
        Platform();
        m_dir = Sandbox::Get().Work() + "core/";
        const std::string cfg = m_dir + "cfg/";
        WriteFile(cfg + "core.ini", FromText("[LanguageFile]\r\nString_CN=strings.ini\r\n"));
        const std::u16string strings = u"[UnitRel]\r\nRPM=rpm\r\nSpeed_kmH=km/h\r\n[VIRel]\r\nTitle_1051=Engine speed\r\n";
        std::vector<uint8_t> utf16 = {0xFF, 0xFE};
        for (char16_t c : strings) {
            utf16.push_back(static_cast<uint8_t>(c & 0xFF));
            utf16.push_back(static_cast<uint8_t>(c >> 8));
        }
        WriteFile(cfg + "strings.ini", utf16);
        m_tb.SetConfigFilePath((cfg + "core.ini").c_str());
        m_tb.SetDataDir(m_dir.c_str());
        KV_FUZZ_CHECK(m_cfg.Init(&m_tb) == 0);
        m_tb.SetConfigCtrl(&m_cfg);
    }

    std::string m_dir;
    Obd2Core::CToolBox m_tb;
    Obd2Core::CConfigCtrl m_cfg;
};

} // namespace kvfuzz
