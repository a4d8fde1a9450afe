#pragma once

#include "GenericPlatform/IInputDeviceMapper.h"
