// The stand-in's own test harness; no engine header.
#pragma once

// The engine stand-in's test harness.
//
//   class FMyTest : public FEngineTest {};
//   TEST_F(FMyTest, Something) { WriteProjectFile(TEXT("Config/DefaultGame.ini"), TEXT("...")); Tick(); ... }
//
// Each test gets a fresh world: a new temporary root folder (Project/Config, Project/Saved,
// Engine/Content with the engine's fonts in Slate/Fonts), the virtual clock and application times
// at zero, empty configuration cache, console variables back at their registered defaults, an
// empty command line, default platform answers, culture "en", no tickers, tasks, modules or
// modular features, and its own log capture.
// Stand-in modules add their own resets with StandIn::RegisterWorldReset (StandIn/CoreStandIn.h).
// Tests set further state through StandIn/CoreStandIn.h. Tests that run a game use FEngineGameTest
// (EngineGameTest.h).

#include "CoreMinimal.h"
#include "StandIn/CoreStandIn.h"
#include "Templates/Function.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable GoogleTest output for engine strings, names, texts and arrays.
void PrintTo(const FString& String, std::ostream* Stream);
void PrintTo(const FName& Name, std::ostream* Stream);
void PrintTo(const FText& Text, std::ostream* Stream);
template <typename T, typename Allocator>
void PrintTo(const TArray<T, Allocator>& Array, std::ostream* Stream)
{
	*Stream << "{";
	for (int32 Index = 0; Index < Array.Num(); ++Index)
	{
		*Stream << (Index > 0 ? ", " : "") << ::testing::PrintToString(Array[Index]);
	}
	*Stream << "}";
}

// FString's == ignores case, as the engine's does; these compare exactly and print both sides.
::testing::AssertionResult AreStringsIdentical(const char* ActualExpression, const char* ExpectedExpression, const FString& Actual, const FString& Expected);
#define EXPECT_FSTREQ(Actual, Expected) EXPECT_PRED_FORMAT2(AreStringsIdentical, Actual, Expected)
#define ASSERT_FSTREQ(Actual, Expected) ASSERT_PRED_FORMAT2(AreStringsIdentical, Actual, Expected)

struct FCapturedLogLine
{
	FName Category;
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Message;
};

class FEngineTestWorld
{
public:
	FEngineTestWorld();
	~FEngineTestWorld();
	FEngineTestWorld(const FEngineTestWorld&) = delete;
	FEngineTestWorld& operator=(const FEngineTestWorld&) = delete;

	// The world's root folder and its project folder (both end in "/").
	const FString& GetRootDir() const;
	FString GetProjectDir() const;

	// Files under the project folder, as UTF-8 text without a byte-order mark; folders are made as needed.
	void WriteProjectFile(const FString& RelativePath, const FString& Text) const;
	// The engine content folder's Slate/Fonts holds the engine's seven font files (a link to the
	// build tree's copy); this makes it an empty folder, as on a machine missing the fonts.
	void UseEmptyEngineFontFolder() const;
	// The file's text, or an empty string when it does not exist.
	FString ReadProjectFile(const FString& RelativePath) const;
	bool ProjectFileExists(const FString& RelativePath) const;

	// One frame: the clock moves by DeltaSeconds, the application times follow, the frame counter
	// grows, tasks posted to the game thread run, the core ticker ticks with DeltaSeconds, then the
	// frame step (the engine's own tick, when a fixture sets one).
	void Tick(float DeltaSeconds = 1.0f / 60.0f);
	void TickFrames(int32 FrameCount, float DeltaSeconds = 1.0f / 60.0f);
	// Frames of FrameSeconds until Seconds have passed; the last frame is shorter when needed.
	void AdvanceTime(double Seconds, float FrameSeconds = 1.0f / 60.0f);

	// Runs the function on another thread and waits for it (IsInGameThread is false there).
	static void RunOnOtherThread(TFunctionRef<void()> Function);

	// Log lines written since the world was made (or last cleared), in order.
	TArray<FCapturedLogLine> GetLogLines() const;
	// Messages of one category (all categories for NAME_None).
	TArray<FString> GetLogMessages(FName Category = NAME_None) const;
	// Lines whose message equals Message exactly.
	int32 CountLogLines(const FString& Message) const;
	// Lines whose message contains Fragment.
	int32 CountLogLinesContaining(const FString& Fragment) const;
	void ClearLog();
	// Every captured line, one per line, for failure reports.
	FString DescribeLog() const;

protected:
	// Runs in every frame after the core ticker, before the end of the frame.
	void SetFrameStep(TFunction<void(float)> Step);

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};

// The fixture: a test is its world, so the helpers above are called directly.
class FEngineTest : public ::testing::Test, public FEngineTestWorld
{
protected:
	// Prints the captured log when the test failed.
	void TearDown() override;
};
