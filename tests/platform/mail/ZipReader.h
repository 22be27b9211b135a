#pragma once
// Reads a ZIP archive back for the tests: entry names and their bytes, in
// the archive's order. Empty when the file is no readable archive.
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& path);
