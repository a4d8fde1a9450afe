/*
 * Builds the engine and project directories from the shared core state and takes paths apart,
 * cleans and compares them as strings. The directory getters build on one another, so a changed
 * root, project file or saved directory shows in those derived from it. Comparisons first pass
 * through ConvertRelativePathToFull, which makes separators uniform, resolves relative parts and
 * removes double slashes. The disk is consulted only by the existence checks and by
 * CreateTempFilename, which uses one of them.
 */
#include "Misc/Paths.h"

#include "CoreState.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Internationalization/Text.h"

namespace
{
	FString Root()
	{
		const FString& RootDir = UE::Core::Private::GetCoreState().RootDir;
		return RootDir.IsEmpty() ? FString(TEXT("/")) : RootDir;
	}

	int32 FindLastSeparator(const FString& Path)
	{
		for (int32 Index = Path.Len() - 1; Index >= 0; --Index)
		{
			if (Path[Index] == TEXT('/') || Path[Index] == TEXT('\\'))
			{
				return Index;
			}
		}
		// Callers rely on INDEX_NONE being below 0: a dot at any position then counts as after the
		// separator when the path has none.
		return INDEX_NONE;
	}
}

FString FPaths::RootDir()
{
	return Root();
}

FString FPaths::EngineDir()
{
	return Root() / TEXT("Engine/");
}

FString FPaths::EngineContentDir()
{
	return EngineDir() / TEXT("Content/");
}

FString FPaths::EngineConfigDir()
{
	return EngineDir() / TEXT("Config/");
}

FString FPaths::EngineSavedDir()
{
	return EngineDir() / TEXT("Saved/");
}

FString FPaths::EnginePluginsDir()
{
	return EngineDir() / TEXT("Plugins/");
}

FString FPaths::ProjectDir()
{
	const FString& ProjectFile = UE::Core::Private::GetCoreState().ProjectFile;
	// GetPath drops the final slash, so it is put back: "/Games/Demo/Demo.uproject" gives
	// "/Games/Demo/".
	return ProjectFile.IsEmpty() ? Root() / TEXT("Project/") : GetPath(ProjectFile) + TEXT("/");
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() / TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() / TEXT("Config/");
}

FString FPaths::ProjectSavedDir()
{
	const FString& Redirected = UE::Core::Private::GetCoreState().ProjectSavedDir;
	// A redirected directory also moves the logs and the generated config, which are built on this
	// one.
	return Redirected.IsEmpty() ? ProjectDir() / TEXT("Saved/") : Redirected;
}

FString FPaths::ProjectIntermediateDir()
{
	return ProjectDir() / TEXT("Intermediate/");
}

FString FPaths::ProjectPluginsDir()
{
	return ProjectDir() / TEXT("Plugins/");
}

FString FPaths::ProjectLogDir()
{
	return ProjectSavedDir() / TEXT("Logs/");
}

FString FPaths::GeneratedConfigDir()
{
	return ProjectSavedDir() / TEXT("Config/");
}

FString FPaths::GameAgnosticSavedDir()
{
	return EngineSavedDir();
}

FString FPaths::GetProjectFilePath()
{
	const FString& ProjectFile = UE::Core::Private::GetCoreState().ProjectFile;
	return ProjectFile.IsEmpty() ? ProjectDir() / TEXT("TavroSettingsDemo.uproject") : ProjectFile;
}

FString FPaths::LaunchDir()
{
	return FPlatformProcess::BaseDir();
}

bool FPaths::FileExists(const FString& Filename)
{
	return IFileManager::Get().FileExists(*Filename);
}

bool FPaths::DirectoryExists(const FString& Directory)
{
	return IFileManager::Get().DirectoryExists(*Directory);
}

bool FPaths::IsDrive(const FString& Path)
{
	return (Path.Len() == 2 || (Path.Len() == 3 && (Path[2] == TEXT('/') || Path[2] == TEXT('\\')))) && FChar::IsAlpha(Path[0]) && Path[1] == TEXT(':');
}

bool FPaths::IsRelative(const FString& Path)
{
	const bool bRooted = Path.StartsWith(TEXT("/"), ESearchCase::CaseSensitive) || Path.StartsWith(TEXT("\\\\"), ESearchCase::CaseSensitive) ||
		(Path.Len() >= 2 && FChar::IsAlpha(Path[0]) && Path[1] == TEXT(':'));
	return !bRooted;
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	const int32 Separator = FindLastSeparator(Path);
	return Separator == INDEX_NONE ? Path : Path.Mid(Separator + 1);
}

