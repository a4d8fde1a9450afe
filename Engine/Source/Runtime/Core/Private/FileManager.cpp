/*
 * Implements file access on std::filesystem and standard streams: queries, changes and listings in
 * IFileManager, whole-file loads and saves in FFileHelper, and a read-only handle from the
 * platform file. Paths are turned into fs::path by ToPath, which also notes them while recording
 * is on. Reads, writes, copies, moves and directory creation ask TakeFileFailure whether a queued
 * test failure applies to them. The recording and the failure queue each have their own mutex and
 * register a world reset on first use. The std::filesystem operations take an error_code, so their
 * failures become return values instead of exceptions.
 */
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"

#include "Containers/StringConv.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/FileStandIn.h"
#include "Templates/Tuple.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
	// Paths is touched only under Mutex. bRecording is atomic so that ToPath can skip the lock
	// while recording is off.
	struct FFileCallRecording
	{
		std::mutex Mutex;
		std::atomic<bool> bRecording{false};
		TArray<FString> Paths;
	};

	FFileCallRecording& GetFileCallRecording()
	{
		static FFileCallRecording Recording;
		// Initialising a static from a lambda registers the reset exactly once, on first use, even
		// when several threads arrive together.
		static const bool bResetRegistered = [] {
			StandIn::RegisterWorldReset(TEXT("FileCallRecording"), 0, [] { StandIn::StopRecordingFileCalls(); });
			return true;
		}();
		(void)bResetRegistered;
		return Recording;
	}

	// Every call that reaches the file system converts its path here first.
	fs::path ToPath(const TCHAR* Path)
	{
		FFileCallRecording& Recording = GetFileCallRecording();
		if (Recording.bRecording.load(std::memory_order_relaxed))
		{
			std::lock_guard<std::mutex> Lock(Recording.Mutex);
			// A null path is recorded as an empty string, so the call still shows up in the list.
			Recording.Paths.Add(Path ? FString(Path) : FString());
		}
		const std::string Utf8 = UE::Core::Private::ConvertTCHARToUTF8(Path, -1);
		// The char8_t string makes fs::path read the bytes as UTF-8. A plain std::string would be
		// read in the platform's narrow encoding, which on Windows is usually a code page.
		return fs::path(std::u8string(Utf8.begin(), Utf8.end()));
	}

	FString FromPath(const fs::path& Path)
	{
		// The generic form uses forward slashes on every platform, so returned paths look the same
		// everywhere.
		const std::u8string Utf8 = Path.generic_u8string();
		const std::string Narrow(Utf8.begin(), Utf8.end());
		return FString(UTF8_TO_TCHAR(Narrow.c_str()));
	}

	FDateTime ToDateTime(fs::file_time_type Time)
	{
		// The epoch of file_clock is left to the library, so the time first moves to the system
		// clock, which counts from 1970. A tick is 100 ns: one second is 1,000,000,000 ns, which
		// gives 10,000,000 ticks.
		const auto System = std::chrono::file_clock::to_sys(Time);
		const int64 Nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(System.time_since_epoch()).count();
		return FDateTime(FDateTime(1970, 1, 1).GetTicks() + Nanoseconds / 100);
	}

	fs::file_time_type FromDateTime(FDateTime Time)
	{
		// Reverses ToDateTime. The nanoseconds must fit in an int64, which covers dates from about
		// 1677 to 2262.
		const int64 Nanoseconds = (Time.GetTicks() - FDateTime(1970, 1, 1).GetTicks()) * 100;
		// The system clock may tick more coarsely than a nanosecond, so the cast can drop the
		// finest digits.
		const std::chrono::system_clock::time_point System{std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(Nanoseconds))};
		return std::chrono::file_clock::from_sys(System);
	}

	bool IsWritable(const fs::path& Path)
	{
		std::error_code Error;
		const fs::perms Permissions = fs::status(Path, Error).permissions();
		// Only the owner's write bit counts, and a path whose status can't be read is treated as
		// not writable.
		return !Error && (Permissions & fs::perms::owner_write) != fs::perms::none;
	}

	void MakeWritable(const fs::path& Path)
	{
		std::error_code Error;
		// Adding leaves the other permission bits as they are. An error is dropped here, and
		// callers go on to their next step regardless.
		fs::permissions(Path, fs::perms::owner_write, fs::perm_options::add, Error);
	}

	// "*" and "?" match as the engine's wildcards do, ignoring case.
	bool MatchesPattern(const FString& Name, const FString& Pattern)
	{
		// "*.*" is handled apart from real wildcards because it must also match names without a
		// dot, such as "README". An empty pattern matches everything too.
		return Pattern.IsEmpty() || Pattern == TEXT("*") || Pattern == TEXT("*.*") || Name.MatchesWildcard(Pattern, ESearchCase::IgnoreCase);
	}

	void SortNames(TArray<FString>& Names)
	{
		// Directory iteration has no specified order, so sorting is what makes listings
		// repeatable.
		Names.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
	}

	// Pending is searched from the oldest entry on. NumFailed counts the failures already dealt
	// out, not those still waiting.
	struct FFileFailures
	{
		std::mutex Mutex;
		TArray<StandIn::FFileFailure> Pending;
		int32 NumFailed = 0;
	};

	FFileFailures& GetFileFailures()
	{
		static FFileFailures Failures;
		static const bool bResetRegistered = [] {
			StandIn::RegisterWorldReset(TEXT("FileFailures"), 0, [] { StandIn::ClearFileFailures(); });
			return true;
		}();
		(void)bResetRegistered;
		return Failures;
	}

	// True when a failure set by a test matches this call; it is then used up by one.
	bool TakeFileFailure(StandIn::EFileStep Step, const TCHAR* Path, int64* OutBytesWritten = nullptr)
	{
		FFileFailures& Failures = GetFileFailures();
		std::lock_guard<std::mutex> Lock(Failures.Mutex);
		for (int32 Index = 0; Index < Failures.Pending.Num(); ++Index)
		{
			StandIn::FFileFailure& Failure = Failures.Pending[Index];
			// An empty PathEnding matches any path, and a null path is compared as an empty
			// string.
			if (Failure.Step != Step || !(Failure.PathEnding.IsEmpty() || FString(Path ? Path : TEXT("")).EndsWith(Failure.PathEnding)))
			{
				continue;
			}
			if (OutBytesWritten)
			{
				*OutBytesWritten = Failure.BytesWritten;
			}
			// A positive Count is the number of calls left to fail: with 2, the second match
			// brings it to 0 and removes the entry. A negative Count never runs down, so that
			// entry stays until ClearFileFailures. Failure refers into the array and must not be
			// used after RemoveAt.
			if (Failure.Count > 0 && --Failure.Count == 0)
			{
				Failures.Pending.RemoveAt(Index);
			}
			++Failures.NumFailed;
			return true;
		}
		return false;
	}
}

