#pragma once
// The meter-board units answer again: a screen that was refused a read or
// a watch while they were busy (a board's picture going up, the managers
// reopened for another session) hears it here and tries once more, instead
// of waiting for a timer or for the next thing the user does.
#include "online/core/api/OLIFSinkRecords.h"

extern "C" {
// The one listener: OnUpdated(context) on "Obd2LogicMainThread" on every
// turn of the logic on which the units have become ready after a time in
// which they were not. Null, or a record without a function, removes it;
// once this returns, the old listener is called no more: a call into it
// under way on another thread has ended first. Called from inside the
// listener itself, it returns at once and only that call is left to end.
// The listener is called with no lock held, so it may take any; the caller
// of this function must then hold none that the listener takes. 0.
int OLVIUnitSetReadableSink(const tagOLIFDataUpdateSink_t* sink);
}

// Called by the unit manager, on the logic's thread, when its units have
// become ready again.
void OLVIUnitsReadableRaise();
