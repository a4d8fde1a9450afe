// The containment of files that themes and the glyph manifest name.
#include "UI/ZQFileChecks.h"

#include "Recipes/ZQRecipeSources.h"
#include "TavroSettingsLog.h"

// Accepts a path that either set of roots contains and refuses it otherwise, logging a refused
// path only the first time.
bool ZQFileChecks::IsReadable(const FZQReadRoots& Roots, const FString& Path, const FZQReadRoots* FurtherRoots)
{
	if (Roots.Contains(Path) || (FurtherRoots && FurtherRoots->Contains(Path)))
	{
		return true;
	}
	// FString keys compare without case, so a path asked for again in other capitals is not logged
	// twice.
	static TSet<FString> Reported;
	bool bAlreadyReported = false;
	Reported.Add(Path, &bAlreadyReported);
	if (!bAlreadyReported)
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("The file '%s' lies outside the plugin and project folders; it is not read."), *Path);
	}
	return false;
}
