// The part's source reaches back up to its owner.
#include "Parts/Part.h"

#include "Owner.h"
