// A public header of the good module.
#pragma once

#include "CoreMinimal.h"
