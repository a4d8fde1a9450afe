// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Failures of the file layer on demand, so that tests can see what code does when one step of its
// file work fails. A failure matches a step and the end of a path; the matching calls fail as the
// platform would report them, and the world reset clears every failure.

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

namespace StandIn
{
	enum class EFileStep : uint8
	{
		// IFileManager::MakeDirectory answers false, whether or not the folder exists.
		MakeDirectory,
		// FFileHelper's saves: the file is opened and truncated, BytesWritten bytes reach it, then
		// the write fails.
		Write,
		// FFileHelper's loads answer false with an empty result.
		Read,
		// IFileManager::Move fails at the rename, after a replaced destination was removed.
		Move,
		// IFileManager::Copy answers COPY_Fail and leaves the destination as it was.
		Copy,
	};

	struct FFileFailure
	{
		EFileStep Step = EFileStep::Write;
		// The path the step works on ends with this text (the destination of a move or copy);
		// empty matches every path.
		FString PathEnding;
		// For Write: the bytes written before the failure.
		int64 BytesWritten = 0;
		// Matching calls that fail, from the next one on; then the failure is spent. -1: every call.
		int32 Count = 1;
	};

	void FailFileStep(const FFileFailure& Failure);
	void ClearFileFailures();
	// Calls that a failure made fail since the world was reset.
	int32 GetNumFailedFileSteps();

	// The paths that the file layer's calls (IFileManager's, FFileHelper's and the platform
	// file's) handed to the file system, in order, from the start of a recording to its end; one
	// entry per file-system query, so a load names its path twice (the existence check, then the
	// read) and an OpenRead once. The world reset ends a recording.
	void StartRecordingFileCalls();
	TArray<FString> StopRecordingFileCalls();
}
