// The plugin's font folder and the plugin font files that font references name.
#include "UI/ZQFontCache.h"

#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "ZQFonts.h"
#include "ZQText.h"

FString ZQFonts::GetPluginFontDir()
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
	return Plugin ? FPaths::Combine(Plugin->GetBaseDir(), TEXT("Source/ThirdParty/Fonts")) : FString();
}

FString ZQFonts::FindPluginFontFile(const FString& Reference)
{
	const FString Folder = GetPluginFontDir();
	if (Folder.IsEmpty())
	{
		return FString();
	}
	for (const std::string& Name : zq::FontPathCandidates(ZQText::ToStdString(Reference)))
	{
		const FString Path = FPaths::Combine(Folder, ZQText::ToFString(Name));
		if (FPaths::FileExists(Path))
		{
			return Path;
		}
	}
	return FString();
}
