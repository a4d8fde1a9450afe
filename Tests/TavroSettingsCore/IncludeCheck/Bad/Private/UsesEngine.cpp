#include <vector>
#include "CoreMinimal.h"
