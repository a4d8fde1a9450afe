#include "ZQValue.h"
