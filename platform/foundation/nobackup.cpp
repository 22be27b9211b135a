#include "platform/foundation/nobackup.h"

#include <sys/xattr.h>

namespace {
// The phone's attribute name, under the "user." namespace Linux requires.
const char kAttrName[] = "user.com.apple.MobileBackup";
}  // namespace

void PlatformMarkNoBackup(const char* path) {
  if (path == nullptr || path[0] == '\0') return;
  const unsigned char one = 1;
  (void)setxattr(path, kAttrName, &one, 1, 0);
}

int PlatformHasNoBackupMark(const char* path) {
  if (path == nullptr || path[0] == '\0') return 0;
  unsigned char v = 0;
  ssize_t n = getxattr(path, kAttrName, &v, 1);
  return (n == 1 && v == 1) ? 1 : 0;
}
