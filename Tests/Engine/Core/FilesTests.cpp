/*
 * Checks path text handling, the file manager, text encodings and the platform file handle against
 * a project folder on disk. It also covers the controls that tests use on the file layer: failures
 * armed with FailFileStep, and a recording of the paths handed to the file system. Both controls
 * are global state, so they last until they are cleared, stopped or ended by a world reset. Paths
 * are mostly built with the fixture's Project, while WriteProjectFile and ReadProjectFile take
 * paths relative to that same folder.
 */
#include "EngineTestHarness.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandIn/FileStandIn.h"

#include <string>

namespace
{
	class FFilesTest : public FEngineTest
	{
	protected:
		FString Project(const TCHAR* Relative) const { return FPaths::ProjectDir() / Relative; }
	};
}

TEST(PathsTest, PathTextHelpers)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Clean;
		const TCHAR* Base;
		const TCHAR* Extension;
		const TCHAR* Folder;
		bool bRelative;
	};
	// Both slash kinds separate folders. Only the last dot starts an extension, so archive.tar.gz
	// has the base "archive.tar", and a dot in a folder name, as in folder.d/file, gives none. A
	// leading slash, a drive or a double backslash makes a path absolute.
	const FCase Cases[] = {
		{TEXT("C:/Game/Config/menu.zqset"), TEXT("menu.zqset"), TEXT("menu"), TEXT("zqset"), TEXT("C:/Game/Config"), false},
		{TEXT("loc\\de.po"), TEXT("de.po"), TEXT("de"), TEXT("po"), TEXT("loc"), true},
		{TEXT("/abs/archive.tar.gz"), TEXT("archive.tar.gz"), TEXT("archive.tar"), TEXT("gz"), TEXT("/abs"), false},
		{TEXT("\\\\server\\share"), TEXT("share"), TEXT("share"), TEXT(""), TEXT("\\\\server"), false},
		{TEXT("folder.d/file"), TEXT("file"), TEXT("file"), TEXT(""), TEXT("folder.d"), true},
		{TEXT("plain"), TEXT("plain"), TEXT("plain"), TEXT(""), TEXT(""), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
		EXPECT_FSTREQ(FPaths::GetCleanFilename(Case.Path), Case.Clean);
		EXPECT_FSTREQ(FPaths::GetBaseFilename(Case.Path), Case.Base);
		EXPECT_FSTREQ(FPaths::GetExtension(Case.Path), Case.Extension);
		EXPECT_FSTREQ(FPaths::GetPath(Case.Path), Case.Folder);
		EXPECT_EQ(FPaths::IsRelative(Case.Path), Case.bRelative);
	}

	struct FCollapse
	{
		const TCHAR* Path;
		const TCHAR* Collapsed;
		bool bOk;
	};
	// Each ".." removes the folder before it, so a\b\..\..\c/ leaves "c/" with its final slash. A
	// leading ".." has nothing to remove, so the call returns false and the path stays as it was.
	const FCollapse Collapses[] = {
		{TEXT("/a/b/../c/./d"), TEXT("/a/c/d"), true},
		{TEXT("a\\b\\..\\..\\c/"), TEXT("c/"), true},
		{TEXT("../outside"), TEXT("../outside"), false},
	};
	for (const FCollapse& Case : Collapses)
	{
		FString Path = Case.Path;
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bOk) << TCHAR_TO_UTF8(Case.Path);
		EXPECT_FSTREQ(Path, Case.Collapsed);
	}
}