void StandIn::FailFileStep(const FFileFailure& Failure)
{
	// TakeFileFailure only counts down from positive values, so an entry queued with 0 would fail
	// its calls without end. It is ignored here instead.
	if (Failure.Count == 0)
	{
		return;
	}
	FFileFailures& Failures = GetFileFailures();
	std::lock_guard<std::mutex> Lock(Failures.Mutex);
	Failures.Pending.Add(Failure);
}

void StandIn::ClearFileFailures()
{
	FFileFailures& Failures = GetFileFailures();
	std::lock_guard<std::mutex> Lock(Failures.Mutex);
	Failures.Pending.Empty();
	Failures.NumFailed = 0;
}

int32 StandIn::GetNumFailedFileSteps()
{
	FFileFailures& Failures = GetFileFailures();
	std::lock_guard<std::mutex> Lock(Failures.Mutex);
	return Failures.NumFailed;
}

void StandIn::StartRecordingFileCalls()
{
	FFileCallRecording& Recording = GetFileCallRecording();
	std::lock_guard<std::mutex> Lock(Recording.Mutex);
	// Starts from an empty list, whatever an earlier recording or a late ToPath call left there.
	Recording.Paths.Empty();
	Recording.bRecording = true;
}

TArray<FString> StandIn::StopRecordingFileCalls()
{
	FFileCallRecording& Recording = GetFileCallRecording();
	std::lock_guard<std::mutex> Lock(Recording.Mutex);
	Recording.bRecording = false;
	// The return value is built before Lock is destroyed, so Paths is still moved out under the
	// mutex.
	return MoveTemp(Recording.Paths);
}

