// Where the menu's export goes, the CSV quoting of texts for translators, and writing a text file.
#include "ImportExport/ZQImportExport.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

FString ZQRuntimePrivate::GetExportPath()
{
	return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("TavroSettings/Export.json"));
}

FString ZQRuntimePrivate::QuoteCsvField(const FString& Field)
{
	FString Escaped = Field.ReplaceCharWithEscapedChar();
	Escaped.ReplaceInline(TEXT("\""), TEXT("\"\""), ESearchCase::CaseSensitive);
	return TEXT("\"") + Escaped + TEXT("\"");
}

bool ZQRuntimePrivate::WriteUtf8File(const FString& Path, const FString& Text)
{
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
	return FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}
