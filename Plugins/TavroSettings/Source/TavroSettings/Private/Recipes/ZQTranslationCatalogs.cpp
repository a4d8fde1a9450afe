// The cultures of a catalog folder and the font families of the font folders.
#include "Recipes/ZQTranslationCatalogs.h"

#include "HAL/FileManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeCache.h"
#include "ZQCulture.h"
#include "ZQDiagnostics.h"
#include "ZQFonts.h"
#include "ZQPoCatalog.h"
#include "ZQText.h"

namespace
{
	struct FFontRegistryState
	{
		zq::FontRegistry Families;
		bool bScanned = false;
	};

	FFontRegistryState& GetFontRegistryState()
	{
		static FFontRegistryState State;
		return State;
	}

	void AddFontFiles(const FString& Folder, bool bFromPlugin, std::vector<zq::ScannedFontFile>& Files, TSet<FString>& PluginPaths)
	{
		TArray<FString> Names;
		ZQFonts::ScanFolder(Folder, Names);
		for (const FString& Name : Names)
		{
			const FString Path = FPaths::Combine(Folder, Name);
			TArray<uint8> Bytes;
			zq::ScannedFontFile File;
			if (!FFileHelper::LoadFileToArray(Bytes, *Path, FILEREAD_Silent) || !zq::ReadFontFamilyName(Bytes.GetData(), size_t(Bytes.Num()), File.info))
			{
				continue;
			}
			File.path = ZQText::ToStdString(Path);
			Files.push_back(MoveTemp(File));
			if (bFromPlugin)
			{
				PluginPaths.Add(Path);
			}
		}
	}
}

void ZQLoc::CollectPoCultures(const FString& Folder, TArray<FString>& Cultures)
{
	for (const FString& Name : ZQFiles::ListFiles(Folder, TEXT("po")))
	{
		FString Culture = FPaths::GetBaseFilename(Name);
		FString Text;
		if (ZQFiles::ReadText(FPaths::Combine(Folder, Name), Text))
		{
			std::string Header = ZQText::ToStdString(Text);
			// Only the header is wanted: cut before the first entry.
			const size_t FirstEntry = Header.size() > 7 ? Header.find("\nmsgctxt") : std::string::npos;
			if (FirstEntry != std::string::npos)
			{
				Header.resize(FirstEntry + 1);
			}
			zq::PoCatalog Catalog;
			zq::Diagnostics Dropped;
			zq::PoCatalog::Parse(Header, ZQText::ToStdString(Name), Catalog, Dropped);
			if (!Catalog.Language.empty())
			{
				Culture = ZQText::ToFString(Catalog.Language);
			}
		}
		Culture.ReplaceInline(TEXT("_"), TEXT("-"));
		if (!Culture.IsEmpty() && !Cultures.ContainsByPredicate([&Culture](const FString& Known) { return Known.Equals(Culture, ESearchCase::IgnoreCase); }))
		{
			Cultures.Add(Culture);
		}
	}
}

void ZQFonts::ScanFolder(const FString& Folder, TArray<FString>& FileNames)
{
	FileNames.Append(ZQFiles::ListFiles(Folder, TEXT("ttf")));
	FileNames.Append(ZQFiles::ListFiles(Folder, TEXT("otf")));
	FileNames.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
}

void ZQFontRegistry::Clear()
{
	FFontRegistryState& State = GetFontRegistryState();
	zq::FontRegistry().swap(State.Families);
	State.bScanned = false;
}

const zq::FontRegistry& ScanPluginFonts()
{
	FFontRegistryState& State = GetFontRegistryState();
	if (!State.bScanned)
	{
		State.bScanned = true;
		std::vector<zq::ScannedFontFile> Files;
		TSet<FString> PluginPaths;
		if (const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings")))
		{
			AddFontFiles(FPaths::Combine(Plugin->GetBaseDir(), TEXT("Source/ThirdParty/Fonts")), true, Files, PluginPaths);
		}
		AddFontFiles(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings/fonts")), false, Files, PluginPaths);
		State.Families = zq::BuildFontRegistry(Files);
		for (zq::FontFamily& Family : State.Families)
		{
			Family.fromPlugin = !Family.faces.empty() && PluginPaths.Contains(ZQText::ToFString(Family.faces.front().path));
		}
	}
	return State.Families;
}