IFileManager& IFileManager::Get()
{
	static IFileManager Instance;
	return Instance;
}

bool IFileManager::FileExists(const TCHAR* Filename)
{
	std::error_code Error;
	// A null name is answered before ToPath runs, so it is never recorded.
	return Filename && fs::is_regular_file(ToPath(Filename), Error);
}

bool IFileManager::DirectoryExists(const TCHAR* Directory)
{
	std::error_code Error;
	// An empty name is refused as well as null, without reaching the file system or the recording.
	return Directory && *Directory && fs::is_directory(ToPath(Directory), Error);
}

int64 IFileManager::FileSize(const TCHAR* Filename)
{
	std::error_code Error;
	const fs::path Path = ToPath(Filename);
	// A directory, a missing path and a failed query all give -1, so 0 means a file that is really
	// empty.
	if (!fs::is_regular_file(Path, Error))
	{
		return -1;
	}
	const uintmax_t Size = fs::file_size(Path, Error);
	return Error ? -1 : int64(Size);
}

FDateTime IFileManager::GetTimeStamp(const TCHAR* Path)
{
	std::error_code Error;
	const fs::file_time_type Time = fs::last_write_time(ToPath(Path), Error);
	// A path whose time can't be read gives the minimum date, which compares as older than any
	// real file.
	return Error ? FDateTime::MinValue() : ToDateTime(Time);
}

bool IFileManager::SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp)
{
	std::error_code Error;
	fs::last_write_time(ToPath(Path), FromDateTime(TimeStamp), Error);
	return !Error;
}

FDateTime IFileManager::GetAccessTimeStamp(const TCHAR* Path)
{
	// std::filesystem offers no access time, so the last write time takes its place.
	return GetTimeStamp(Path);
}

FFileStatData IFileManager::GetStatData(const TCHAR* FilenameOrDirectory)
{
	FFileStatData Data;
	std::error_code Error;
	const fs::path Path = ToPath(FilenameOrDirectory);
	// One status query serves the existence, directory and read-only answers, so these agree with
	// each other.
	const fs::file_status Status = fs::status(Path, Error);
	if (Error || !fs::exists(Status))
	{
		return Data;
	}
	Data.bIsValid = true;
	Data.bIsDirectory = fs::is_directory(Status);
	Data.bIsReadOnly = (Status.permissions() & fs::perms::owner_write) == fs::perms::none;
	// Directories report -1. When fs::file_size fails it returns uintmax_t(-1), which the cast
	// also turns into -1.
	Data.FileSize = Data.bIsDirectory ? -1 : int64(fs::file_size(Path, Error));
	// The last write time is the only one std::filesystem provides, so it fills all three time
	// fields.
	const FDateTime Modified = ToDateTime(fs::last_write_time(Path, Error));
	Data.ModificationTime = Modified;
	Data.AccessTime = Modified;
	Data.CreationTime = Modified;
	return Data;
}

bool IFileManager::IsReadOnly(const TCHAR* Filename)
{
	std::error_code Error;
	const fs::path Path = ToPath(Filename);
	// The existence test keeps a missing file from being reported as read-only.
	return fs::exists(Path, Error) && !IsWritable(Path);
}

