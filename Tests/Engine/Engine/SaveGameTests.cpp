// Save-game slots: bytes per slot name and user index, as files in the project's Saved folder.

#include "EngineGameTest.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"

class FSaveGameTest : public FEngineGameTest
{
protected:
	// Stops at the terminating zero and does not store it: "data" becomes four bytes and "" an
	// empty array.
	static TArray<uint8> Bytes(const char* Text)
	{
		TArray<uint8> Result;
		for (const char* Char = Text; *Char; ++Char)
		{
			Result.Add(static_cast<uint8>(*Char));
		}
		return Result;
	}
};

// A slot is identified by its name and user index together. All the saves run before any read, so
// the reads also show that later saves left the other slots alone.
TEST_F(FSaveGameTest, SlotsKeepTheirBytesPerUserIndex)
{
	struct FSave
	{
		const TCHAR* Slot;
		int32 UserIndex;
		const char* Data;
		bool bStored;
	};
	const FSave Saves[] = {
		{TEXT("TavroSettings_Machine"), 0, "{\"machine\":1}", true},
		{TEXT("TavroSettings_User"), 0, "{\"user\":0}", true},
		{TEXT("TavroSettings_User"), 1, "{\"user\":1}", true},
		// The engine refuses empty data and an empty slot name.
		{TEXT("TavroSettings_User"), 2, "", false},
		{TEXT(""), 0, "{}", false},
		// A second save replaces the first.
		{TEXT("TavroSettings_Machine"), 0, "{\"machine\":2}", true},
	};
	for (const FSave& Save : Saves)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Save.Slot));
		SCOPED_TRACE(Save.UserIndex);
		EXPECT_EQ(UGameplayStatics::SaveDataToSlot(Bytes(Save.Data), Save.Slot, Save.UserIndex), Save.bStored);
	}

	struct FRead
	{
		const TCHAR* Slot;
		int32 UserIndex;
		bool bExists;
		const char* Data;
	};
	// Both refused saves must leave nothing behind, so user 2 and the empty name do not exist. The
	// Machine slot was saved for index 0 only, and a name that merely begins like a saved one is
	// not found.
	const FRead Reads[] = {
		{TEXT("TavroSettings_Machine"), 0, true, "{\"machine\":2}"},
		{TEXT("TavroSettings_Machine"), 1, false, ""},
		{TEXT("TavroSettings_User"), 0, true, "{\"user\":0}"},
		{TEXT("TavroSettings_User"), 1, true, "{\"user\":1}"},
		{TEXT("TavroSettings_User"), 2, false, ""},
		{TEXT("TavroSettings_User_Bad"), 0, false, ""},
		{TEXT(""), 0, false, ""},
	};
	for (const FRead& Read : Reads)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Read.Slot));
		SCOPED_TRACE(Read.UserIndex);
		EXPECT_EQ(UGameplayStatics::DoesSaveGameExist(Read.Slot, Read.UserIndex), Read.bExists);
		// Starts with old content so that a failed load is seen to empty the array: the missing
		// slots expect "", not "stale".
		TArray<uint8> Loaded = Bytes("stale");
		EXPECT_EQ(UGameplayStatics::LoadDataFromSlot(Loaded, Read.Slot, Read.UserIndex), Read.bExists);
		EXPECT_EQ(Loaded, Bytes(Read.Data));
	}
}

TEST_F(FSaveGameTest, SlotsAreFilesUnderTheSavedFolderUntilDeleted)
{
	ASSERT_TRUE(UGameplayStatics::SaveDataToSlot(Bytes("data"), TEXT("TavroSettings_User"), 3));
	const FString Path = StandIn::GetSaveGamePath(TEXT("TavroSettings_User"), 3);
	EXPECT_TRUE(Path.StartsWith(FPaths::ProjectSavedDir() / TEXT("SaveGames")));
	// The four bytes of "data" and nothing else, so the file has neither a header nor a
	// terminator.
	EXPECT_EQ(IFileManager::Get().FileSize(*Path), 4);

	EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(TEXT("TavroSettings_User"), 3));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("TavroSettings_User"), 3));
	// Deleting reports whether there was a file to delete, so the second call for the same slot
	// returns false.
	EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(TEXT("TavroSettings_User"), 3));
}
