#pragma once
// The demo's mode check: after the drive, a manual diagnosis mode unit
// (monitor status, stored and pending trouble codes, vehicle information) is
// put on the vehicle, checked on the simulated car and its report's result
// lines are printed.
#include <string>

namespace Obd2Core {
class CControl;
class IKestrovane;
}

namespace kv_demo {

// Adds the diagnosis texts to the language file at path (written before the
// core opens it) and writes the trouble-code text database beside it.
void AddModeCheckTexts(const std::string& stringsPath, const std::string& codeTextPath);

// Runs the check on the started vehicle and prints the report. true when a
// report came back.
bool RunModeCheck(Obd2Core::CControl* core, Obd2Core::IKestrovane* vehicle, const std::string& codeTextPath);

} // namespace kv_demo