TEST_F(FFilesTest, FoldersOfTheWorldAndFullPaths)
{
	EXPECT_FSTREQ(FPaths::ProjectDir(), GetRootDir() + TEXT("Project/"));
	EXPECT_FSTREQ(FPaths::ProjectConfigDir(), GetRootDir() + TEXT("Project/Config/"));
	EXPECT_FSTREQ(FPaths::ProjectSavedDir(), GetRootDir() + TEXT("Project/Saved/"));
	EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectConfigDir()));
	// Relative paths start at the base directory, Binaries/Win64/, not at the project. Two steps
	// up therefore reach the root, from which Project/ is entered.
	EXPECT_FSTREQ(FPaths::ConvertRelativePathToFull(TEXT("../../Project/Saved/x.json")), GetRootDir() + TEXT("Project/Saved/x.json"));
	EXPECT_FSTREQ(FPaths::ConvertRelativePathToFull(TEXT("/already/full")), TEXT("/already/full"));
	EXPECT_FSTREQ(FString(FPlatformProcess::BaseDir()), GetRootDir() + TEXT("Binaries/Win64/"));
}

TEST_F(FFilesTest, TheFileManagerWorksOnTheProjectFolder)
{
	IFileManager& Files = IFileManager::Get();
	const FString Folder = Project(TEXT("Config/TavroSettings/deep"));
	// The second argument creates missing parents too; TavroSettings does not have to exist before
	// "deep" is made.
	EXPECT_TRUE(Files.MakeDirectory(*Folder, true));
	WriteProjectFile(TEXT("Config/TavroSettings/b.zqset"), TEXT("b"));
	WriteProjectFile(TEXT("Config/TavroSettings/A.ZQSET"), TEXT("a"));
	WriteProjectFile(TEXT("Config/TavroSettings/notes.txt"), TEXT("n"));
	WriteProjectFile(TEXT("Config/TavroSettings/deep/c.zqset"), TEXT("c"));

	TArray<FString> Found;
	// The flags ask for files and not folders. The result holds bare names, matches the extension
	// in any case and leaves out deep/c.zqset, so the search does not go down into subfolders.
	Files.FindFiles(Found, *Project(TEXT("Config/TavroSettings/*.zqset")), true, false);
	EXPECT_EQ(Found, TArray<FString>({TEXT("A.ZQSET"), TEXT("b.zqset")}));
	Found.Reset();
	// This overload takes a folder and an extension instead of a wildcard path.
	Files.FindFiles(Found, *Project(TEXT("Config/TavroSettings")), TEXT(".txt"));
	EXPECT_EQ(Found, TArray<FString>({TEXT("notes.txt")}));

	const FString File = Project(TEXT("Config/TavroSettings/b.zqset"));
	EXPECT_EQ(Files.FileSize(*File), 1);
	// A missing file gives -1, which keeps it apart from an empty file of size 0.
	EXPECT_EQ(Files.FileSize(*Project(TEXT("missing"))), -1);
	EXPECT_EQ(Files.GetTimeStamp(*Project(TEXT("missing"))), FDateTime::MinValue());
	const FFileStatData Stat = Files.GetStatData(*File);
	EXPECT_TRUE(Stat.bIsValid);
	EXPECT_FALSE(Stat.bIsDirectory);
	EXPECT_TRUE(Files.GetStatData(*Folder).bIsDirectory);
	EXPECT_FALSE(Files.GetStatData(*Project(TEXT("missing"))).bIsValid);

	// Read-only files are replaced, moved over and deleted only when asked to.
	const FString Target = Project(TEXT("Saved/target.json"));
	WriteProjectFile(TEXT("Saved/target.json"), TEXT("old"));
	ASSERT_TRUE(Files.SetReadOnly(*Target, true));
	// The destination comes first, then the source. The last two arguments allow replacing a file
	// and replacing one that is read-only; without the second, the marked target stays.
	EXPECT_FALSE(Files.Move(*Target, *File, true, false));
	EXPECT_TRUE(Files.Move(*Target, *File, true, true));
	EXPECT_FALSE(Files.FileExists(*File));
	EXPECT_FSTREQ(ReadProjectFile(TEXT("Saved/target.json")), TEXT("b"));
	// Copy takes the destination first as well, and returns a code rather than a bool.
	EXPECT_EQ(Files.Copy(*Project(TEXT("Saved/copy.json")), *Target), uint32(COPY_OK));
	// The move put another file at this path, so it is marked again before the delete checks.
	ASSERT_TRUE(Files.SetReadOnly(*Target, true));
	EXPECT_FALSE(Files.Delete(*Target));
	EXPECT_TRUE(Files.Delete(*Target, false, true));
	// Deleting a file that is already gone counts as success unless the second argument demands
	// that it exists, as the next call does.
	EXPECT_TRUE(Files.Delete(*Target));
	EXPECT_FALSE(Files.Delete(*Target, true));
}

