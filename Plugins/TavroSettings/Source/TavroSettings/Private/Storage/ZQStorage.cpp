// The storage back-ends of the saved settings documents and the choice among them.
#include "Storage/ZQStorage.h"

#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsStorage.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "ZQModel.h"

namespace
{
	// Loaded document bytes as text: UTF-8, a leading byte-order mark skipped; bytes over the
	// limit (the source may have grown since its size was asked) are refused.
	EZQStorageRead DecodeDocumentBytes(const TArray<uint8>& Bytes, FString& OutText)
	{
		if (Bytes.Num() > FZQStorageBackend::MaxDocumentBytes)
		{
			return EZQStorageRead::TooLarge;
		}
		int32 Start = 0;
		if (Bytes.Num() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
		{
			Start = 3;
		}
		const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Bytes.GetData() + Start), Bytes.Num() - Start);
		OutText = FString(Converted.Length(), Converted.Get());
		return EZQStorageRead::Found;
	}

	const TCHAR* SaveSlotName(zq::SettingScope Scope)
	{
		return Scope == zq::SettingScope::Machine ? TEXT("TavroSettings_Machine") : TEXT("TavroSettings_User");
	}

	// The machine slot has one copy, kept under user index 0.
	int32 SaveSlotUserIndex(zq::SettingScope Scope, int32 UserIndex)
	{
		return Scope == zq::SettingScope::Machine ? 0 : UserIndex;
	}

	// The game's storage object, made from the class that the project settings name; null when
	// that class cannot be used.
	UTavroSettingsStorage* MakeCustomStorageObject(const UTavroSettingsProjectSettings& Settings, bool& bOutUsable)
	{
		UClass* Class = Settings.CustomStorageClass.Get();
		if (!Class && !Settings.CustomStorageClass.IsNull())
		{
			Class = Settings.CustomStorageClass.LoadSynchronous();
		}
		bOutUsable = Class && Class->IsChildOf(UTavroSettingsStorage::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract);
		if (!bOutUsable)
		{
			return nullptr;
		}
		return NewObject<UTavroSettingsStorage>(GetTransientPackage(), Class, MakeUniqueObjectName(GetTransientPackage(), Class));
	}
}

const TCHAR* FZQStorageBackend::ScopeWord(zq::SettingScope Scope)
{
	return Scope == zq::SettingScope::Machine ? TEXT("machine") : TEXT("user");
}

TUniquePtr<FZQStorageBackend> FZQStorageBackend::Create()
{
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	switch (Settings ? Settings->Storage : ETavroSettingsStorage::Auto)
	{
	case ETavroSettingsStorage::Auto:
	case ETavroSettingsStorage::Files:
		return MakeUnique<FZQFileStorage>(FPaths::ProjectSavedDir() / TEXT("TavroSettings"));
	case ETavroSettingsStorage::SaveSlots:
		return MakeUnique<FZQSaveSlotStorage>();
	case ETavroSettingsStorage::Custom:
	{
		bool bUsable = false;
		UTavroSettingsStorage* Object = MakeCustomStorageObject(*Settings, bUsable);
		if (bUsable)
		{
			return MakeUnique<FZQCustomStorage>(Object);
		}
		break;
	}
	case ETavroSettingsStorage::None:
		break;
	}
	return MakeUnique<FZQNoStorage>();
}

FString FZQFileStorage::GetPath(zq::SettingScope Scope, int32 UserIndex) const
{
	if (Scope == zq::SettingScope::Machine)
	{
		return Folder / TEXT("Machine.json");
	}
	return Folder / FString::Printf(TEXT("User%d.json"), FMath::Max(UserIndex, 0));
}

EZQStorageRead FZQFileStorage::Read(zq::SettingScope Scope, int32 UserIndex, FString& OutText)
{
	IFileManager& Files = IFileManager::Get();
	FString Source = GetPath(Scope, UserIndex);
	if (!Files.FileExists(*Source))
	{
		// A save that stopped between its write and its move left the whole text here.
		Source += TEXT(".tmp");
		if (!Files.FileExists(*Source))
		{
			return EZQStorageRead::Absent;
		}
	}
	if (Files.FileSize(*Source) > MaxDocumentBytes)
	{
		return EZQStorageRead::TooLarge;
	}
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Source, FILEREAD_Silent))
	{
		return EZQStorageRead::LoadFailed;
	}
	return DecodeDocumentBytes(Bytes, OutText);
}

