/*
 * Resets a fired warning by assigning a default-built one.
 */
#include "client/facade/DEZUVWarningContent.h"

void DEZUVWarningContent::clear() { *this = DEZUVWarningContent(); }
