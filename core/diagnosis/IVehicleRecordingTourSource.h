#pragma once
// The recording-tour source lives with the tour sample manager that
// implements it.
#include "core/samples/IVehicleRecordingTourSource.h"
