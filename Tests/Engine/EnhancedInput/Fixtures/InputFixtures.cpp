// The input tests' reflected classes have no behaviour of their own.
#include "InputFixtures.h"
