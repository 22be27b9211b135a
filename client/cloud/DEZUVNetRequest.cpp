/*
 * Builds the entries' log lines; DEZUVNetFormat cuts its text to 1023 bytes plus the terminator.
 */
#include "client/cloud/DEZUVNetRequest.h"

std::string DEZUVNetFormat(const char* fmt, ...) {
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof(text), fmt, ap);
  va_end(ap);
  return text;
}

void DEZUVNetLogLine(const std::string& name, const std::string& text) {
  SysLog("OBDService::%s%s", name.c_str(), text.c_str());
}
