// Mirrors the engine's GenericPlatform/GenericPlatformInputDeviceMapper.h.
#pragma once

#include "GenericPlatform/IInputDeviceMapper.h"
