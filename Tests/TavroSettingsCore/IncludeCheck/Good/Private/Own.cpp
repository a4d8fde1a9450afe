// A core source with only its own and standard includes.
#include "Own.h"
#include <vector>
