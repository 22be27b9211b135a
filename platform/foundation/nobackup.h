// nobackup.h - stand-in for the phone's "do not back up" file attribute.
#pragma once

// Marks a file or folder so that a device backup skips it. Best effort: the
// mark is a "user." extended attribute and any failure (no xattr support,
// missing file, read-only file system) is silently ignored.
void PlatformMarkNoBackup(const char* path);

// 1 when the path carries the mark, else 0.
int PlatformHasNoBackupMark(const char* path);
