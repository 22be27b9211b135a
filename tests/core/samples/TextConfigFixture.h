/*
 * Builds a throwaway configuration on disk and brings up a tool box and configuration controller
 * over it, so tests can look up texts without an installed language file. The constructor writes
 * the files, hands the INI path to the tool box, runs Init and then links the controller back to
 * the tool box. The destructor undoes this. A test can pass its own string table, or null to leave
 * the string file out, and read the outcome from InitResult.
 */
#pragma once
// A configuration controller with a language string file, written by the test
// into a fresh temporary folder: a core INI naming "strings.ini", and the
// string file as UTF-16LE with its byte-order mark.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"

namespace itemtest {

// The texts every suite of items and reports looks up.
inline const char16_t* DefaultStrings()
{
    return u"[UnitRel]\r\n"
           u"Percent=%\r\n"
           u"Temperature=degC\r\n"
           u"Pressure_KPa=kPa\r\n"
           u"Pressure_Pa=Pa\r\n"
           u"RPM=rpm\r\n"
           u"Speed_kmH=km/h\r\n"
           u"AirFlowRate_GS=g/s\r\n"
           u"Voltage_V=V\r\n"
           u"Time_Second=s\r\n"
           u"Time_Min=min\r\n"
           u"Time_Hour=\u5c0f\u65f6\r\n"
           u"Distance_Km=kilometres\r\n"
           u"Distance_m=m\r\n"
           u"Count=count\r\n"
           u"Current_MA=mA\r\n"
           u"Current_A=A\r\n"
           u"Angle=deg\r\n"
           u"Spend=yuan\r\n"
           u"Litre=L\r\n"
           u"StaticGas=L/h\r\n"
           u"DynamcGas=L/100km\r\n"
           u"AccSpeed_MS2=m/s2\r\n"
           u"Frequency_Hz=Hz\r\n"
           u"WeightPerTime_kgh=kilograms-per-hour\r\n"
           u"[ValueRel]\r\n"
           u"Pos_1=Network\r\n"
           u"Pos_2=GPS\r\n"
           u"FuelSysStatus_0=FS0\r\n"
           u"FuelSysStatus_1=FS1\r\n"
           u"FuelSysStatus_2=FS2\r\n"
           u"FuelSysStatus_3=FS3\r\n"
           u"FuelSysStatus_4=FS4\r\n"
           u"FuelSysStatus_5=FS5\r\n"
           u"CSAS_1=Upstream\r\n"
           u"CSAS_2=A secondary air text that is much longer than thirty-one\r\n"
           u"OBDSUP_16=EOBD\r\n"
           u"AIS_1=PTO on\r\n"
           u"Mil_0=Lamp off\r\n"
           u"Mil_1=Lamp on\r\n"
           u"Support_0=No\r\n"
           u"Support_1=Yes\r\n"
           u"Finish_0=Not done\r\n"
           u"Finish_1=Done\r\n"
           u"Exist_0=Absent\r\n"
           u"Exist_1=Present\r\n"
           u"TestRet_0=Fail\r\n"
           u"TestRet_1=Pass\r\n"
           u"Unknown=Unknown\r\n"
           u"NoAnswer=Not sent\r\n"
           u"NoFreezeFrame=No frame\r\n"
           u"NotRun=Not run\r\n"
           u"[DriveRecordRel]\r\n"
           u"Title_3=Position\r\n"
           u"Title_7=Speed\r\n"
           u"Title_1024=Stored codes\r\n"
           u"Title_1025=A drive-record title that runs well beyond the sixty-three units of the field\r\n"
           u"Title_4096=Drive time\r\n"
           u"[DiagnoseModeRel]\r\n"
           u"TIDTitle_5=Rich to lean time\r\n"
           u"TIDTitle_1=Monitor one\r\n"
           u"MIDTitle_1=O2 sensor monitor B1S1\r\n"
           u"L1_B1S1=Bank 1 sensor 1\r\n"
           u"L1_B2S1=Bank 2 sensor 1\r\n"
           u"L2_B3S1=Bank 3 sensor 1\r\n";
}

// Both objects live inside the fixture, so the pointers from Config and ToolBox are valid only as
// long as it is.
class TextConfig {
public:
    // stringFile null: the configuration names a string file that is missing.
    explicit TextConfig(const char16_t* stringFile = DefaultStrings())
    {
        // mkdtemp replaces the X characters in place and returns this same buffer, so it must be a
        // writable local array; the path is then copied into m_dir, which outlives it.
        char pattern[] = "/tmp/kv_items_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_dir = made != nullptr ? made : "/tmp";
        {
            // The inner block closes the stream, so the bytes are on disk before the path is
            // handed to the tool box.
            std::ofstream ini(m_dir + "/core.ini", std::ios::binary);
            ini << "[LanguageFile]\r\nString_CN=strings.ini\r\n";
        }
        if (stringFile != nullptr) {
            std::ofstream out(m_dir + "/strings.ini", std::ios::binary);
            out.put(static_cast<char>(0xFF));
            out.put(static_cast<char>(0xFE));
            for (const char16_t* p = stringFile; *p != 0; ++p) {
                // Low byte first, whatever the host's byte order: 0x5C0F goes out as 0F 5C. The
                // loop stops at the zero unit, which is not written.
                out.put(static_cast<char>(*p & 0xFF));
                out.put(static_cast<char>(*p >> 8));
            }
        }
        m_toolBox.SetConfigFilePath((m_dir + "/core.ini").c_str());
        // The result is kept, not asserted, so a test can also examine a setup with no string
        // file.
        m_initResult = m_config.Init(&m_toolBox);
        m_toolBox.SetConfigCtrl(&m_config);
    }

    ~TextConfig()
    {
        // Uninit comes first, while the tool box given to Init and the folder still exist.
        m_config.Uninit();
        std::error_code ec;
        // The error_code overload reports a failed removal in ec; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(m_dir, ec);
    }

    // A copy's tool box could still point at the first object's controller, and both destructors
    // would remove the same folder.
    TextConfig(const TextConfig&) = delete;
    TextConfig& operator=(const TextConfig&) = delete;

    Obd2Core::CConfigCtrl* Config() { return &m_config; }
    Obd2Core::CToolBox* ToolBox() { return &m_toolBox; }
    int InitResult() const { return m_initResult; }

private:
    std::string m_dir;
    // Declared before m_config, so it is destroyed after the controller that was given its
    // address.
    Obd2Core::CToolBox m_toolBox;
    Obd2Core::CConfigCtrl m_config;
    int m_initResult = -1;
};

// UTF-16 to a narrow std::string for comparisons (texts here are ASCII apart
// from the explicit checks of wide characters).
inline std::u16string Wide(const char16_t* text)
{
    return std::u16string(text);
}

} // namespace itemtest
