// DEZUVNetUploadFile.h - the file an upload entry sends with its model.
#pragma once

#include <cstdint>
#include <vector>

// The whole file at path; false when there is no path or the file cannot be
// opened or read. An upload without its file is never sent: the service would
// hold a record without content while the core counts it stored.
bool DEZUVNetReadUploadFile(const char* path, std::vector<uint8_t>* bytes);