TEST_F(FFilesTest, TextFilesKeepTheirEncoding)
{
	const FString Path = Project(TEXT("Saved/Export.json"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("Grüße"), *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
	// Five characters become seven bytes, as ü and ß take two each in UTF-8, and no byte-order
	// mark comes first.
	EXPECT_EQ(Bytes, TArray<uint8>({'G', 'r', 0xC3, 0xBC, 0xC3, 0x9F, 'e'}));

	struct FCase
	{
		const char* Name;
		TArray<uint8> Bytes;
		const TCHAR* Text;
	};
	// A byte-order mark selects the encoding and is not part of the text. Without a mark, these
	// bytes are read as UTF-8.
	const FCase Cases[] = {
		{"UTF-8 with a byte-order mark", {0xEF, 0xBB, 0xBF, 'o', 0xC3, 0xA9}, TEXT("oé")},
		{"UTF-8 without one", {'o', 0xC3, 0xA9}, TEXT("oé")},
		{"UTF-16 little endian", {0xFF, 0xFE, 'o', 0, 0xE9, 0}, TEXT("oé")},
		{"UTF-16 big endian", {0xFE, 0xFF, 0, 'o', 0, 0xE9}, TEXT("oé")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Case.Bytes, *Path));
		FString Text;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
		EXPECT_FSTREQ(Text, Case.Text);
	}
	// Only the failed result is checked, not what the string holds afterwards.
	FString Missing = TEXT("kept");
	EXPECT_FALSE(FFileHelper::LoadFileToString(Missing, *Project(TEXT("Saved/none.json"))));
}

TEST_F(FFilesTest, ATestCanFailOneStepOfTheFileLayer)
{
	IFileManager& Files = IFileManager::Get();
	const FString Folder = Project(TEXT("Saved/Docs"));
	const FString Doc = Folder / TEXT("Doc.json");
	const FString Tmp = Doc + TEXT(".tmp");
	const FString Bad = Doc + TEXT(".bad");
	using StandIn::EFileStep;

	// Each row: the failure, the call it hits and its result, the files afterwards ("-": missing).
	struct FCase
	{
		const char* Name;
		// Holds the step to fail, a text the path must match, the bytes written before the failure
		// and the number of calls to fail. An empty text matches any path, and a count of -1 means
		// every call.
		StandIn::FFileFailure Failure;
		TFunction<bool()> Call;
		bool bResult;
		const TCHAR* DocAfter;
		const TCHAR* TmpAfter;
		const TCHAR* BadAfter;
	};
	// Failures leave the traces a real one could. A write of "new" that stops after two bytes
	// leaves "ne" in the .tmp file, and one that stops at once leaves it empty but present. The
	// failed move has already removed Doc.json, so only the .tmp file still holds the new text. A
	// failure armed for .bad does not touch a write to .tmp.
	const TArray<FCase> Cases = {
		{"folder", {EFileStep::MakeDirectory, TEXT("Docs")}, [&] { return Files.MakeDirectory(*Folder, true); }, false, TEXT("old"), TEXT("-"), TEXT("-")},
		{"write, nothing reaches the file", {EFileStep::Write, TEXT(".tmp")}, [&] { return FFileHelper::SaveStringToFile(TEXT("new"), *Tmp); }, false, TEXT("old"), TEXT(""), TEXT("-")},
		{"write after two bytes", {EFileStep::Write, TEXT(".tmp"), 2}, [&] { return FFileHelper::SaveStringToFile(TEXT("new"), *Tmp); }, false, TEXT("old"), TEXT("ne"), TEXT("-")},
		{"write of another file", {EFileStep::Write, TEXT(".bad")}, [&] { return FFileHelper::SaveStringToFile(TEXT("new"), *Tmp); }, true, TEXT("old"), TEXT("new"), TEXT("-")},
		{"read", {EFileStep::Read, TEXT("Doc.json")}, [&] { TArray<uint8> Bytes; return FFileHelper::LoadFileToArray(Bytes, *Doc) || Bytes.Num() > 0; }, false, TEXT("old"), TEXT("-"), TEXT("-")},
		{"move, after the replaced file went", {EFileStep::Move, FString()}, [&] { FFileHelper::SaveStringToFile(TEXT("new"), *Tmp); return Files.Move(*Doc, *Tmp, true, true); }, false, TEXT("-"), TEXT("new"), TEXT("-")},
		{"copy", {EFileStep::Copy, TEXT(".bad")}, [&] { return Files.Copy(*Bad, *Doc) == COPY_OK; }, false, TEXT("old"), TEXT("-"), TEXT("-")},
	};
	// "-" marks a missing file, as an empty string is a valid content here. The project folder is
	// cut off the path because ReadProjectFile adds it itself.
	const auto Contents = [this](const FString& Path) { return FPaths::FileExists(Path) ? ReadProjectFile(Path.RightChop(FPaths::ProjectDir().Len())) : FString(TEXT("-")); };
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Removes the .tmp and .bad files of the case before, which would otherwise show up in the
		// checks.
		Files.DeleteDirectory(*Folder, false, true);
		WriteProjectFile(TEXT("Saved/Docs/Doc.json"), TEXT("old"));
		// Armed only after the setup has written Doc.json, so that the failure can hit nothing but
		// the call under test.
		StandIn::FailFileStep(Case.Failure);
		EXPECT_EQ(Case.Call(), Case.bResult);
		EXPECT_FSTREQ(Contents(Doc), Case.DocAfter);
		EXPECT_FSTREQ(Contents(Tmp), Case.TmpAfter);
		EXPECT_FSTREQ(Contents(Bad), Case.BadAfter);
		// A failure that matched no call, as in the write of another file, would otherwise stay
		// armed for the next case.
		StandIn::ClearFileFailures();
	}

	// A failure is spent after its count of calls; one for every call lasts until it is cleared,
	// and the world reset clears it too.
	StandIn::FailFileStep({EFileStep::Copy, FString(), 0, 1});
	EXPECT_EQ(Files.Copy(*Bad, *Doc), uint32(COPY_Fail));
	EXPECT_EQ(Files.Copy(*Bad, *Doc), uint32(COPY_OK));
	StandIn::FailFileStep({EFileStep::Copy, FString(), 0, -1});
	EXPECT_EQ(Files.Copy(*Bad, *Doc), uint32(COPY_Fail));
	EXPECT_EQ(Files.Copy(*Bad, *Doc), uint32(COPY_Fail));
	// One failure came from the counted entry and two from the lasting one. Those of the loop are
	// not included, since clearing the failures also starts this count again.
	EXPECT_EQ(StandIn::GetNumFailedFileSteps(), 3);
	StandIn::ResetWorld();
	EXPECT_EQ(StandIn::GetNumFailedFileSteps(), 0);
	EXPECT_EQ(Files.Copy(*Bad, *Doc), uint32(COPY_OK));
}

