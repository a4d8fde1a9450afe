// The runtime's import and export: the export text, the menu's export to the export file and the
// clipboard, its import from the clipboard or that file, and the import of a text through the
// ordinary setter.
#include "Runtime/ZQRuntime.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "ImportExport/ZQImportExport.h"
#include "Input/ZQInputService.h"
#include "Misc/EngineVersion.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TavroSettingsLog.h"
#include "ZQModel.h"
#include "ZQSettingsExport.h"
#include "ZQText.h"

// Turns the shared store and the saved bindings into one text and takes such a text back in. An
// export sends the same text to the file and to the clipboard; a menu import tries the clipboard
// first and falls back to the file. The menu's import ends in ImportDocument, where the parser
// accepts or refuses the text as a whole before any value is set. An accepted text then goes
// setting by setting through SetScopeValue, bindings follow, and one save and one broadcast close
// the import.
FString FZQRuntime::MakeExportDocument()
{
	if (!SharedValues.Store)
	{
		return FString();
	}
	const zq::BindingOverrides Bindings = Input ? Input->GetSavedBindings(nullptr) : zq::BindingOverrides();
	return ZQText::ToFString(zq::WriteSettingsExport(*SharedValues.Store, &Bindings, GetModel().schemaVersion, MakeEngineStamp()));
}

void FZQRuntime::ExportToFile(ULocalPlayer* Player)
{
	const FString Text = MakeExportDocument();
	const FString Path = ZQRuntimePrivate::GetExportPath();
	const bool bWritten = ZQRuntimePrivate::WriteUtf8File(Path, Text);
	// The copy does not depend on the file write, so after a failed write the text can still be
	// pasted elsewhere.
	FPlatformApplicationMisc::ClipboardCopy(*Text);
	PostMenuRequest(TEXT("message"), Player, bWritten ? FPaths::ConvertRelativePathToFull(Path) : FString(),
		bWritten ? GetText(TEXT("exported"), TEXT("Settings exported.")) : GetText(TEXT("export_failed"), TEXT("The settings could not be exported.")));
}

void FZQRuntime::ImportExportFile(ULocalPlayer* Player)
{
	FString Text;
	FPlatformApplicationMisc::ClipboardPaste(Text);
	// Clipboard text that is too long or lacks the format mark counts as empty, so ordinary copied
	// text leads on to the file. Len counts characters here, while the file check below counts
	// bytes.
	if (Text.Len() > ZQRuntimePrivate::MaxExportBytes || !Text.Contains(TEXT("tavro-settings/1"), ESearchCase::IgnoreCase))
	{
		Text.Reset();
	}
	if (Text.IsEmpty())
	{
		const FString Path = ZQRuntimePrivate::GetExportPath();
		const int64 Size = IFileManager::Get().FileSize(*Path);
		// A missing file reports a negative size, so Size > 0 skips both a missing and an empty
		// file.
		if (Size > 0 && Size <= ZQRuntimePrivate::MaxExportBytes && !FFileHelper::LoadFileToString(Text, *Path))
		{
			Text.Reset();
		}
	}
	FText Message;
	if (Text.IsEmpty())
	{
		Message = GetText(TEXT("nothing_to_import"), TEXT("No exported settings were found."));
	}
	else
	{
		Message = ImportDocument(Text, true).bSuccess ? GetText(TEXT("imported"), TEXT("Settings imported.")) : GetText(TEXT("import_failed"), TEXT("These settings could not be imported."));
	}
	PostMenuRequest(TEXT("message"), Player, FString(), Message);
}

FTavroSettingsImportResult FZQRuntime::ImportDocument(const FString& Text, bool bFromMenu)
{
	FTavroSettingsImportResult Result;
	std::map<std::string, zq::Value> Values;
	std::map<std::string, std::vector<std::string>> Bindings;
	zq::ImportResult Report;
	Result.bSuccess = zq::ImportSettings(ZQText::ToStdString(Text), GetModel(), Values, Bindings, Report);
	Result.Rejected = Report.Refused;
	Result.Unknown = Report.Unknown;
	for (const zq::Diagnostic& Diagnostic : Report.Diagnostics)
	{
		Result.Messages.Add(ZQText::ToFString(Diagnostic.ToText()));
	}
	if (!Result.bSuccess)
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("Import refused: %s"), *FString::Join(Result.Messages, TEXT(" | ")));
		return Result;
	}

	// Presets first, so that a value set on its own wins over the preset that also sets it.
	for (const bool bPresets : {true, false})
	{
		for (const auto& [Id, Value] : Values)
		{
			const zq::Setting* Setting = GetModel().FindSetting(Id);
			// Each pass walks the whole map and takes only its own kind; an id the model lacks is
			// passed over both times and not counted.
			if (!Setting || zq::IsPresetSetting(*Setting) != bPresets)
			{
				continue;
			}
			// From the menu, display changes go through the keep-display confirmation.
			const bool bApplyNow = !(bFromMenu && !bPresets && Setting->applyMode == zq::ApplyMode::Confirm);
			// A refusal here adds to the parser's count and does not undo success: 2 refused by
			// the parser and 1 here give Rejected 3 with bSuccess still true.
			if (SetScopeValue(SharedValues, *Setting, Value, bApplyNow) == zq::ChangeRefused)
			{
				++Result.Rejected;
				Result.Messages.Add(FString::Printf(TEXT("%s: value %s refused here."), *ZQText::ToFString(Id), *ZQText::ToFString(Value.ToText())));
			}
			else
			{
				++Result.Applied;
			}
		}
	}
	// A text without bindings leaves the saved ones as they are.
	if (!Bindings.empty() && Input)
	{
		zq::BindingOverrides Overrides;
		for (auto& [ActionId, Keys] : Bindings)
		{
			Overrides.emplace(ActionId, MoveTemp(Keys));
		}
		Input->RestoreSavedBindings(Overrides, nullptr);
	}
	ScheduleSave(1.0f);
	OnValuesChanged().Broadcast();
	UE_LOG(LogTavroSettings, Log, TEXT("Import: %d applied, %d refused, %d unknown."), Result.Applied, Result.Rejected, Result.Unknown);
	return Result;
}
