// The library's import and export: settings as JSON text or files, and the recipes' texts for
// translators as rows and as a string-table CSV file.
#include "Engine/Engine.h"
#include "HAL/FileManager.h"
#include "ImportExport/ZQImportExport.h"
#include "Input/ZQInputService.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Project/ZQProjectTexts.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// The engine subsystem's runtime as it is, never started here.
	FZQRuntime* FindUnstartedRuntime()
	{
		// GetSettingsTexts must work in a run where the settings never start, so it takes the
		// runtime as found. Null here also keeps the CSV export from logging a write warning.
		const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
		return Subsystem ? Subsystem->GetRuntime().Get() : nullptr;
	}

	// A refused import is a result with default values and one message, so callers read failures
	// the same way as messages from a real import.
	FTavroSettingsImportResult RefusedImport(const FString& Message)
	{
		FTavroSettingsImportResult Result;
		Result.Messages.Add(Message);
		return Result;
	}
}

FString UTavroSettingsLibrary::ExportSettingsToJson()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	// An empty string means there was no runtime to export from.
	return Runtime ? Runtime->MakeExportDocument() : FString();
}

FString UTavroSettingsLibrary::ExportSettingsToFile(FString FilePath)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		return FString();
	}
	// An empty path means the default export path. ImportSettingsFromFile makes the same choice,
	// so exporting and importing with empty paths meet at the same file.
	const FString Path = FilePath.IsEmpty() ? ZQRuntimePrivate::GetExportPath() : FilePath;
	if (!ZQRuntimePrivate::WriteUtf8File(Path, Runtime->MakeExportDocument()))
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("ExportSettingsToFile: cannot write %s."), *Path);
		return FString();
	}
	// Relative paths are resolved, so the caller can show where the file went. The returned string
	// doubles as the success flag: it is empty on failure.
	return FPaths::ConvertRelativePathToFull(Path);
}

FTavroSettingsImportResult UTavroSettingsLibrary::ImportSettingsFromJson(FString Json)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	// Text passed directly is not measured against MaxExportBytes; only the file import applies
	// that limit before loading.
	return Runtime ? Runtime->ImportDocument(Json, false) : RefusedImport(TEXT("Tavro Settings is not running."));
}

FTavroSettingsImportResult UTavroSettingsLibrary::ImportSettingsFromFile(FString FilePath)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		return RefusedImport(TEXT("Tavro Settings is not running."));
	}
	const FString Path = FilePath.IsEmpty() ? ZQRuntimePrivate::GetExportPath() : FilePath;
	// FileSize gives -1 for a file that doesn't exist, so a missing file and an empty one (size 0)
	// are told apart without opening either.
	const int64 Size = IFileManager::Get().FileSize(*Path);
	if (Size < 0)
	{
		return RefusedImport(FString::Printf(TEXT("%s: file not found."), *Path));
	}
	// Checked before reading, so that a huge file is never loaded.
	if (Size > ZQRuntimePrivate::MaxExportBytes)
	{
		return RefusedImport(FString::Printf(TEXT("%s: file too large to be exported settings."), *Path));
	}
	FString Text;
	// Can still fail after the size check, for example when the file is locked or was removed in
	// between.
	if (!FFileHelper::LoadFileToString(Text, *Path))
	{
		return RefusedImport(FString::Printf(TEXT("%s: cannot read the file."), *Path));
	}
	return Runtime->ImportDocument(Text, false);
}

TArray<FTavroSettingsText> UTavroSettingsLibrary::GetSettingsTexts()
{
	TArray<FTavroSettingsText> Rows;
	FZQRuntime* Runtime = FindUnstartedRuntime();
	if (!Runtime)
	{
		return Rows;
	}
	// Must come before the texts are collected, or those of the deferred recipe assets would be
	// missing. It is skipped once the runtime has started, and also while the engine is still
	// initializing.
	if (!Runtime->IsStarted() && (GIsRunning || (GEngine && GEngine->bIsInitialized)))
	{
		Runtime->CompileDeferredRecipeAssets();
	}
	// Model texts go in first and binding categories after them. Since the first of two equal keys
	// wins below, a model text takes precedence over a category with the same namespace and key.
	std::vector<zq::Text> Candidates = Runtime->GetModel().CollectTexts();
	for (zq::Text& Category : Runtime->GetInputService().GetBindingCategories())
	{
		Candidates.push_back(MoveTemp(Category));
	}
	TSet<FString> Seen;
	for (const zq::Text& Candidate : Candidates)
	{
		// Without a key or an English source there is nothing for a translator to work with.
		if (Candidate.key.empty() || Candidate.source.empty())
		{
			continue;
		}
		FTavroSettingsText Row;
		Row.Namespace = Candidate.ns.empty() ? FString(TEXT("TavroSettings")) : ZQText::ToFString(Candidate.ns);
		Row.Key = ZQText::ToFString(Candidate.key);
		Row.English = ZQText::ToFString(Candidate.source);
		// The set's keys compare ignoring case: the first of two spellings wins.
		bool bSeen = false;
		// Recorded before the project-text test, so a key skipped there also blocks later repeats.
		// For example, after "Menu:Play" a candidate "menu:play" is dropped.
		Seen.Add(Row.Namespace + TEXT(":") + Row.Key, &bSeen);
		// Texts the project settings give are localized with the project settings themselves.
		FText ProjectText;
		if (!bSeen && !(Row.Namespace.Equals(TEXT("TavroSettings.Project"), ESearchCase::IgnoreCase) && ZQText::FindProjectText(Row.Key, ProjectText)))
		{
			Rows.Add(MoveTemp(Row));
		}
	}
	return Rows;
}

int32 UTavroSettingsLibrary::ExportSettingsTextsToCsv(FString FilePath, FString Namespace)
{
	const FString Wanted = Namespace.IsEmpty() ? FString(TEXT("TavroSettings")) : Namespace;
	// Ignores case, in line with the duplicate check in GetSettingsTexts, so asking for
	// "tavrosettings" finds the default namespace.
	TArray<FTavroSettingsText> Rows = GetSettingsTexts().FilterByPredicate([&Wanted](const FTavroSettingsText& Row) { return Row.Namespace.Equals(Wanted, ESearchCase::IgnoreCase); });
	// A case-sensitive order gives the same file for the same texts, which keeps differences
	// between exports small. Capitals sort first: "Zoom" comes before "audio".
	Rows.Sort([](const FTavroSettingsText& A, const FTavroSettingsText& B) { return A.Key.Compare(B.Key, ESearchCase::CaseSensitive) < 0; });
	// These are the column names Unreal's string-table CSV import expects.
	FString Text = TEXT("Key,SourceString\n");
	for (const FTavroSettingsText& Row : Rows)
	{
		Text += ZQRuntimePrivate::QuoteCsvField(Row.Key) + TEXT(",") + ZQRuntimePrivate::QuoteCsvField(Row.English) + TEXT("\n");
	}
	if (!FilePath.IsEmpty() && ZQRuntimePrivate::WriteUtf8File(FilePath, Text))
	{
		// 0 is a success: a file with only the header was written. Failure is -1, which an empty
		// FilePath also gives.
		return Rows.Num();
	}
	if (FindUnstartedRuntime())
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("ExportSettingsTextsToCsv: cannot write '%s'."), *FilePath);
	}
	return -1;
}
