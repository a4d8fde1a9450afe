// The storage back-ends of the saved settings documents: files, save-game slots, the game's
// storage object, or nothing.
#pragma once

#include "CoreMinimal.h"
#include "UObject/StrongObjectPtr.h"
#include "ZQSettingsDocument.h"

class UTavroSettingsStorage;

namespace zq
{
	enum class SettingScope : std::uint8_t;
}

// What a back-end's Read found.
enum class EZQStorageRead : uint8
{
	// There is no document: no file and no ".tmp", no slot, an empty custom text.
	Absent,
	Found,
	// A document exists but is larger than MaxDocumentBytes; it was not loaded.
	TooLarge,
	// A document exists but could not be loaded.
	LoadFailed,
};

// Stores and fetches the document text of one scope and user index; never parses it. Back-ends
// write no messages: the runtime words their failures with Describe.
class FZQStorageBackend
{
public:
	// Larger documents are never loaded; one of exactly this size is.
	static constexpr int64 MaxDocumentBytes = static_cast<int64>(zq::MaxSettingsDocumentBytes);

	virtual ~FZQStorageBackend() = default;
	virtual EZQStorageRead Read(zq::SettingScope Scope, int32 UserIndex, FString& OutText) = 0;
	// True once the text is stored whole.
	virtual bool Write(zq::SettingScope Scope, int32 UserIndex, const FString& Text) = 0;
	// One line for developer messages.
	virtual FString Describe() const = 0;
	// Keeps a copy of an unreadable document aside; true when the copy was made or there was
	// nothing to copy.
	virtual bool Quarantine(zq::SettingScope Scope, int32 UserIndex) = 0;
	// True when documents are kept per platform user, so that a player's document number follows
	// its platform user index.
	virtual bool UsesPlatformUserIndex() const = 0;

	// The back-end that the project settings name; the caller owns it.
	static TUniquePtr<FZQStorageBackend> Create();

	// "machine" or "user": the scope's key word.
	static const TCHAR* ScopeWord(zq::SettingScope Scope);
};

// "Machine.json" and "User<N>.json" in a folder; a save writes "<name>.tmp" and moves it over.
class FZQFileStorage final : public FZQStorageBackend
{
public:
	explicit FZQFileStorage(const FString& InFolder) : Folder(InFolder) {}

	EZQStorageRead Read(zq::SettingScope Scope, int32 UserIndex, FString& OutText) override;
	bool Write(zq::SettingScope Scope, int32 UserIndex, const FString& Text) override;
	FString Describe() const override;
	bool Quarantine(zq::SettingScope Scope, int32 UserIndex) override;
	bool UsesPlatformUserIndex() const override { return false; }

	// The document's file; a negative user index counts as 0.
	FString GetPath(zq::SettingScope Scope, int32 UserIndex) const;

	FString Folder;
};

// The engine's save-game slots "TavroSettings_Machine" and "TavroSettings_User".
class FZQSaveSlotStorage final : public FZQStorageBackend
{
public:
	EZQStorageRead Read(zq::SettingScope Scope, int32 UserIndex, FString& OutText) override;
	bool Write(zq::SettingScope Scope, int32 UserIndex, const FString& Text) override;
	FString Describe() const override;
	bool Quarantine(zq::SettingScope Scope, int32 UserIndex) override;
	bool UsesPlatformUserIndex() const override { return true; }
};

// The game's storage object, under the keys "machine" and "user".
class FZQCustomStorage final : public FZQStorageBackend
{
public:
	explicit FZQCustomStorage(UTavroSettingsStorage* InStorageObject);

	EZQStorageRead Read(zq::SettingScope Scope, int32 UserIndex, FString& OutText) override;
	// Saves, then loads the text back: stored only when it reads back the same.
	bool Write(zq::SettingScope Scope, int32 UserIndex, const FString& Text) override;
	FString Describe() const override;
	// False: the game keeps its text where it wants, and it is left alone.
	bool Quarantine(zq::SettingScope Scope, int32 UserIndex) override;
	bool UsesPlatformUserIndex() const override { return false; }

	TStrongObjectPtr<UTavroSettingsStorage> StorageObject;
};

// Keeps nothing: values live in memory unless the game keeps the export text itself.
class FZQNoStorage final : public FZQStorageBackend
{
public:
	EZQStorageRead Read(zq::SettingScope, int32, FString&) override { return EZQStorageRead::Absent; }
	bool Write(zq::SettingScope, int32, const FString&) override { return true; }
	FString Describe() const override { return TEXT("none (the game saves ExportSettingsToJson)"); }
	bool Quarantine(zq::SettingScope, int32) override { return true; }
	bool UsesPlatformUserIndex() const override { return false; }
};
