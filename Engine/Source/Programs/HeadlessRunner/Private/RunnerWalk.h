// The headless runner's walk: a file of steps, one a line, played against the running game as a
// player would (keys pressed, released and tapped; waits in seconds or frames), with expectations
// checked between frames and pictures of the whole viewport written along the way.
#pragma once

#include "CoreMinimal.h"
#include "Misc/CoreMiscDefines.h"
#include "InputCoreTypes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace StandIn
{
	struct FRenderedImage;
}

struct FRunnerWalkStep
{
	enum class EKind : uint8
	{
		Press,
		Release,
		Tap,
		WaitFrames,
		WaitSeconds,
		ExpectScreen,
		ExpectNoScreen,
		ExpectText,
		ExpectNoText,
		ExpectCapture,
		ExpectSaved,
		Picture,
	};

	EKind Kind = EKind::WaitFrames;
	// The line in the walk file, from 1, and its text.
	int32 Line = 0;
	std::string Source;
	FKey Key;
	// From 1: the local player the key or the expectation is for.
	int32 Player = 1;
	long long Frames = 0;
	double Seconds = 0.0;
	// A screen kind, a text, a file under the saved folder, or a picture's name.
	FString Argument;
	FString Text;
	bool bFlag = false;
};

class FRunnerWalk
{
public:
	// The steps of the walk text; false with the reason (naming the line) when a line is not a step.
	static bool Parse(const std::string& Text, std::vector<FRunnerWalkStep>& OutSteps, std::string& OutError);

	// Renders the game window's last painted frame; false when there is none.
	using FRenderLastFrame = std::function<bool(StandIn::FRenderedImage&)>;

	FRunnerWalk(std::vector<FRunnerWalkStep> InSteps, std::filesystem::path InOutputFolder, float InDeltaSeconds, FRenderLastFrame InRender);

	// Empties the output folder and opens the log; false with the reason when it cannot.
	bool Start(std::string& OutError);
	// Runs the steps that are due before the next frame; a wait holds the walk for its frames.
	void BeforeFrame();
	// True once every step has run.
	bool IsFinished() const { return NextStep >= Steps.size() && WaitFrames == 0; }
	// A warning or an error the game logged during the walk: it counts as a problem.
	void NoteLogLine(const FString& Line);
	// Writes the closing line; returns it.
	std::string Finish(bool bEndedEarly);

	int32 GetPictures() const { return Pictures; }
	int32 GetProblems() const { return Problems; }
	const std::filesystem::path& GetOutputFolder() const { return OutputFolder; }

private:
	void Run(const FRunnerWalkStep& Step);
	void Problem(const FRunnerWalkStep& Step, const FString& What);
	void Log(const FString& Line);
	FString DescribeScreens(int32 Player) const;

	std::vector<FRunnerWalkStep> Steps;
	std::filesystem::path OutputFolder;
	float DeltaSeconds;
	FRenderLastFrame Render;
	std::size_t NextStep = 0;
	long long WaitFrames = 0;
	// A tapped key is released after one frame.
	FKey TappedKey;
	FInputDeviceId TappedDevice;
	int32 Pictures = 0;
	int32 Problems = 0;
	FString LogText;
};
