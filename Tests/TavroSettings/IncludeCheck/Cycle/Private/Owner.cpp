// The owner's source includes its part.
#include "Owner.h"

#include "Parts/Part.h"
