/*
 * Clears by assigning a fresh object, which covers later fields too.
 */
#include "client/facade/DEZUVConnectStatusContent.h"

void DEZUVConnectStatusContent::clear() { *this = DEZUVConnectStatusContent(); }