bool FZQFileStorage::Write(zq::SettingScope Scope, int32 UserIndex, const FString& Text)
{
	IFileManager& Files = IFileManager::Get();
	if (!Files.MakeDirectory(*Folder, true))
	{
		return false;
	}
	// The document is replaced only by a whole, closed ".tmp" file, so that a save that stops at
	// any point leaves the old document or the new one.
	const FString Path = GetPath(Scope, UserIndex);
	const FString TempPath = Path + TEXT(".tmp");
	if (!FFileHelper::SaveStringToFile(Text, *TempPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
	{
		Files.Delete(*TempPath, false, true, true);
		return false;
	}
	return Files.Move(*Path, *TempPath, true, true, false, true);
}

FString FZQFileStorage::Describe() const
{
	return TEXT("files: ") + FPaths::ConvertRelativePathToFull(Folder);
}

bool FZQFileStorage::Quarantine(zq::SettingScope Scope, int32 UserIndex)
{
	IFileManager& Files = IFileManager::Get();
	const FString Path = GetPath(Scope, UserIndex);
	FString Source = Path;
	if (!Files.FileExists(*Source))
	{
		Source += TEXT(".tmp");
		if (!Files.FileExists(*Source))
		{
			return true;
		}
	}
	return Files.Copy(*(Path + TEXT(".bad")), *Source, true, true) == COPY_OK;
}

EZQStorageRead FZQSaveSlotStorage::Read(zq::SettingScope Scope, int32 UserIndex, FString& OutText)
{
	const FString Slot = SaveSlotName(Scope);
	const int32 SlotUserIndex = SaveSlotUserIndex(Scope, UserIndex);
	if (!UGameplayStatics::DoesSaveGameExist(Slot, SlotUserIndex))
	{
		return EZQStorageRead::Absent;
	}
	// The save-game system tells no size before loading, so an oversized slot is dropped once loaded.
	TArray<uint8> Bytes;
	if (!UGameplayStatics::LoadDataFromSlot(Bytes, Slot, SlotUserIndex))
	{
		return EZQStorageRead::LoadFailed;
	}
	return DecodeDocumentBytes(Bytes, OutText);
}

bool FZQSaveSlotStorage::Write(zq::SettingScope Scope, int32 UserIndex, const FString& Text)
{
	const FTCHARToUTF8 Converted(*Text, Text.Len());
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Converted.Get()), Converted.Length());
	return UGameplayStatics::SaveDataToSlot(Bytes, SaveSlotName(Scope), SaveSlotUserIndex(Scope, UserIndex));
}

FString FZQSaveSlotStorage::Describe() const
{
	return TEXT("save slots TavroSettings_Machine, TavroSettings_User");
}

bool FZQSaveSlotStorage::Quarantine(zq::SettingScope Scope, int32 UserIndex)
{
	const FString Slot = SaveSlotName(Scope);
	const int32 SlotUserIndex = SaveSlotUserIndex(Scope, UserIndex);
	if (!UGameplayStatics::DoesSaveGameExist(Slot, SlotUserIndex))
	{
		return true;
	}
	TArray<uint8> Bytes;
	return UGameplayStatics::LoadDataFromSlot(Bytes, Slot, SlotUserIndex) && UGameplayStatics::SaveDataToSlot(Bytes, Slot + TEXT("_Bad"), SlotUserIndex);
}

FZQCustomStorage::FZQCustomStorage(UTavroSettingsStorage* InStorageObject)
	: StorageObject(InStorageObject)
{
}

EZQStorageRead FZQCustomStorage::Read(zq::SettingScope Scope, int32 UserIndex, FString& OutText)
{
	if (!StorageObject.IsValid())
	{
		return EZQStorageRead::Absent;
	}
	OutText = StorageObject->LoadSettings(ScopeWord(Scope), UserIndex);
	return OutText.IsEmpty() ? EZQStorageRead::Absent : EZQStorageRead::Found;
}

bool FZQCustomStorage::Write(zq::SettingScope Scope, int32 UserIndex, const FString& Text)
{
	if (!StorageObject.IsValid())
	{
		return false;
	}
	StorageObject->SaveSettings(ScopeWord(Scope), UserIndex, Text);
	// The events report nothing, so the text read back is the only proof that it was kept.
	return StorageObject->LoadSettings(ScopeWord(Scope), UserIndex).Equals(Text, ESearchCase::CaseSensitive);
}

FString FZQCustomStorage::Describe() const
{
	return StorageObject.IsValid() ? TEXT("custom: ") + StorageObject->GetClass()->GetPathName() : FString(TEXT("custom: none"));
}

bool FZQCustomStorage::Quarantine(zq::SettingScope, int32)
{
	return false;
}
