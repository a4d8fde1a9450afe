// A core source with an engine include, which the include check must refuse.
#include <vector>
#include "CoreMinimal.h"
