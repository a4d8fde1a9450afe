// The runtime's saved documents: choosing the storage back-end, loading the shared and the players'
// documents into their stores, and the debounced save with its retries.
#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Misc/DateTime.h"
#include "Misc/EngineVersion.h"
#include "Runtime/ZQRuntime.h"
#include "Storage/ZQStorage.h"
#include "TavroSettingsLog.h"
#include "ZQModel.h"
#include "ZQSettingsDocument.h"
#include "ZQText.h"

namespace
{
	// A failed save waits 2, 4, 8, 16, 32 seconds, then 64 for every further failure.
	constexpr int32 MaxSaveRetryExponent = 6;

	enum class EZQDocumentLoad : uint8
	{
		Absent,
		Parsed,
		Unreadable,
	};

	// A commandlet runtime without a folder of its own neither saves nor schedules saves.
	bool SavesNothing(const FZQRuntime& Runtime)
	{
		return Runtime.Options.bCommandlet && !Runtime.HasStorageFolder();
	}

	bool IsEmptyExtra(const zq::JsonValue& Extra)
	{
		return Extra.kind == zq::JsonKind::Null || (Extra.kind == zq::JsonKind::Object && Extra.Members().empty());
	}

	// Fetches and parses one document and brings it in line with the model, writing each of the
	// migration's findings as a message. An empty text counts as no document.
	EZQDocumentLoad LoadStoredDocument(FZQStorageBackend& Storage, const zq::Model& Model, zq::SettingScope Scope, int32 UserIndex, zq::SettingsDocument& OutDocument, FString& OutReason)
	{
		FString Text;
		switch (Storage.Read(Scope, UserIndex, Text))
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

	// Writes the document unless there is nothing to keep or its text, without the save time,
	// is the one written last; false only when the write failed.
	bool WriteScopeDocument(FZQStorageBackend& Storage, zq::SettingsDocument& Document, zq::SettingScope Scope, int32 UserIndex, bool& bPresent, std::string& LastText)
	{
		if (Document.Values.empty() && Document.Bindings.empty() && IsEmptyExtra(Document.Extra) && !bPresent)
		{
			return true;
		}
		Document.SavedAt.clear();
		std::string Text = zq::WriteSettingsDocument(Document);
		if (Text == LastText)
		{
			return true;
		}
		Document.SavedAt = ZQText::ToStdString(FDateTime::UtcNow().ToIso8601());
		if (!Storage.Write(Scope, UserIndex, ZQText::ToFString(zq::WriteSettingsDocument(Document))))
		{
			return false;
		}
		LastText = MoveTemp(Text);
		bPresent = true;
		return true;
	}

	// The document's values that the store can take, converted to their settings.
	void CollectLoadableValue(const zq::Store& Store, const zq::Setting& Setting, const zq::Value& Value, std::map<std::string, zq::Value>& Values)
	{
		zq::Value Coerced = zq::StoreOps::CoerceValue(Store, Setting, Value);
		if (Coerced.kind != zq::ValueKind::None)
		{
			Values[Setting.id] = MoveTemp(Coerced);
		}
	}

	zq::BindingOverrides ToBindingOverrides(const std::map<std::string, std::vector<std::string>>& Bindings)
	{
		zq::BindingOverrides Overrides;
		static_cast<std::map<std::string, std::vector<std::string>>&>(Overrides) = Bindings;
		return Overrides;
	}
}

void FZQRuntime::EnsureStorage()
{
	if (Storage)
	{
		return;
	}
	if (HasStorageFolder())
	{
		Storage = MakeUnique<FZQFileStorage>(Options.StorageFolder);
	}
	else if (Options.bCommandlet)
	{
		Storage = MakeUnique<FZQNoStorage>();
	}
	else
	{
		Storage = FZQStorageBackend::Create();
	}
	UE_LOG(LogTavroSettings, Log, TEXT("Storage: %s"), *Storage->Describe());
}

void FZQRuntime::LoadSharedDocument()
{
	EnsureStorage();
	if (!Storage)
	{
		return;
	}
	bSharedDocumentsRead = true;
	std::map<std::string, zq::Value> Values;
	for (const zq::SettingScope Scope : {zq::SettingScope::Machine, zq::SettingScope::User})
	{
		zq::SettingsDocument Document;
		if (!LoadScopeDocument(SharedValues, Scope, 0, Document, Values))
		{
			continue;
		}
		if (Scope == zq::SettingScope::User && !Document.Bindings.empty())
		{
			Input->RestoreSavedBindings(ToBindingOverrides(Document.Bindings), nullptr);
		}
	}
	SharedValues.Store->LoadValues(Values);
	if (!Values.empty())
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%d saved settings loaded (%s)."), int32(Values.size()), *Storage->Describe());
	}
}