FString FPaths::GetBaseFilename(const FString& Path, bool bRemovePath)
{
	FString Name = bRemovePath ? GetCleanFilename(Path) : Path;
	int32 Dot = INDEX_NONE;
	// A dot before the last separator belongs to a directory, so with the path kept "v1.2/Readme"
	// stays whole, while "Maps/Town.umap" becomes "Maps/Town".
	if (Name.FindLastChar(TEXT('.'), Dot) && Dot > FindLastSeparator(Name))
	{
		Name.LeftInline(Dot);
	}
	return Name;
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	const FString Filename = GetCleanFilename(Path);
	int32 Dot = INDEX_NONE;
	if (Filename.FindLastChar(TEXT('.'), Dot))
	{
		return Filename.Mid(bIncludeDot ? Dot : Dot + 1);
	}
	return FString();
}

FString FPaths::GetPath(const FString& Path)
{
	const int32 Separator = FindLastSeparator(Path);
	return Separator == INDEX_NONE ? FString() : Path.Left(Separator);
}

FString FPaths::GetPathLeaf(const FString& Path)
{
	FString Trimmed = Path;
	// Trailing separators would leave an empty leaf: "/Game/Maps/" is cut to "/Game/Maps" and
	// gives "Maps".
	while (Trimmed.Len() > 1 && (Trimmed.EndsWith(TEXT("/")) || Trimmed.EndsWith(TEXT("\\"))))
	{
		Trimmed.LeftChopInline(1);
	}
	return GetCleanFilename(Trimmed);
}

FString FPaths::ChangeExtension(const FString& Path, const FString& NewExtension)
{
	const int32 Separator = FindLastSeparator(Path);
	int32 Dot = INDEX_NONE;
	// Replaces an existing extension only: "a/b.txt" with "log" or ".log" gives "a/b.log", but
	// "a/b" comes back unchanged. An empty new extension removes the old one together with its
	// dot.
	if (Path.FindLastChar(TEXT('.'), Dot) && Dot > Separator)
	{
		FString Result = Path.Left(Dot);
		if (!NewExtension.IsEmpty())
		{
			if (NewExtension[0] != TEXT('.'))
			{
				Result += TEXT(".");
			}
			Result += NewExtension;
		}
		return Result;
	}
	return Path;
}

FString FPaths::SetExtension(const FString& Path, const FString& NewExtension)
{
	const int32 Separator = FindLastSeparator(Path);
	int32 Dot = INDEX_NONE;
	// Unlike ChangeExtension, this adds an extension where there was none: "a/b" with "log" gives
	// "a/b.log".
	FString Result = (Path.FindLastChar(TEXT('.'), Dot) && Dot > Separator) ? Path.Left(Dot) : Path;
	if (!NewExtension.IsEmpty())
	{
		if (NewExtension[0] != TEXT('.'))
		{
			Result += TEXT(".");
		}
		Result += NewExtension;
	}
	return Result;
}

void FPaths::Split(const FString& Path, FString& OutPath, FString& OutFilename, FString& OutExtension)
{
	// OutPath is written before Path is read again, so the outputs must not be the same string as
	// Path.
	OutPath = GetPath(Path);
	OutFilename = GetBaseFilename(Path);
	OutExtension = GetExtension(Path);
}

