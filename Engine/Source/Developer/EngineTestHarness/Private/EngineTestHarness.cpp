#include "EngineTestHarness.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "HAL/FileManager.h"
#include "Misc/App.h"
#include "Misc/CoreDelegates.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"
#include "StandIn/FrameStandIn.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
	class FCaptureDevice final : public FOutputDevice
	{
	public:
		void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			FCapturedLogLine Line;
			Line.Category = Category;
			// The mask drops flag bits carried beside the level, so that captured lines compare
			// equal to plain verbosity values.
			Line.Verbosity = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
			Line.Message = Text;
			if (bEcho)
			{
				std::fprintf(stderr, "%s: %s: %s\n", TCHAR_TO_UTF8(*Category.ToString()), TCHAR_TO_UTF8(ToString(Line.Verbosity)), TCHAR_TO_UTF8(Text));
			}
			// The line is built and echoed before the lock is taken, so echoed lines from several
			// threads may appear in another order than the captured ones.
			std::lock_guard<std::mutex> Lock(Mutex);
			Lines.Add(MoveTemp(Line));
		}
		bool CanBeUsedOnAnyThread() const override { return true; }

		mutable std::mutex Mutex;
		TArray<FCapturedLogLine> Lines;
		bool bEcho = std::getenv("TAVRO_ENGINE_LOG") != nullptr;
	};

	FString MakeTemporaryRoot()
	{
		const std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-engine-XXXXXX").string();
		std::string Buffer = Pattern;
		// mkdtemp writes the chosen name over the X characters, so it gets a writable copy;
		// Pattern stays intact for the error message.
		if (!mkdtemp(Buffer.data()))
		{
			std::fprintf(stderr, "Cannot create a temporary folder from %s\n", Pattern.c_str());
			std::abort();
		}
		return FString(UTF8_TO_TCHAR(Buffer.c_str())) + TEXT("/");
	}
}

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the printed types. The quotes make empty strings and trailing spaces visible.
void PrintTo(const FString& String, std::ostream* Stream)
{
	*Stream << '"' << TCHAR_TO_UTF8(*String) << '"';
}

void PrintTo(const FName& Name, std::ostream* Stream)
{
	*Stream << TCHAR_TO_UTF8(*Name.ToString());
}

void PrintTo(const FText& Text, std::ostream* Stream)
{
	*Stream << '"' << TCHAR_TO_UTF8(*Text.ToString()) << '"';
}

::testing::AssertionResult AreStringsIdentical(const char* ActualExpression, const char* ExpectedExpression, const FString& Actual, const FString& Expected)
{
	// FString's == ignores case, so the comparison asks for case explicitly: "Jump" and "jump"
	// differ here.
	if (Actual.Equals(Expected, ESearchCase::CaseSensitive))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << ActualExpression << " is " << ::testing::PrintToString(Actual) << "\n"
										 << ExpectedExpression << " is " << ::testing::PrintToString(Expected);
}

struct FEngineTestWorld::FImpl
{
	FString Root;
	FCaptureDevice Capture;
	TFunction<void(float)> FrameStep;
};

FEngineTestWorld::FEngineTestWorld()
	: Impl(std::make_unique<FImpl>())
{
	Impl->Root = MakeTemporaryRoot();
	// The root is set before the FPaths calls below, so that the folders they name lie under it.
	StandIn::SetRootDirectory(Impl->Root);
	IFileManager& FileManager = IFileManager::Get();
	FileManager.MakeDirectory(*FPaths::ProjectConfigDir(), true);
	FileManager.MakeDirectory(*FPaths::ProjectSavedDir(), true);
	FileManager.MakeDirectory(*FPaths::EngineContentDir(), true);
	// The engine's fonts, linked rather than copied so that a world costs nothing to make.
	FileManager.MakeDirectory(*(FPaths::EngineContentDir() / TEXT("Slate")), true);
	std::error_code Error;
	std::filesystem::create_directory_symlink(TAVRO_ENGINE_FONT_DIR, std::filesystem::path(TCHAR_TO_UTF8(*(FPaths::EngineContentDir() / TEXT("Slate/Fonts")))), Error);
	// GLog keeps a pointer into Impl, so the destructor must detach the device before Impl goes.
	GLog->AddOutputDevice(&Impl->Capture);
	StandIn::ResetWorld();
}

FEngineTestWorld::~FEngineTestWorld()
{
	// Resetting while the device is still attached lets it receive lines logged by the reset.
	StandIn::ResetWorld();
	GLog->RemoveOutputDevice(&Impl->Capture);
	std::error_code Error;
	// The fonts' link goes first, so that nothing of the build tree is ever removed.
	std::filesystem::remove(std::filesystem::path(TCHAR_TO_UTF8(*(FPaths::EngineContentDir() / TEXT("Slate/Fonts")))), Error);
	std::filesystem::remove_all(std::filesystem::path(TCHAR_TO_UTF8(*Impl->Root)), Error);
}

