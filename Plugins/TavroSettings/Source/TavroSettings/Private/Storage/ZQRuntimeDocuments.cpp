// The runtime's saved documents: loading the shared and the players' documents into their scopes,
// and the debounced save with its retries.
#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Misc/DateTime.h"
#include "Misc/EngineVersion.h"
#include "Runtime/ZQRuntime.h"
#include "Storage/ZQSavedDocuments.h"
#include "Storage/ZQStorage.h"
#include "TavroSettingsLog.h"
#include "ZQModel.h"
#include "ZQSettingsDocument.h"
#include "ZQText.h"

namespace
{
	// A commandlet runtime without a folder of its own neither saves nor schedules saves.
	bool SavesNothing(const FZQRuntime& Runtime)
	{
		// The folder check lets a commandlet that was given its own storage folder save like a
		// normal run.
		return Runtime.GetOptions().bCommandlet && !Runtime.HasStorageFolder();
	}

	// The document's values that the store can take, converted to their settings.
	void CollectLoadableValue(const zq::Store& Store, const zq::Setting& Setting, const zq::Value& Value, std::map<std::string, zq::Value>& Values)
	{
		zq::Value Coerced = zq::StoreOps::CoerceValue(Store, Setting, Value);
		// A value that cannot be converted is dropped, so it does not reach LoadValues. An id that
		// is already in the map is replaced.
		if (Coerced.kind != zq::ValueKind::None)
		{
			Values[Setting.id] = MoveTemp(Coerced);
		}
	}

	zq::BindingOverrides ToBindingOverrides(const std::map<std::string, std::vector<std::string>>& Bindings)
	{
		zq::BindingOverrides Overrides;
		// The assignment goes through the map base, so it fills the entries and leaves the rest of
		// the overrides as default constructed.
		static_cast<std::map<std::string, std::vector<std::string>>&>(Overrides) = Bindings;
		return Overrides;
	}
}

void FZQRuntime::EnsureStorage()
{
	Documents.EnsureBackend(Options);
}

