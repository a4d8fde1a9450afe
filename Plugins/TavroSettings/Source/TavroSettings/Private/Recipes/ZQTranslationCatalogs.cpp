// The cultures of a catalog folder and the font files of a folder.
#include "Recipes/ZQTranslationCatalogs.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeCache.h"
#include "ZQCulture.h"
#include "ZQDiagnostics.h"
#include "ZQPoCatalog.h"
#include "ZQText.h"

// Lists what a folder offers: the cultures of its translation catalogs, read from the .po headers
// with the file name as fallback, and its font files. Both functions append to the caller's array,
// so results from several folders can be gathered in one.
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
				// Keeps the newline, so the header's last line stays whole.
				Header.resize(FirstEntry + 1);
			}
			zq::PoCatalog Catalog;
			// Parse problems are collected here and dropped; a catalog without a language falls
			// back to the file name.
			zq::Diagnostics Dropped;
			zq::PoCatalog::Parse(Header, ZQText::ToStdString(Name), Catalog, Dropped);
			if (!Catalog.Language.empty())
			{
				Culture = ZQText::ToFString(Catalog.Language);
			}
		}
		// Done before the comparison, so "pt_BR" and "pt-BR" count as one culture.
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
	// Sorts the whole array, names the caller already had included.
	FileNames.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
}
