#pragma once
// The safe-file reader: F read through a parse, with its ".sto" backup as the
// fallback for any copy the parse refuses (see systemapi.h for the ".crc" and
// ".sto" companions).
#include <cstdint>
#include <cstdio>

// What a safe read of F ends in.
#define SYS_SAFE_READ_OK 0
#define SYS_SAFE_READ_DAMAGED (-1)  // something is there, but no copy is accepted
#define SYS_SAFE_READ_MISSING (-9)  // neither F nor F".sto" exists
// The parse of one copy: 0 accepted; a negative value refuses the copy, and
// a refused copy must leave the parse's target as it was.
typedef int32_t (*SysSafeParseFn)(FILE* file, void* ctx);
// Reads F through parse. F is tried first when it matches its checksum; the
// ".sto" copy is tried when it does not, or when F is missing, unreadable
// (a folder in its place) or refused by the parse, and an accepted backup is
// restored over F and committed. F is taken without its checksum only when
// no backup is accepted. Returns SYS_SAFE_READ_OK, SYS_SAFE_READ_MISSING,
// or the parse's refusal of F (SYS_SAFE_READ_DAMAGED when it gave none):
// never "empty" for a file that is there but damaged. Logs every fallback.
int32_t SysSafeFileRead(const char* path, SysSafeParseFn parse, void* ctx);
// 1 when a file or folder exists at the path (a dangling link counts too).
int32_t SysPathExists(const char* path);
// When something other than a regular file (a folder) sits where the file F
// goes, it is renamed to F".damaged" (or F".damaged1" .. F".damaged9" when
// that name is taken), so that F can be written again without losing what
// was there. 1 when it was moved, 0 when nothing was in the way or it could
// not be moved. Logged.
int32_t SysSafeMoveAside(const char* path);
