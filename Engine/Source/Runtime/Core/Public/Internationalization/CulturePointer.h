// Mirrors the engine's Internationalization/CulturePointer.h.
#pragma once

#include "Templates/SharedPointer.h"

class FCulture;
using FCulturePtr = TSharedPtr<const FCulture>;
using FCultureRef = TSharedRef<const FCulture>;
