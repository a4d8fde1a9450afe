#pragma once

#include "Templates/SharedPointer.h"

class FCulture;
using FCulturePtr = TSharedPtr<const FCulture>;
using FCultureRef = TSharedRef<const FCulture>;
