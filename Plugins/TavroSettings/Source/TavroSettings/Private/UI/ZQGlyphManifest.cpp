// The process-wide glyph manifest. Its reading arrives with the menu presentation; until then the
// manifest stays empty.
#include "UI/ZQGlyphManifest.h"

void FZQGlyphManifest::LoadFromPlugin(const FString&, bool)
{
}
