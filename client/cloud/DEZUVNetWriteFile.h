// DEZUVNetWriteFile.h - the writer of downloaded files and pictures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes the bytes to a temporary file beside the path (missing folders are
// made and marked not to be backed up), checks every byte and the close, and
// renames it over the path. Answers 1 when the file holds exactly the bytes,
// 0 otherwise; on 0 the earlier file at the path is as it was and no
// temporary file is left. A path of 512 bytes or more, or an empty one,
// answers 0.
int DEZUVNetWriteFile(const std::vector<uint8_t>& bytes, const std::string& path);
int DEZUVNetWriteFile(const uint8_t* bytes, size_t size, const std::string& path);

// Test hook: replaces SysFWrite inside the writer (null restores it).
using DEZUVNetWriteHook = int32_t (*)(const void* data, int32_t n, FILE* f);
void DEZUVNetSetWriteFileHook(DEZUVNetWriteHook hook);
