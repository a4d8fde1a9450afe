// The containment of the files that themes name, and the one report of each refused path.
#include "UI/ZQFileChecks.h"

#include "TavroSettingsLog.h"
#include "ZQRecipeSources.h"

bool ZQFileChecks::IsReadable(const FZQReadRoots& Roots, const FString& Path, const FZQReadRoots* FurtherRoots)
{
	if (Roots.Contains(Path) || (FurtherRoots && FurtherRoots->Contains(Path)))
	{
		return true;
	}
	static TSet<FString> Reported;
	if (!Reported.Contains(Path))
	{
		Reported.Add(Path);
		UE_LOG(LogTavroSettings, Warning, TEXT("The file '%s' lies outside the plugin and project folders; it is not read."), *Path);
	}
	return false;
}