bool IFileManager::SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue)
{
	std::error_code Error;
	// Clears or sets the write bits of owner, group and others together. Lifting read-only
	// therefore grants all three, whichever of them were set before.
	fs::permissions(ToPath(Filename), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
		bNewReadOnlyValue ? fs::perm_options::remove : fs::perm_options::add, Error);
	return !Error;
}

bool IFileManager::MakeDirectory(const TCHAR* Path, bool bTree)
{
	// A queued failure is taken before anything is touched, so it can fail the call even when the
	// directory already exists.
	if (TakeFileFailure(StandIn::EFileStep::MakeDirectory, Path))
	{
		return false;
	}
	std::error_code Error;
	const fs::path Directory = ToPath(Path);
	if (fs::is_directory(Directory, Error))
	{
		return true;
	}
	// With bTree missing parents are created too. Without it the parent must already exist.
	if (bTree)
	{
		fs::create_directories(Directory, Error);
	}
	else
	{
		fs::create_directory(Directory, Error);
	}
	// Success is judged by the end state, not by the create call, so a directory that someone else
	// made in the meantime also counts.
	return fs::is_directory(Directory, Error);
}

bool IFileManager::DeleteDirectory(const TCHAR* Path, bool bRequireExists, bool bTree)
{
	std::error_code Error;
	const fs::path Directory = ToPath(Path);
	if (!fs::is_directory(Directory, Error))
	{
		// A file at this path also ends up here: it is left alone and the directory counts as
		// absent.
		return !bRequireExists;
	}
	if (bTree)
	{
		fs::remove_all(Directory, Error);
	}
	else
	{
		// fs::remove deletes only an empty directory. One with contents stays, and the check below
		// then returns false.
		fs::remove(Directory, Error);
	}
	return !fs::exists(Directory, Error);
}

bool IFileManager::Delete(const TCHAR* Filename, bool bRequireExists, bool bEvenReadOnly, bool bQuiet)
{
	(void)bQuiet;
	std::error_code Error;
	const fs::path Path = ToPath(Filename);
	// A directory counts as absent here, so Delete never removes one.
	if (!fs::is_regular_file(Path, Error))
	{
		return !bRequireExists;
	}
	if (!IsWritable(Path))
	{
		if (!bEvenReadOnly)
		{
			return false;
		}
		// Some platforms refuse to remove a file without write permission, so the permission is
		// added first.
		MakeWritable(Path);
	}
	return fs::remove(Path, Error) && !Error;
}

bool IFileManager::Move(const TCHAR* Dest, const TCHAR* Src, bool bReplace, bool bEvenIfReadOnly, bool bAttributes, bool bDoNotRetryOrError)
{
	(void)bAttributes;
	(void)bDoNotRetryOrError;
	std::error_code Error;
	const fs::path From = ToPath(Src);
	const fs::path To = ToPath(Dest);
	// The source is checked before anything changes, so a missing source leaves the destination in
	// place.
	if (!fs::exists(From, Error))
	{
		return false;
	}
	if (fs::exists(To, Error))
	{
		if (!bReplace)
		{
			return false;
		}
		// An existing destination needs bReplace, and a read-only one needs bEvenIfReadOnly as
		// well.
		if (!IsWritable(To))
		{
			if (!bEvenIfReadOnly)
			{
				return false;
			}
			MakeWritable(To);
		}
		fs::remove(To, Error);
	}
	// The result is not checked: a bare file name has an empty path, for which MakeDirectory
	// returns false although the move can still work. A queued MakeDirectory failure can be used
	// up by this call.
	MakeDirectory(*FPaths::GetPath(Dest), true);
	// The failure is matched against Dest, not Src. It strikes after an old destination was
	// removed, so a test sees the state with the destination gone and the source still there.
	if (TakeFileFailure(StandIn::EFileStep::Move, Dest))
	{
		return false;
	}
	// A rename can't cross volumes, so on failure the file is copied and the source removed.
	// copy_file takes regular files only, so a directory that can't be renamed makes the move
	// fail.
	fs::rename(From, To, Error);
	if (Error)
	{
		Error.clear();
		fs::copy_file(From, To, fs::copy_options::overwrite_existing, Error);
		if (Error)
		{
			return false;
		}
		fs::remove(From, Error);
	}
	return true;
}

