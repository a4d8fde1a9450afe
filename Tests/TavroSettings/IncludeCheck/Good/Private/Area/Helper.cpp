// The helper's source.
#include "Area/Helper.h"