void FZQRuntime::LoadSharedDocument()
{
	EnsureStorage();
	FZQStorageBackend* Storage = Documents.GetBackend();
	if (!Storage)
	{
		return;
	}
	// SaveDocuments skips the shared documents until this mark is set, so defaults cannot
	// overwrite documents that were not read. It is set before reading, so absent documents count
	// as read and can be created by a save.
	Documents.NoteSharedDocumentsRead();
	std::map<std::string, zq::Value> Values;
	// Both scopes collect into one map, which reaches the store in a single LoadValues. A scope
	// that is absent or unreadable adds nothing and does not stop the other.
	for (const zq::SettingScope Scope : {zq::SettingScope::Machine, zq::SettingScope::User})
	{
		zq::SettingsDocument Document;
		if (!LoadScopeDocument(SharedValues, Scope, 0, Document, Values))
		{
			continue;
		}
		if (Scope == zq::SettingScope::User && !Document.Bindings.empty())
		{
			// Only the user document carries bindings here. The null player stands for the shared
			// bindings, the same way SaveDocuments asks for them.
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
	// A player in shared mode has no document of its own to load.
	if (!Player || Entry.Mode == EZQPlayerMode::Shared)
	{
		return;
	}
	EnsureStorage();
	const FZQStorageBackend* Storage = Documents.GetBackend();
	if (!Storage)
	{
		return;
	}
	// The number is kept in the entry, so that SavePlayerDocument writes back to the document that
	// was read.
	Entry.DocumentNumber = ChooseDocumentNumber(Entry, Storage->UsesPlatformUserIndex());
	// Values set aside from an earlier load must go before the read, or they would be written into
	// the document chosen now.
	Entry.AsideValues.clear();
	zq::SettingsDocument Document;
	std::map<std::string, zq::Value> Values;
	if (!LoadScopeDocument(Entry, zq::SettingScope::User, Entry.DocumentNumber, Document, Values))
	{
		return;
	}
	// An entry without a store still takes the document's bindings; only the values have nowhere
	// to go.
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
	// An absent document returns false and leaves the state untouched. An unreadable one also
	// returns false, but is first marked present and, if the scope saves, put aside. Only a
	// readable one fills the values.
	const EZQDocumentLoad Load = Documents.Read(GetModel(), DocumentScope, UserIndex, Document, Reason);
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
		State.bKeepBad = Scope.SavesDocument() && !Documents.GetBackend()->Quarantine(DocumentScope, UserIndex);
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
		// The extra object is carried over to the next save, which would otherwise drop the
		// entries this model does not know.
		State.Extra = Document.Extra;
	}
	for (const auto& [Id, Value] : Document.Values)
	{
		// Ids the model does not know wait in the extra object, where the migration put them.
		const zq::Setting* Setting = GetModel().FindSetting(Id);
		// A known setting the scope holds goes to the store, and a user setting it does not hold
		// is set aside. A machine setting it does not hold is ignored.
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
	// True means that the document was read, even if it gave no values; the caller still uses its
	// bindings.
	return true;
}

zq::SettingsDocument FZQRuntime::MakePlayerDocument(const FZQPlayerEntry& Entry) const
{
	zq::SettingsDocument Document;
	Document.Scope = zq::SettingScope::User;
	Document.Schema = GetModel().schemaVersion;
	if (Entry.Store)
	{
		// Saved values of ids the store's filter refuses are already left out.
		Document.Values = Entry.Store->GetSavedValues(zq::SettingScope::User);
	}
	for (const auto& [Id, Value] : Entry.AsideValues)
	{
		// emplace does not replace an existing entry, so the store wins: with 0.5 in the store and
		// 0.8 set aside for the same id, 0.5 is written.
		Document.Values.emplace(Id, Value);
	}
	Document.Bindings = Entry.BindingOverrides;
	Document.Extra = Entry.GetDocument(zq::SettingScope::User).Extra;
	Document.Engine = MakeEngineStamp();
	return Document;
}

void FZQRuntime::SaveDocuments()
{
	// The pending save and the dirty mark are cleared before writing, because a failure below sets
	// both again through ScheduleSave.
	Documents.DisarmSave();
	Documents.SetDirty(false);
	if (SavesNothing(*this))
	{
		return;
	}
	EnsureStorage();
	const FZQStorageBackend* Storage = Documents.GetBackend();
	if (!Storage)
	{
		return;
	}

	const std::string WriterStamp = MakeEngineStamp();
	bool bFailed = false;
	for (const zq::SettingScope Scope : {zq::SettingScope::Machine, zq::SettingScope::User})
	{
		FZQScopeDocument& State = SharedValues.GetDocument(Scope);
		// Skipped documents do not count as failures, so they cause no retry.
		if (State.bKeepBad || !Documents.HaveSharedDocumentsBeenRead())
		{
			continue;
		}
		const zq::BindingOverrides Bindings = Scope == zq::SettingScope::User ? Input->GetSavedBindings(nullptr) : zq::BindingOverrides();
		// The machine document gets a null pointer instead of an empty set, as bindings belong to
		// the user document only.
		zq::SettingsDocument Document = zq::MakeSettingsDocument(*SharedValues.Store, Scope, Scope == zq::SettingScope::User ? &Bindings : nullptr, GetModel().schemaVersion);
		Document.Extra = State.Extra;
		Document.Engine = WriterStamp;
		if (!Documents.Write(Document, Scope, 0, State))
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("The %s settings could not be saved (%s)."), FZQStorageBackend::ScopeWord(Scope), *Storage->Describe());
			// The failure is only noted, so the other scope and the players are still saved in
			// this round.
			bFailed = true;
		}
	}
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		// The call stands on the right of |=, which always evaluates it. With a short-circuiting
		// ||, one failure would leave the remaining players unsaved.
		bFailed |= !SavePlayerDocument(*Entry);
	}

	// An unset delay means that no retry is wanted. Otherwise the whole save runs again later, not
	// just the document that failed.
	if (const TOptional<float> RetryDelay = Documents.NoteSaveResult(bFailed))
	{
		ScheduleSave(*RetryDelay);
	}
}

bool FZQRuntime::SavePlayerDocument(FZQPlayerEntry& Entry)
{
	FZQScopeDocument& State = Entry.GetDocument(zq::SettingScope::User);
	// Having nothing to save returns true, since false would make SaveDocuments report a failure
	// and possibly retry. That covers a player without its own document, a number of -1 and an
	// unreadable document being kept.
	if (Entry.Mode != EZQPlayerMode::OwnDocument || Entry.DocumentNumber == -1 || State.bKeepBad || SavesNothing(*this))
	{
		return true;
	}
	EnsureStorage();
	const FZQStorageBackend* Storage = Documents.GetBackend();
	if (!Storage)
	{
		return true;
	}
	zq::SettingsDocument Document = MakePlayerDocument(Entry);
	if (!Documents.Write(Document, zq::SettingScope::User, Entry.DocumentNumber, State))
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("The settings of local player document %d could not be saved (%s)."), Entry.DocumentNumber, *Storage->Describe());
		return false;
	}
	return true;
}

void FZQRuntime::ScheduleSave(float DelaySeconds)
{
	// The check comes before the dirty mark, so a runtime that saves nothing is not left dirty
	// with a save that would write nothing.
	if (SavesNothing(*this))
	{
		return;
	}
	Documents.SetDirty(true);
	Documents.ArmSave(DelaySeconds);
}

void FZQRuntime::MarkDirty()
{
	// A change asks for a save one second later instead of writing at once.
	ScheduleSave(1.0f);
}

std::string FZQRuntime::MakeEngineStamp()
{
	// The version stops at the patch number, so changelist and branch stay out of the stamp and
	// two builds of the same patch release write the same text.
	return "unreal " + ZQText::ToStdString(FEngineVersion::Current().ToString(EVersionComponent::Patch));
}
