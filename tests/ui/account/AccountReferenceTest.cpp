#include "AccountFixture.h"
