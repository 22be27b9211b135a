// DEZUVNetWorkPath.h - the work folder under which a downloaded list of the
// user's units is written. The global manager sets it when the core starts;
// until then (and in tests) whoever starts the entries sets it here. Empty:
// no work folder, and a list download fails.
#pragma once

#include <string>

std::string DEZUVNetWorkPath();
void DEZUVNetSetWorkPath(const std::string& path);