uint32 IFileManager::Copy(const TCHAR* Dest, const TCHAR* Src, bool bReplace, bool bEvenIfReadOnly, bool bAttributes, void* Progress, uint32 ReadFlags, uint32 WriteFlags)
{
	(void)bAttributes;
	(void)Progress;
	(void)ReadFlags;
	(void)WriteFlags;
	std::error_code Error;
	const fs::path From = ToPath(Src);
	const fs::path To = ToPath(Dest);
	// The source is tested first, so a missing one does not use up a queued Copy failure.
	if (!fs::is_regular_file(From, Error) || TakeFileFailure(StandIn::EFileStep::Copy, Dest))
	{
		return COPY_Fail;
	}
	if (fs::exists(To, Error))
	{
		if (!bReplace)
		{
			return COPY_Fail;
		}
		if (!IsWritable(To))
		{
			if (!bEvenIfReadOnly)
			{
				return COPY_Fail;
			}
			// Overwriting opens the existing file for writing, which a read-only file would
			// refuse. Unlike Move, the old file is not removed beforehand.
			MakeWritable(To);
		}
	}
	MakeDirectory(*FPaths::GetPath(Dest), true);
	fs::copy_file(From, To, fs::copy_options::overwrite_existing, Error);
	return Error ? COPY_Fail : COPY_OK;
}

void IFileManager::FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool bFiles, bool bDirectories)
{
	FString Wildcard = Filename;
	FPaths::NormalizeFilename(Wildcard);
	FString Directory = FPaths::GetPath(Wildcard);
	const FString Pattern = FPaths::GetCleanFilename(Wildcard);
	if (Directory.IsEmpty())
	{
		Directory = TEXT(".");
	}
	std::error_code Error;
	TArray<FString> Found;
	// A directory that can't be opened sets Error and yields the end iterator, so nothing is
	// added. If a later step fails, the names found so far are still returned.
	for (fs::directory_iterator It(ToPath(*Directory), Error), End; !Error && It != End; It.increment(Error))
	{
		const bool bIsDirectory = It->is_directory(Error);
		const bool bIsFile = It->is_regular_file(Error);
		const FString Name = FromPath(It->path().filename());
		if (((bFiles && bIsFile) || (bDirectories && bIsDirectory)) && MatchesPattern(Name, Pattern))
		{
			// Only the bare name is stored, whereas FindFilesRecursive stores whole paths.
			Found.Add(Name);
		}
	}
	// Only the new names are sorted. Entries the caller already had in FileNames stay in front, in
	// their own order.
	SortNames(Found);
	FileNames.Append(Found);
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	FString Extension = FileExtension ? FileExtension : TEXT("");
	// "*.txt", ".txt" and "txt" all end up as the pattern "*.txt": the first loses "*" and then
	// ".", leaving "txt". A null or empty extension gives "*", which matches every file.
	Extension.RemoveFromStart(TEXT("*"));
	Extension.RemoveFromStart(TEXT("."));
	const FString Pattern = Extension.IsEmpty() ? FString(TEXT("*")) : TEXT("*.") + Extension;
	FindFiles(FoundFiles, *(FString(Directory) / Pattern), true, false);
}

