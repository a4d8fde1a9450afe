// The runtime's saved documents: the storage back-end, reading and writing one scope's document,
// and the state of the debounced save with its retries.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "ZQModel.h"

class FZQStorageBackend;
struct FZQRuntimeOptions;
struct FZQScopeDocument;

namespace zq
{
	struct SettingsDocument;
}

// What reading one stored document gave.
enum class EZQDocumentLoad : uint8
{
	Absent,
	Parsed,
	Unreadable,
};

class FZQSavedDocuments
{
public:
	FZQSavedDocuments();
	~FZQSavedDocuments();
	FZQSavedDocuments(const FZQSavedDocuments&) = delete;
	FZQSavedDocuments& operator=(const FZQSavedDocuments&) = delete;

	// Makes the back-end the options or the project settings name, once.
	FZQStorageBackend& EnsureBackend(const FZQRuntimeOptions& Options);
	// Null until the back-end was made.
	FZQStorageBackend* GetBackend() const { return Backend.Get(); }

	// Fetches and parses one document and brings it in line with the model, writing each of the
	// migration's findings as a message. An empty text counts as no document.
	EZQDocumentLoad Read(const zq::Model& Model, zq::SettingScope Scope, int32 UserIndex, zq::SettingsDocument& OutDocument, FString& OutReason);
	// Writes the document unless there is nothing to keep or its text, without the save time, is
	// the one written last; false only when the write failed.
	bool Write(zq::SettingsDocument& Document, zq::SettingScope Scope, int32 UserIndex, FZQScopeDocument& State);

	// Set once the shared documents were read: before that, a save would write over them unread.
	bool HaveSharedDocumentsBeenRead() const { return bSharedDocumentsRead; }
	void NoteSharedDocumentsRead() { bSharedDocumentsRead = true; }

	// Saved values changed and a save is armed, or due at shutdown.
	bool IsDirty() const { return bDirty; }
	void SetDirty(bool bInDirty) { bDirty = bInDirty; }
	// Consecutive failed saves, 0 .. 6.
	int32 GetRetryCount() const { return RetryCount; }
	// What a save runs once it is due; given once by the owner.
	void SetSaveAction(TFunction<void()> InSaveAction) { SaveAction = MoveTemp(InSaveAction); }
	// The save runs DelaySeconds from now, replacing an armed one. One ticker counts down for as
	// long as a save is armed, so that arming again, as every change does, only moves the time.
	void ArmSave(float DelaySeconds);
	void DisarmSave();
	bool IsSaveArmed() const { return SaveTicker.IsValid(); }
	// After a save: a failed one is retried after 2, 4, 8, 16, 32 seconds, then every 64; unset
	// after a save that succeeded.
	TOptional<float> NoteSaveResult(bool bFailed);

private:
	TUniquePtr<FZQStorageBackend> Backend;
	bool bSharedDocumentsRead = false;
	bool bDirty = false;
	int32 RetryCount = 0;
	// The ticker of the armed save and the seconds it still waits.
	bool TickSave(float DeltaSeconds);
	FTSTicker::FDelegateHandle SaveTicker;
	double SaveSecondsLeft = 0.0;
	TFunction<void()> SaveAction;
};