TEST_F(FFilesTest, ARecordingListsThePathsTheFileLayerHandsToTheFileSystem)
{
	IFileManager& Files = IFileManager::Get();
	const FString Doc = Project(TEXT("Saved/Doc.json"));
	WriteProjectFile(TEXT("Saved/Doc.json"), TEXT("x"));
	// Made before the recording starts, so it must not appear in the list.
	Files.FileExists(*Doc);
	StandIn::StartRecordingFileCalls();
	Files.FileSize(*Doc);
	TArray<uint8> Bytes;
	FFileHelper::LoadFileToArray(Bytes, *Doc);
	FPaths::FileExists(Project(TEXT("none.txt")));
	FString Name = TEXT("folded/../Doc.json");
	FPaths::CollapseRelativeDirectories(Name);
	// In order, the entries are the size query, the two calls of the load and the check for
	// none.txt.
	EXPECT_EQ(StandIn::StopRecordingFileCalls(), TArray<FString>({Doc, Doc, Doc, Project(TEXT("none.txt"))}))
		<< "a load checks, then reads; path arithmetic asks nothing";
	Files.FileExists(*Doc);
	EXPECT_EQ(StandIn::StopRecordingFileCalls(), TArray<FString>()) << "nothing is kept after a recording ends";

	// Left running on purpose, so that the reset is what ends it and the folder check after it
	// goes unrecorded.
	StandIn::StartRecordingFileCalls();
	StandIn::ResetWorld();
	IFileManager::Get().DirectoryExists(TEXT("/"));
	EXPECT_EQ(StandIn::StopRecordingFileCalls(), TArray<FString>()) << "the world reset ends a recording";
}

