/*
 * Resets one sample of a series to zero times and values.
 */
#include "client/facade/DEZUVMonitorValueSample.h"

void DEZUVMonitorValueSample::clear() { *this = DEZUVMonitorValueSample(); }
