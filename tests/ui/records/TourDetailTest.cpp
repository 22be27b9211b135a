#include "TourFixture.h"