TEST_F(FFilesTest, ThePlatformFileReadsAFileThroughAHandleOpenedByOneCall)
{
	IPlatformFile& Platform = FPlatformFileManager::Get().GetPlatformFile();
	WriteProjectFile(TEXT("Saved/Bytes.bin"), TEXT("0123456789"));
	const FString Bytes = Project(TEXT("Saved/Bytes.bin"));
	EXPECT_TRUE(Platform.FileExists(*Bytes));
	EXPECT_EQ(Platform.FileSize(*Bytes), 10);

	// Starts after the two queries above, so that opening the file is the one call left to record.
	StandIn::StartRecordingFileCalls();
	// OpenRead hands over a raw pointer that the caller has to delete; the unique pointer does so
	// when the test ends.
	const TUniquePtr<IFileHandle> Handle(Platform.OpenRead(*Bytes));
	ASSERT_TRUE(Handle.IsValid());
	EXPECT_EQ(Handle->Size(), 10);
	uint8 Head[4] = {};
	EXPECT_TRUE(Handle->Read(Head, 4));
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Head), 4), "0123");
	EXPECT_EQ(Handle->Tell(), 4);
	EXPECT_TRUE(Handle->Seek(8));
	uint8 Tail[4] = {};
	// From offset 8 of 10, a request for four bytes fails as a whole instead of reporting a short
	// read.
	EXPECT_FALSE(Handle->Read(Tail, 4)) << "two bytes remain";
	// Sets the position from the end, so it does not matter where the failed read left it: 10 - 3
	// is offset 7, where the digit '7' is.
	EXPECT_TRUE(Handle->SeekFromEnd(-3));
	EXPECT_TRUE(Handle->Read(Tail, 3));
	EXPECT_EQ(Tail[0], uint8('7'));
	// Offset 11 lies past the ten bytes, and the seek is refused.
	EXPECT_FALSE(Handle->Seek(11));
	EXPECT_FALSE(Handle->Write(Head, 1)) << "a read handle writes nothing";
	EXPECT_EQ(StandIn::StopRecordingFileCalls(), TArray<FString>({Bytes})) << "reads work on the open file";

	// A missing file or a folder opens nothing.
	EXPECT_EQ(Platform.OpenRead(*Project(TEXT("Saved/none.bin"))), nullptr);
	EXPECT_EQ(Platform.OpenRead(*Project(TEXT("Saved"))), nullptr);
	EXPECT_EQ(Platform.FileSize(*Project(TEXT("Saved/none.bin"))), -1);
}
