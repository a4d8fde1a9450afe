// A helper of the good module.
#pragma once

#include "CoreMinimal.h"
