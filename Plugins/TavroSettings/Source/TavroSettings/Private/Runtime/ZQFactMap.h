// Facts by name, names compared ignoring case: the runtime's facts, a player's facts and the record
// of forced values.
#pragma once

#include "CoreMinimal.h"
#include "ZQValue.h"

using FZQFactMap = TMap<FString, zq::Value>;
