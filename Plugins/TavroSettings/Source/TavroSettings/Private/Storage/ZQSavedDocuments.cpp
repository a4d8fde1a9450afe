// The runtime's saved documents: the storage back-end, one scope's document read and written, and
// the debounced save's state.
#include "Storage/ZQSavedDocuments.h"

#include "Misc/DateTime.h"
#include "Runtime/ZQRuntimeOptions.h"
#include "Storage/ZQStorage.h"
#include "TavroSettingsLog.h"
#include "Values/ZQValueScope.h"
#include "ZQSettingsDocument.h"
#include "ZQText.h"

namespace
{
	// A failed save waits 2, 4, 8, 16, 32 seconds, then 64 for every further failure.
	constexpr int32 MaxSaveRetryExponent = 6;

	// Null and an object without members both count as empty. Another kind counts as content, even
	// an empty array.
	bool IsEmptyExtra(const zq::JsonValue& Extra)
	{
		return Extra.kind == zq::JsonKind::Null || (Extra.kind == zq::JsonKind::Object && Extra.Members().empty());
	}
}

FZQSavedDocuments::FZQSavedDocuments() = default;

FZQSavedDocuments::~FZQSavedDocuments()
{
	// The ticker's lambda captures this, so it must not outlive the object.
	FTSTicker::RemoveTicker(SaveTicker);
}

FZQStorageBackend& FZQSavedDocuments::EnsureBackend(const FZQRuntimeOptions& Options)
{
	if (Backend)
	{
		return *Backend;
	}
	// A given folder is tested first, so a commandlet with a folder still keeps files.
	if (Options.StorageFolder.Len() > 0)
	{
		Backend = MakeUnique<FZQFileStorage>(Options.StorageFolder);
	}
	else if (Options.bCommandlet)
	{
		Backend = MakeUnique<FZQNoStorage>();
	}
	else
	{
		Backend = FZQStorageBackend::Create();
	}
	UE_LOG(LogTavroSettings, Log, TEXT("Storage: %s"), *Backend->Describe());
	return *Backend;
}

EZQDocumentLoad FZQSavedDocuments::Read(const zq::Model& Model, zq::SettingScope Scope, int32 UserIndex, zq::SettingsDocument& OutDocument, FString& OutReason)
{
	FString Text;
	// Backend is used unchecked, so EnsureBackend must have run before. OutReason is set only
	// where the result is Unreadable.
	switch (Backend->Read(Scope, UserIndex, Text))
	{
	case EZQStorageRead::Absent:
		return EZQDocumentLoad::Absent;
	case EZQStorageRead::TooLarge:
		OutReason = FString::Printf(TEXT("the document is larger than %lld bytes"), FZQStorageBackend::MaxDocumentBytes);
		return EZQDocumentLoad::Unreadable;
	case EZQStorageRead::LoadFailed:
		OutReason = TEXT("the document could not be loaded");
		return EZQDocumentLoad::Unreadable;
	case EZQStorageRead::Found:
		break;
	}
	if (Text.IsEmpty())
	{
		return EZQDocumentLoad::Absent;
	}
	zq::Diagnostics Diagnostics;
	if (!zq::ReadSettingsDocument(ZQText::ToStdString(Text), OutDocument, Diagnostics))
	{
		// Messages are single lines.
		OutReason = ZQText::ToFString(Diagnostics.ToText()).TrimEnd().Replace(TEXT("\n"), TEXT(" "));
		return EZQDocumentLoad::Unreadable;
	}
	zq::Diagnostics Findings;
	// Migration changes OutDocument in place. Its findings are only logged: whatever their
	// severity, the result stays Parsed.
	zq::MigrateDocument(Model, OutDocument, Findings);
	for (const zq::Diagnostic& Finding : Findings)
	{
		if (Finding.severity == zq::Severity::Info)
		{
			UE_LOG(LogTavroSettings, Log, TEXT("%s"), *ZQText::ToFString(Finding.ToText()));
		}
		else
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("%s"), *ZQText::ToFString(Finding.ToText()));
		}
	}
	return EZQDocumentLoad::Parsed;
}

bool FZQSavedDocuments::Write(zq::SettingsDocument& Document, zq::SettingScope Scope, int32 UserIndex, FZQScopeDocument& State)
{
	// Once a document is present, an emptied one is still written, since skipping it would leave
	// the old values in storage.
	if (Document.Values.empty() && Document.Bindings.empty() && IsEmptyExtra(Document.Extra) && !State.bPresent)
	{
		return true;
	}
	// The comparison text is made without a save time, because a fresh time would make every text
	// differ from LastText.
	Document.SavedAt.clear();
	std::string Text = zq::WriteSettingsDocument(Document);
	if (Text == State.LastText)
	{
		return true;
	}
	Document.SavedAt = ZQText::ToStdString(FDateTime::UtcNow().ToIso8601());
	if (!Backend->Write(Scope, UserIndex, ZQText::ToFString(zq::WriteSettingsDocument(Document))))
	{
		return false;
	}
	// State changes only after a successful write. After a failure LastText still holds the
	// earlier text, so a retry is not mistaken for an unchanged document.
	State.LastText = MoveTemp(Text);
	State.bPresent = true;
	return true;
}

void FZQSavedDocuments::ArmSave(float DelaySeconds)
{
	// Armed for 2 seconds and armed again for 2 after 1.5 have passed, the save runs 3.5 seconds
	// after the first call.
	SaveSecondsLeft = DelaySeconds;
	if (!SaveTicker.IsValid())
	{
		SaveTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.Save"), 0.0f, [this](float DeltaSeconds) { return TickSave(DeltaSeconds); });
	}
}

void FZQSavedDocuments::DisarmSave()
{
	FTSTicker::RemoveTicker(SaveTicker);
	// IsSaveArmed and ArmSave test the handle. Left set, it would make the next ArmSave move the
	// time of a ticker that no longer runs.
	SaveTicker.Reset();
}

bool FZQSavedDocuments::TickSave(float DeltaSeconds)
{
	SaveSecondsLeft -= DeltaSeconds;
	if (SaveSecondsLeft > 0.0)
	{
		return true;
	}
	// This ticker ends here; a save that arms a retry starts a ticker of its own.
	SaveTicker.Reset();
	if (SaveAction)
	{
		SaveAction();
	}
	return false;
}

TOptional<float> FZQSavedDocuments::NoteSaveResult(bool bFailed)
{
	if (!bFailed)
	{
		RetryCount = 0;
		return TOptional<float>();
	}
	// The count rises before the shift: the first failure gives 1 << 1 = 2 seconds, the sixth 1 <<
	// 6 = 64, and the cap holds it there.
	RetryCount = FMath::Min(RetryCount + 1, MaxSaveRetryExponent);
	return float(1 << RetryCount);
}
