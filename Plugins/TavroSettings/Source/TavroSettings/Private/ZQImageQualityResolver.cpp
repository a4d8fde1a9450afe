// The image-quality resolver. Its technology tables arrive with the image technology drivers;
// until then it knows no technology, so nothing needs a restart.
#include "ZQImageQualityResolver.h"

void FZQImageQualityResolver::Refresh()
{
}

bool FZQImageQualityResolver::RequiresRestartFor(const FString&) const
{
	return false;
}
