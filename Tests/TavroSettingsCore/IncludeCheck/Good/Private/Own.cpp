#include "Own.h"
#include <vector>
