// A core header with only standard includes.
#pragma once
#include <string>