void FEngineTestWorld::UseEmptyEngineFontFolder() const
{
	const std::filesystem::path Folder(TCHAR_TO_UTF8(*(FPaths::EngineContentDir() / TEXT("Slate/Fonts"))));
	std::error_code Error;
	// Removing a symbolic link leaves its target alone, so the real fonts stay; a real, empty
	// folder then takes the link's place.
	std::filesystem::remove(Folder, Error);
	std::filesystem::create_directories(Folder, Error);
}

const FString& FEngineTestWorld::GetRootDir() const
{
	return Impl->Root;
}

FString FEngineTestWorld::GetProjectDir() const
{
	return FPaths::ProjectDir();
}

void FEngineTestWorld::WriteProjectFile(const FString& RelativePath, const FString& Text) const
{
	const FString Path = FPaths::ProjectDir() / RelativePath;
	const bool bSaved = FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	// A failed write fails the test but does not stop it, since EXPECT is not fatal.
	EXPECT_TRUE(bSaved) << "cannot write " << TCHAR_TO_UTF8(*Path);
}

FString FEngineTestWorld::ReadProjectFile(const FString& RelativePath) const
{
	FString Text;
	// A failed load does not fail the test; ProjectFileExists tells a missing file from an empty
	// one.
	FFileHelper::LoadFileToString(Text, *(FPaths::ProjectDir() / RelativePath));
	return Text;
}

bool FEngineTestWorld::ProjectFileExists(const FString& RelativePath) const
{
	return IFileManager::Get().FileExists(*(FPaths::ProjectDir() / RelativePath));
}

void FEngineTestWorld::Tick(float DeltaSeconds)
{
	StandIn::TickFrame(DeltaSeconds, Impl->FrameStep);
}

void FEngineTestWorld::TickFrames(int32 FrameCount, float DeltaSeconds)
{
	for (int32 Frame = 0; Frame < FrameCount; ++Frame)
	{
		Tick(DeltaSeconds);
	}
}

void FEngineTestWorld::AdvanceTime(double Seconds, float FrameSeconds)
{
	double Remaining = Seconds;
	// Advancing 0.25 seconds in frames of 0.1 ticks 0.1, 0.1 and about 0.05. A rounding remainder
	// of up to 1e-9 counts as done instead of costing another tick. Zero or negative Seconds ticks
	// nothing; FrameSeconds must be positive, because the loop ends only as Remaining shrinks.
	while (Remaining > 1e-9)
	{
		const float Step = Remaining < FrameSeconds ? float(Remaining) : FrameSeconds;
		Tick(Step);
		Remaining -= Step;
	}
}

void FEngineTestWorld::RunOnOtherThread(TFunctionRef<void()> Function)
{
	std::thread Worker([&Function]() { Function(); });
	// Joining before returning keeps the captured reference valid and makes the call synchronous:
	// the caller waits and sees all the function did.
	Worker.join();
}

TArray<FCapturedLogLine> FEngineTestWorld::GetLogLines() const
{
	std::lock_guard<std::mutex> Lock(Impl->Capture.Mutex);
	// The copy is made under the lock, so callers can iterate while other threads go on logging.
	return Impl->Capture.Lines;
}

TArray<FString> FEngineTestWorld::GetLogMessages(FName Category) const
{
	TArray<FString> Messages;
	for (const FCapturedLogLine& Line : GetLogLines())
	{
		// A category of None selects the lines of every category.
		if (Category.IsNone() || Line.Category == Category)
		{
			Messages.Add(Line.Message);
		}
	}
	return Messages;
}

int32 FEngineTestWorld::CountLogLines(const FString& Message) const
{
	int32 Count = 0;
	for (const FCapturedLogLine& Line : GetLogLines())
	{
		// The whole message must match; CountLogLinesContaining accepts a fragment.
		Count += Line.Message.Equals(Message) ? 1 : 0;
	}
	return Count;
}

int32 FEngineTestWorld::CountLogLinesContaining(const FString& Fragment) const
{
	int32 Count = 0;
	for (const FCapturedLogLine& Line : GetLogLines())
	{
		Count += Line.Message.Contains(Fragment, ESearchCase::CaseSensitive) ? 1 : 0;
	}
	return Count;
}

void FEngineTestWorld::ClearLog()
{
	std::lock_guard<std::mutex> Lock(Impl->Capture.Mutex);
	Impl->Capture.Lines.Reset();
}

FString FEngineTestWorld::DescribeLog() const
{
	FString Text;
	for (const FCapturedLogLine& Line : GetLogLines())
	{
		Text += FString::Printf(TEXT("%s: %s: %s\n"), *Line.Category.ToString(), ToString(Line.Verbosity), *Line.Message);
	}
	return Text;
}

void FEngineTestWorld::SetFrameStep(TFunction<void(float)> Step)
{
	Impl->FrameStep = MoveTemp(Step);
}

void FEngineTest::TearDown()
{
	// Passing tests print nothing. A fixture that overrides TearDown should finish its own work
	// before calling this one, or later lines and failures are missed.
	if (HasFailure())
	{
		const FString Log = DescribeLog();
		if (!Log.IsEmpty())
		{
			std::fprintf(stderr, "Captured log:\n%s", TCHAR_TO_UTF8(*Log));
		}
	}
}
