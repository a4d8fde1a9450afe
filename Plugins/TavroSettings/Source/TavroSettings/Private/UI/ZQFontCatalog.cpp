// The font folder catalog: the scan of both font folders, its change signature and the cached families.
#include "UI/ZQFontCatalog.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Recipes/ZQTranslationCatalogs.h"
#include "UI/ZQFontCache.h"
#include "ZQFonts.h"
#include "ZQText.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
	// One file found by a folder scan. bFromPlugin travels with it because the folder it came from
	// can no longer be told from the face's "fonts/" path later.
	struct FScannedFont
	{
		FString Path;
		FString Name;
		bool bFromPlugin = false;
	};

	// The families of the last build and the signature they were built from. bValid is needed
	// beside the signature: when no font file exists the signature is empty, just as after Clear.
	struct FFontCatalogState
	{
		zq::FontRegistry Catalog;
		FString Signature;
		bool bValid = false;
	};

	FFontCatalogState& GetCatalogState()
	{
		static FFontCatalogState State;
		return State;
	}

	// Lists the folder's font files and appends each one's path, modification time and size to the signature.
	void ScanFontFolder(const FString& Folder, bool bFromPlugin, TArray<FScannedFont>& OutFiles, FString& OutSignature)
	{
		if (Folder.IsEmpty())
		{
			return;
		}
		IFileManager& Files = IFileManager::Get();
		TArray<FString> Names;
		ZQFonts::ScanFolder(Folder, Names);
		for (const FString& Name : Names)
		{
			const FString Path = FPaths::Combine(Folder, Name);
			OutFiles.Add({Path, Name, bFromPlugin});
			OutSignature += FString::Printf(TEXT("%s|%lld|%lld;"), *Path, static_cast<long long>(Files.GetTimeStamp(*Path).GetTicks()),
				static_cast<long long>(Files.FileSize(*Path)));
		}
	}

	// Lower-case ASCII, so that file names that differ only in case name one font.
	std::string FoldFontKeyCase(std::string Text)
	{
		for (char& Char : Text)
		{
			if (Char >= 'A' && Char <= 'Z')
			{
				Char = static_cast<char>(Char - 'A' + 'a');
			}
		}
		return Text;
	}

	// Reads each file's family name, keeps one file per name and groups the survivors into
	// families. The order of Files matters, since a later file wins.
	zq::FontRegistry BuildCatalog(const TArray<FScannedFont>& Files)
	{
		struct FEntry
		{
			zq::ScannedFontFile Face;
			bool bFromPlugin = false;
		};
		// By key ignoring case; a later file of the same name replaces the earlier one.
		std::map<std::string, FEntry> Entries;
		for (const FScannedFont& File : Files)
		{
			TArray<uint8> Bytes;
			zq::FontFileInfo Info;
			// Skipping before the map is written means that an unreadable project file leaves the
			// plugin's file of that name in place. The signature still covers the skipped file, so
			// it is tried again only after a rebuild.
			if (!FFileHelper::LoadFileToArray(Bytes, *File.Path, FILEREAD_Silent) || !zq::ReadFontFamilyName(Bytes.GetData(), static_cast<size_t>(Bytes.Num()), Info))
			{
				continue;
			}
			if (Info.family.empty())
			{
				Info.family = ZQText::ToStdString(FPaths::GetBaseFilename(File.Name));
			}
			FEntry Entry;
			Entry.Face.path = "fonts/" + ZQText::ToStdString(File.Name);
			Entry.Face.info = MoveTemp(Info);
			Entry.bFromPlugin = File.bFromPlugin;
			// Only the key is folded; the path keeps its spelling. "Inter-Bold.ttf" and then
			// "inter-bold.TTF" share the key "fonts/inter-bold.ttf", and the second one's path
			// remains.
			Entries[FoldFontKeyCase(Entry.Face.path)] = MoveTemp(Entry);
		}
		std::vector<zq::ScannedFontFile> Faces;
		std::set<std::string> PluginKeys;
		for (auto& [FoldedKey, Entry] : Entries)
		{
			if (Entry.bFromPlugin)
			{
				// Holds the path as spelled, not the folded key, because the families' faces are
				// looked up by path below. It has to be copied before the face is moved out.
				PluginKeys.insert(Entry.Face.path);
			}
			Faces.push_back(MoveTemp(Entry.Face));
		}
		// The map runs in folded order, so "a.ttf" comes before "Z.ttf"; sorting by the spelled
		// path puts "Z.ttf" first.
		std::sort(Faces.begin(), Faces.end(), [](const zq::ScannedFontFile& A, const zq::ScannedFontFile& B) { return A.path < B.path; });
		zq::FontRegistry Catalog = zq::BuildFontRegistry(Faces);
		for (zq::FontFamily& Family : Catalog)
		{
			// A single project face makes the whole family count as not the plugin's. The empty
			// check is needed because all_of is true for no faces.
			Family.fromPlugin = !Family.faces.empty() &&
				std::all_of(Family.faces.begin(), Family.faces.end(), [&PluginKeys](const zq::FontFace& Face) { return PluginKeys.count(Face.path) > 0; });
		}
		return Catalog;
	}
}

void ZQFontRegistry::Clear()
{
	FFontCatalogState& State = GetCatalogState();
	zq::FontRegistry().swap(State.Catalog);
	State.Signature.Empty();
	State.bValid = false;
}

zq::FontRegistry ScanPluginFonts()
{
	TArray<FScannedFont> Files;
	FString Signature;
	// The plugin folder goes first so that project files, scanned second, replace its files in
	// BuildCatalog.
	ScanFontFolder(ZQFonts::GetPluginFontDir(), true, Files, Signature);
	ScanFontFolder(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings/fonts")), false, Files, Signature);

	FFontCatalogState& State = GetCatalogState();
	if (!State.bValid || !State.Signature.Equals(Signature, ESearchCase::IgnoreCase))
	{
		State.Catalog = BuildCatalog(Files);
		State.Signature = MoveTemp(Signature);
		State.bValid = true;
	}
	return State.Catalog;
}