void FZQRuntime::LoadPlayerDocument(FZQPlayerEntry& Entry)
{
	const ULocalPlayer* Player = Entry.GetPlayer();
	if (!Player || Entry.Mode == EZQPlayerMode::Shared)
	{
		return;
	}
	EnsureStorage();
	if (!Storage)
	{
		return;
	}
	Entry.DocumentNumber = ChooseDocumentNumber(Entry, Storage->UsesPlatformUserIndex());
	Entry.AsideValues.clear();
	zq::SettingsDocument Document;
	std::map<std::string, zq::Value> Values;
	if (!LoadScopeDocument(Entry, zq::SettingScope::User, Entry.DocumentNumber, Document, Values))
	{
		return;
	}
	if (Entry.Store)
	{
		Entry.Store->LoadValues(Values);
	}
	Entry.BindingOverrides = ToBindingOverrides(Document.Bindings);
	if (Entry.Mode == EZQPlayerMode::OwnDocument)
	{
		// Primed, so that an unchanged player document is not written again.
		Entry.GetDocument(zq::SettingScope::User).LastText = zq::WriteSettingsDocument(MakePlayerDocument(Entry));
	}
	if (!Values.empty())
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%d saved settings of local player %d loaded (document %d)."), int32(Values.size()), Player->GetLocalPlayerIndex(), Entry.DocumentNumber);
	}
}

bool FZQRuntime::LoadScopeDocument(FZQValueScope& Scope, zq::SettingScope DocumentScope, int32 UserIndex, zq::SettingsDocument& Document,
	std::map<std::string, zq::Value>& Values)
{
	FString Reason;
	const EZQDocumentLoad Load = LoadStoredDocument(*Storage, Compilation.model, DocumentScope, UserIndex, Document, Reason);
	if (Load == EZQDocumentLoad::Absent)
	{
		return false;
	}
	// A player of another game only reads: its document is left alone.
	FZQScopeDocument& State = Scope.GetDocument(DocumentScope);
	State.bPresent |= Scope.SavesDocument();
	if (Load == EZQDocumentLoad::Unreadable)
	{
		// Without a copy aside, the unreadable document is the only trace of what was saved.
		State.bKeepBad = Scope.SavesDocument() && !Storage->Quarantine(DocumentScope, UserIndex);
		const ULocalPlayer* Player = Scope.GetPlayer();
		if (Scope.IsShared() || !Player)
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("The saved %s settings cannot be read (%s); defaults are used%s."), FZQStorageBackend::ScopeWord(DocumentScope), *Reason,
				State.bKeepBad ? TEXT(" and the document is not overwritten") : TEXT(""));
		}
		else
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("The saved settings of local player %d cannot be read (%s); defaults are used."), Player->GetLocalPlayerIndex(), *Reason);
		}
		return false;
	}
	if (Scope.SavesDocument())
	{
		State.Extra = Document.Extra;
	}
	for (const auto& [Id, Value] : Document.Values)
	{
		// Ids the model does not know wait in the extra object, where the migration put them.
		const zq::Setting* Setting = Compilation.model.FindSetting(Id);
		if (Setting && Scope.Holds(Id))
		{
			CollectLoadableValue(*Scope.Store, *Setting, Value, Values);
		}
		else if (Setting && Setting->scope == zq::SettingScope::User)
		{
			// Written back with the player's document, and back in its store once the id is per player.
			Scope.KeepAside(Id, Value);
		}
	}
	return true;
}