void FPaths::NormalizeFilename(FString& Path)
{
	Path.ReplaceCharInline(TEXT('\\'), TEXT('/'), ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& Path)
{
	NormalizeFilename(Path);
	// The slash stays on "/" and "C:/", where removing it would change what the path means.
	if (Path.EndsWith(TEXT("/")) && !Path.EndsWith(TEXT("//")) && !Path.EndsWith(TEXT(":/")) && Path.Len() > 1)
	{
		Path.LeftChopInline(1);
	}
}

bool FPaths::CollapseRelativeDirectories(FString& Path)
{
	FString Normalized = Path;
	NormalizeFilename(Normalized);
	const bool bRooted = Normalized.StartsWith(TEXT("/"));
	const bool bTrailing = Normalized.EndsWith(TEXT("/"));
	TArray<FString> Parts;
	Normalized.ParseIntoArray(Parts, TEXT("/"), true);
	TArray<FString> Out;
	for (const FString& Part : Parts)
	{
		if (Part == TEXT("."))
		{
			continue;
		}
		if (Part == TEXT(".."))
		{
			// A ".." with nothing before it to cancel, or only a drive such as "C:", cannot be
			// resolved; the call fails and Path keeps its old value. Otherwise "/a/b/../c/" drops
			// b and becomes "/a/c/".
			if (Out.IsEmpty() || Out.Last() == TEXT("..") || (Out.Num() == 1 && Out[0].EndsWith(TEXT(":"))))
			{
				return false;
			}
			Out.Pop();
			continue;
		}
		Out.Add(Part);
	}
	FString Result = bRooted ? TEXT("/") : TEXT("");
	Result += FString::Join(Out, TEXT("/"));
	// With no parts left, a rooted path is already "/" and a second slash would double it.
	if (bTrailing && !Out.IsEmpty())
	{
		Result += TEXT("/");
	}
	Path = Result;
	return true;
}

void FPaths::RemoveDuplicateSlashes(FString& Path)
{
	// One pass can leave new pairs, as "////" becomes "//", so it repeats until none remain.
	while (Path.Contains(TEXT("//"), ESearchCase::CaseSensitive))
	{
		Path.ReplaceInline(TEXT("//"), TEXT("/"), ESearchCase::CaseSensitive);
	}
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
	return ConvertRelativePathToFull(FPlatformProcess::BaseDir(), Path);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& Path)
{
	FString Full = Path;
	// Must come before IsRelative, which does not count a single leading backslash as rooted.
	NormalizeFilename(Full);
	if (IsRelative(Full))
	{
		FString Base = BasePath;
		NormalizeFilename(Base);
		Full = Base / Full;
	}
	CollapseRelativeDirectories(Full);
	RemoveDuplicateSlashes(Full);
	return Full;
}

bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	FString Target = ConvertRelativePathToFull(InPath);
	// InRelativeTo is taken as a file and its last part is dropped, so a directory has to be
	// passed with a trailing slash.
	FString From = ConvertRelativePathToFull(GetPath(ConvertRelativePathToFull(InRelativeTo)) + TEXT("/"));
	TArray<FString> TargetParts;
	TArray<FString> FromParts;
	Target.ParseIntoArray(TargetParts, TEXT("/"), true);
	From.ParseIntoArray(FromParts, TEXT("/"), true);
	// Different first parts, such as two drives, have no relative path between them; InPath is
	// left alone.
	if (!TargetParts.IsEmpty() && !FromParts.IsEmpty() && !TargetParts[0].Equals(FromParts[0], ESearchCase::IgnoreCase))
	{
		return false;
	}
	int32 Common = 0;
	while (Common < TargetParts.Num() && Common < FromParts.Num() && TargetParts[Common].Equals(FromParts[Common], ESearchCase::IgnoreCase))
	{
		++Common;
	}
	FString Result;
	// One "../" for each directory of From beyond the common start, then the rest of the target.
	// "/a/b/c.txt" relative to "/a/d/e.txt" shares only a, climbs out of d and gives "../b/c.txt".
	for (int32 Index = Common; Index < FromParts.Num(); ++Index)
	{
		Result += TEXT("../");
	}
	for (int32 Index = Common; Index < TargetParts.Num(); ++Index)
	{
		Result += TargetParts[Index];
		if (Index + 1 < TargetParts.Num())
		{
			Result += TEXT("/");
		}
	}
	InPath = Result;
	return true;
}

void FPaths::MakeStandardFilename(FString& Path)
{
	Path = ConvertRelativePathToFull(Path);
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	FString A = ConvertRelativePathToFull(PathA);
	FString B = ConvertRelativePathToFull(PathB);
	// Makes "/a/b/" and "/a/b" compare equal.
	NormalizeDirectoryName(A);
	NormalizeDirectoryName(B);
	return A.Equals(B, ESearchCase::IgnoreCase);
}

bool FPaths::IsUnderDirectory(const FString& Path, const FString& Directory)
{
	FString FullPath = ConvertRelativePathToFull(Path);
	FString FullDirectory = ConvertRelativePathToFull(Directory);
	NormalizeDirectoryName(FullDirectory);
	if (!FullPath.StartsWith(FullDirectory))
	{
		return false;
	}
	// A matching prefix is not enough: "/a/bc" starts with "/a/b" but has 'c' where a slash is
	// needed. The directory itself counts as under itself, and the last test covers roots that
	// keep their slash.
	return FullPath.Len() == FullDirectory.Len() || FullPath[FullDirectory.Len()] == TEXT('/') || FullDirectory.EndsWith(TEXT("/"));
}

bool FPaths::ValidatePath(const FString& Path, FText* OutReason)
{
	static const TCHAR InvalidCharacters[] = TEXT("<>\"|?*");
	for (TCHAR Char : Path)
	{
		// Control characters are refused along with the listed ones. The colon is not listed, so
		// drive paths pass, as does an empty path.
		if (Char < 32 || FCString::Strchr(InvalidCharacters, Char))
		{
			if (OutReason)
			{
				*OutReason = FText::FromString(FString::Printf(TEXT("Path contains the invalid character '%c'."), Char));
			}
			return false;
		}
	}
	return true;
}

FString FPaths::CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix, const TCHAR* Extension)
{
	for (uint32 Counter = 0;; ++Counter)
	{
		// The counter is written as eight hex digits, so 26 gives "0000001A". The file is not
		// created here: until the caller creates it, another call with the same arguments can
		// return the same name.
		const FString Candidate = FString(Path) / FString::Printf(TEXT("%s%08X%s"), Prefix, Counter, Extension);
		if (!FileExists(Candidate))
		{
			return Candidate;
		}
	}
}