void IFileManager::FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool bFiles, bool bDirectories, bool bClearFileNames)
{
	if (bClearFileNames)
	{
		FileNames.Reset();
	}
	std::error_code Error;
	TArray<FString> Found;
	// By default this iterator does not enter directories reached through symbolic links.
	for (fs::recursive_directory_iterator It(ToPath(StartDirectory), Error), End; !Error && It != End; It.increment(Error))
	{
		const bool bIsDirectory = It->is_directory(Error);
		const bool bIsFile = It->is_regular_file(Error);
		// The pattern is tested against the last path component alone. A directory that doesn't
		// match is still searched.
		if (((bFiles && bIsFile) || (bDirectories && bIsDirectory)) && MatchesPattern(FromPath(It->path().filename()), Filename))
		{
			// The stored path begins with StartDirectory as the caller gave it, so a relative
			// start gives relative results.
			Found.Add(FromPath(It->path()));
		}
	}
	SortNames(Found);
	FileNames.Append(Found);
}

bool IFileManager::IterateDirectory(const TCHAR* Directory, TFunctionRef<bool(const TCHAR*, bool)> Visitor)
{
	std::error_code Error;
	// Entries are gathered before the first visit, so Visitor may create or delete files without
	// disturbing the iteration, and it sees them in sorted order.
	TArray<TPair<FString, bool>> Entries;
	for (fs::directory_iterator It(ToPath(Directory), Error), End; !Error && It != End; It.increment(Error))
	{
		Entries.Add({FromPath(It->path()), It->is_directory(Error)});
	}
	// A listing that fails part way returns false before Visitor has been called at all.
	if (Error)
	{
		return false;
	}
	Entries.Sort([](const TPair<FString, bool>& A, const TPair<FString, bool>& B) { return A.Key.Compare(B.Key, ESearchCase::CaseSensitive) < 0; });
	for (const TPair<FString, bool>& Entry : Entries)
	{
		// Visitor returns false to stop early, so a false result means either a stopped visit or a
		// failed listing.
		if (!Visitor(*Entry.Key, Entry.Value))
		{
			return false;
		}
	}
	return true;
}

FString IFileManager::ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(Filename);
}

FString IFileManager::ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(Filename);
}

namespace
{
	bool ReadAllBytes(const TCHAR* Filename, std::string& OutBytes)
	{
		if (TakeFileFailure(StandIn::EFileStep::Read, Filename))
		{
			return false;
		}
		// Binary mode keeps the bytes exact: text mode on Windows would turn "\r\n" into "\n".
		std::ifstream Stream(ToPath(Filename), std::ios::binary);
		if (!Stream)
		{
			return false;
		}
		OutBytes.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
		return !Stream.bad();
	}