zq::SettingsDocument FZQRuntime::MakePlayerDocument(const FZQPlayerEntry& Entry) const
{
	zq::SettingsDocument Document;
	Document.Scope = zq::SettingScope::User;
	Document.Schema = Compilation.model.schemaVersion;
	if (Entry.Store)
	{
		// Saved values of ids the store's filter refuses are already left out.
		Document.Values = Entry.Store->GetSavedValues(zq::SettingScope::User);
	}
	for (const auto& [Id, Value] : Entry.AsideValues)
	{
		Document.Values.emplace(Id, Value);
	}
	Document.Bindings = Entry.BindingOverrides;
	Document.Extra = Entry.GetDocument(zq::SettingScope::User).Extra;
	Document.Engine = MakeEngineStamp();
	return Document;
}

void FZQRuntime::SaveDocuments()
{
	FTSTicker::RemoveTicker(SaveTicker);
	SaveTicker.Reset();
	bDirty = false;
	if (SavesNothing(*this))
	{
		return;
	}
	EnsureStorage();
	if (!Storage)
	{
		return;
	}

	const std::string WriterStamp = MakeEngineStamp();
	bool bFailed = false;
	for (const zq::SettingScope Scope : {zq::SettingScope::Machine, zq::SettingScope::User})
	{
		FZQScopeDocument& State = SharedValues.GetDocument(Scope);
		if (State.bKeepBad || !bSharedDocumentsRead)
		{
			continue;
		}
		const zq::BindingOverrides Bindings = Scope == zq::SettingScope::User ? Input->GetSavedBindings(nullptr) : zq::BindingOverrides();
		zq::SettingsDocument Document = zq::MakeSettingsDocument(*SharedValues.Store, Scope, Scope == zq::SettingScope::User ? &Bindings : nullptr, Compilation.model.schemaVersion);
		Document.Extra = State.Extra;
		Document.Engine = WriterStamp;
		if (!WriteScopeDocument(*Storage, Document, Scope, 0, State.bPresent, State.LastText))
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("The %s settings could not be saved (%s)."), FZQStorageBackend::ScopeWord(Scope), *Storage->Describe());
			bFailed = true;
		}
	}
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		bFailed |= !SavePlayerDocument(*Entry);
	}

	if (bFailed)
	{
		SaveRetryCount = FMath::Min(SaveRetryCount + 1, MaxSaveRetryExponent);
		ScheduleSave(float(1 << SaveRetryCount));
	}
	else
	{
		SaveRetryCount = 0;
	}
}

bool FZQRuntime::SavePlayerDocument(FZQPlayerEntry& Entry)
{
	FZQScopeDocument& State = Entry.GetDocument(zq::SettingScope::User);
	if (Entry.Mode != EZQPlayerMode::OwnDocument || Entry.DocumentNumber == -1 || State.bKeepBad || SavesNothing(*this))
	{
		return true;
	}
	EnsureStorage();
	if (!Storage)
	{
		return true;
	}
	zq::SettingsDocument Document = MakePlayerDocument(Entry);
	if (!WriteScopeDocument(*Storage, Document, zq::SettingScope::User, Entry.DocumentNumber, State.bPresent, State.LastText))
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("The settings of local player document %d could not be saved (%s)."), Entry.DocumentNumber, *Storage->Describe());
		return false;
	}
	return true;
}

void FZQRuntime::ScheduleSave(float DelaySeconds)
{
	if (SavesNothing(*this))
	{
		return;
	}
	bDirty = true;
	FTSTicker::RemoveTicker(SaveTicker);
	const TWeakPtr<FZQRuntime> WeakThis = AsWeak();
	SaveTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.Save"), DelaySeconds, [WeakThis](float) {
		if (const TSharedPtr<FZQRuntime> This = WeakThis.Pin())
		{
			This->SaveTicker.Reset();
			This->SaveDocuments();
		}
		return false;
	});
}

void FZQRuntime::MarkDirty()
{
	ScheduleSave(1.0f);
}

std::string FZQRuntime::MakeEngineStamp()
{
	return "unreal " + ZQText::ToStdString(FEngineVersion::Current().ToString(EVersionComponent::Patch));
}