	// The order matters: refusals come first and change nothing, then the directory is made, and
	// only then is the file opened, which creates or truncates it.
	bool WriteAllBytes(const TCHAR* Filename, const void* Data, std::size_t Size, uint32 WriteFlags)
	{
		std::error_code Error;
		const fs::path Path = ToPath(Filename);
		const bool bExists = fs::exists(Path, Error);
		// This flag wins over the others: an existing file is refused even when appending.
		if (bExists && (WriteFlags & FILEWRITE_NoReplaceExisting))
		{
			return false;
		}
		if (bExists && !IsWritable(Path))
		{
			if (!(WriteFlags & FILEWRITE_EvenIfReadOnly))
			{
				return false;
			}
			MakeWritable(Path);
		}
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
		int64 BytesBeforeFailure = 0;
		// The failure is taken here but acted on only after the file is open, so a failed write
		// leaves a partial file, as a real one can.
		const bool bFails = TakeFileFailure(StandIn::EFileStep::Write, Filename, &BytesBeforeFailure);
		std::ofstream Stream(Path, std::ios::binary | ((WriteFlags & FILEWRITE_Append) ? std::ios::app : std::ios::trunc));
		if (!Stream)
		{
			return false;
		}
		if (bFails)
		{
			// The clamp keeps the length within the buffer: for 4 bytes of data, a BytesWritten of
			// 10 writes 4 and a negative one writes none.
			Stream.write(static_cast<const char*>(Data), std::streamsize(FMath::Clamp<int64>(BytesBeforeFailure, 0, int64(Size))));
			return false;
		}
		Stream.write(static_cast<const char*>(Data), std::streamsize(Size));
		return bool(Stream);
	}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	(void)Flags;
	// Cleared up front, so a failed load leaves an empty array and not the old contents.
	Result.Reset();
	std::string Bytes;
	// The existence test rejects directories and keeps a missing file from using up a queued Read
	// failure. As both calls go through ToPath, a successful load is recorded as two paths.
	if (!Filename || !IFileManager::Get().FileExists(Filename) || !ReadAllBytes(Filename, Bytes))
	{
		return false;
	}
	// The size is narrowed to int32, so the file must be smaller than 2 GiB.
	Result.Append(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
	return true;
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	// FF FE marks UTF-16 with the low byte first: after the mark, 41 00 becomes 0x0041, "A".
	if (Size >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE)
	{
		std::u16string Text;
		// The bound requires a full pair, so an odd byte at the end is dropped.
		for (int32 Index = 2; Index + 1 < Size; Index += 2)
		{
			Text.push_back(char16_t(Buffer[Index] | (Buffer[Index + 1] << 8)));
		}
		Result = FString(int32(Text.size()), Text.data());
		return;
	}
	// FE FF marks the opposite byte order, where "A" is stored as 00 41.
	if (Size >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF)
	{
		std::u16string Text;
		for (int32 Index = 2; Index + 1 < Size; Index += 2)
		{
			Text.push_back(char16_t((Buffer[Index] << 8) | Buffer[Index + 1]));
		}
		Result = FString(int32(Text.size()), Text.data());
		return;
	}
	int32 Start = 0;
	if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
	{
		Start = 3;
	}
	// Without a UTF-16 mark the bytes are read as UTF-8, which covers plain ASCII too. The length
	// is passed along, so the buffer needs no terminating zero.
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Buffer + Start), Size - Start);
	Result = FString(Converted.Length(), Converted.Get());
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
	(void)VerifyFlags;
	(void)ReadFlags;
	TArray<uint8> Bytes;
	// On failure Result keeps its old value, unlike the array in LoadFileToArray.
	if (!LoadFileToArray(Bytes, Filename))
	{
		return false;
	}
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	// The true argument drops empty lines, so an index in Result need not be the line number in
	// the file.
	Text.ParseIntoArrayLines(Result, true);
	return true;
}

bool FFileHelper::SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	(void)FileManager;
	return Filename && WriteAllBytes(Filename, Array.GetData(), std::size_t(Array.Num()), WriteFlags);
}

bool FFileHelper::SaveStringToFile(FStringView String, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	(void)FileManager;
	if (!Filename)
	{
		return false;
	}
	bool bPureAnsi = true;
	for (TCHAR Char : String)
	{
		bPureAnsi = bPureAnsi && Char < 0x80;
	}
	// Text below 0x80 is saved one byte per character, anything else as UTF-16: "abc" takes 3
	// bytes, while "é" becomes FF FE E9 00.
	if (EncodingOptions == EEncodingOptions::AutoDetect)
	{
		EncodingOptions = bPureAnsi ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
	}
	std::string Bytes;
	switch (EncodingOptions)
	{
	case EEncodingOptions::ForceAnsi:
		Bytes = UE::Core::Private::ConvertTCHARToAnsi(String.GetData(), String.Len());
		break;
	case EEncodingOptions::ForceUnicode:
		// The mark and the low-byte-first order are what BufferToString expects, so saved text
		// loads back unchanged.
		Bytes = "\xFF\xFE";
		for (TCHAR Char : String)
		{
			Bytes.push_back(char(Char & 0xFF));
			Bytes.push_back(char(Char >> 8));
		}
		break;
	case EEncodingOptions::ForceUTF8:
		Bytes.assign("\xEF\xBB\xBF");
		Bytes.append(UE::Core::Private::ConvertTCHARToUTF8(String.GetData(), String.Len()));
		break;
	case EEncodingOptions::ForceUTF8WithoutBOM:
	// AutoDetect was replaced above and can't arrive here. Its label only completes the switch.
	case EEncodingOptions::AutoDetect:
		Bytes = UE::Core::Private::ConvertTCHARToUTF8(String.GetData(), String.Len());
		break;
	}
	return WriteAllBytes(Filename, Bytes.data(), Bytes.size(), WriteFlags);
}

bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	FString Text;
	for (const FString& Line : Lines)
	{
		// Every line gets an ending, the last one included: "a" and "b" give "a\r\nb\r\n".
		Text += Line + TEXT("\r\n");
	}
	return SaveStringToFile(Text, Filename, EncodingOptions, FileManager, WriteFlags);
}

namespace
{
	// A file read through a standard stream; one file-system call opens it, the rest work on the
	// open stream.
	class FStandInReadHandle final : public IFileHandle
	{
	public:
		// Takes over the open stream, which closes with the handle. The size is the one measured
		// at opening and does not follow later changes to the file.
		explicit FStandInReadHandle(std::ifstream&& InStream, int64 InSize) : Stream(MoveTemp(InStream)), FileSizeBytes(InSize) {}

		int64 Tell() override
		{
			// A read past the end leaves the stream in a failed state, in which tellg returns -1,
			// so the state is cleared first.
			Stream.clear();
			return int64(Stream.tellg());
		}
		bool Seek(int64 NewPosition) override
		{
			// The end itself is a valid position, though a read of one or more bytes from there
			// fails.
			if (NewPosition < 0 || NewPosition > FileSizeBytes)
			{
				return false;
			}
			Stream.clear();
			return bool(Stream.seekg(std::streamoff(NewPosition)));
		}
		// Offsets are zero or negative: -4 in a 10-byte file seeks to 6.
		bool SeekFromEnd(int64 NewPositionRelativeToEnd) override { return Seek(FileSizeBytes + NewPositionRelativeToEnd); }
		bool Read(uint8* Destination, int64 BytesToRead) override
		{
			if (BytesToRead < 0 || (BytesToRead > 0 && !Destination))
			{
				return false;
			}
			Stream.read(reinterpret_cast<char*>(Destination), std::streamsize(BytesToRead));
			// A short read returns false, but the bytes that were there are already in
			// Destination. Later reads fail too until Seek or Tell clears the stream.
			return int64(Stream.gcount()) == BytesToRead;
		}
		bool Write(const uint8*, int64) override { return false; }
		bool Flush(const bool) override { return false; }
		bool Truncate(int64) override { return false; }
		int64 Size() override { return FileSizeBytes; }

	private:
		std::ifstream Stream;
		int64 FileSizeBytes = 0;
	};

	class FStandInPlatformFile final : public IPlatformFile
	{
	public:
		bool FileExists(const TCHAR* Filename) override { return IFileManager::Get().FileExists(Filename); }
		int64 FileSize(const TCHAR* Filename) override { return IFileManager::Get().FileSize(Filename); }
		// The caller owns the returned handle. Queued Read failures are not consulted here, only
		// in ReadAllBytes.
		IFileHandle* OpenRead(const TCHAR* Filename, bool) override
		{
			if (!Filename)
			{
				return nullptr;
			}
			std::error_code Error;
			const fs::path Path = ToPath(Filename);
			if (!fs::is_regular_file(Path, Error))
			{
				return nullptr;
			}
			const uintmax_t Size = fs::file_size(Path, Error);
			std::ifstream Stream(Path, std::ios::binary);
			if (Error || !Stream.is_open())
			{
				return nullptr;
			}
			return new FStandInReadHandle(MoveTemp(Stream), int64(Size));
		}
	};
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Instance;
	return Instance;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	static FStandInPlatformFile PlatformFile;
	return PlatformFile;
}
