// The headless runner's walk: its steps read from text, played between frames, expectations
// checked through the game's reflected player functions, the last painted frame and the saved
// folder, and the pictures and the log it leaves.
#include "RunnerWalk.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/SlateStandIn.h"
#include "StandIn/TextureStandIn.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "Widgets/SWindow.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace
{
	// The framework's player subsystem and its screen kinds, reached by name as any tool would.
	constexpr const TCHAR* PlayerSubsystemClass = TEXT("/Script/TavroSettings.TavroSettingsPlayerSubsystem");
	// FindObject looks both paths up among the objects already in memory and loads nothing, so a
	// lookup gives null until the module that declares them is in.
	constexpr const TCHAR* ScreenEnum = TEXT("/Script/TavroSettings.ETavroScreen");

	std::vector<std::string> Words(const std::string& Line)
	{
		std::vector<std::string> Result;
		std::istringstream Stream(Line);
		for (std::string Word; Stream >> Word;)
		{
			Result.push_back(Word);
		}
		return Result;
	}

	// What follows the first Count words of the line, spaces inside kept.
	std::string Rest(const std::string& Line, std::size_t Count)
	{
		std::size_t At = 0;
		for (std::size_t Word = 0; Word < Count; ++Word)
		{
			At = Line.find_first_not_of(" \t", At);
			At = At == std::string::npos ? At : Line.find_first_of(" \t", At);
		}
		if (At == std::string::npos)
		{
			return std::string();
		}
		At = Line.find_first_not_of(" \t", At);
		if (At == std::string::npos)
		{
			return std::string();
		}
		const std::size_t End = Line.find_last_not_of(" \t\r");
		return Line.substr(At, End - At + 1);
	}

	FString ToFString(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	UGameInstance* GetGame()
	{
		return GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetGameInstance() : nullptr;
	}

	// Player counts from 1 as in the steps, while the engine's index counts from 0. Null covers no
	// game, no such local player and a class that is not there, and CallBool takes that null as
	// "could not be asked".
	UObject* FindPlayerSubsystem(int32 Player)
	{
		UGameInstance* Game = GetGame();
		ULocalPlayer* LocalPlayer = Game ? Game->GetLocalPlayerByIndex(Player - 1) : nullptr;
		UClass* Class = FindObject<UClass>(nullptr, PlayerSubsystemClass);
		// GetSubsystemBase expects a local player subsystem class, so the class found by name is
		// checked for its base before it is passed on.
		if (!LocalPlayer || !Class || !Class->IsChildOf(ULocalPlayerSubsystem::StaticClass()))
		{
			return nullptr;
		}
		return LocalPlayer->GetSubsystemBase(Class);
	}

	// Calls a reflected function that returns a bool, with one byte-sized argument when it has one.
	bool CallBool(UObject* Object, const TCHAR* Name, uint8 Argument, bool& bOutResult)
	{
		UFunction* Function = Object ? Object->FindFunction(Name) : nullptr;
		const FProperty* Return = Function ? Function->GetReturnProperty() : nullptr;
		// The call below uses a fixed 16-byte buffer and reads the result as one byte, so a larger
		// parameter block or a wider return value must be turned away here.
		if (!Return || Return->GetSize() != 1 || Function->ParmsSize > 16)
		{
			return false;
		}
		// ProcessEvent reads the arguments from this block and leaves the return value in it, at
		// the offsets the properties give. Zeroing it gives any parameter that is not filled in a
		// defined value.
		alignas(16) uint8 Parameters[16] = {};
		// A function's parameters come before its locals among its properties, so the loop ends at
		// the first one that is not a parameter.
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_ReturnParm) && It->GetSize() == 1)
			{
				*It->ContainerPtrToValuePtr<uint8>(Parameters) = Argument;
			}
		}
		Object->ProcessEvent(Function, Parameters);
		bOutResult = *Return->ContainerPtrToValuePtr<uint8>(Parameters) != 0;
		return true;
	}

	const UEnum* FindScreenEnum()
	{
		return FindObject<UEnum>(nullptr, ScreenEnum);
	}

	// Whether the last painted frame of the game window holds a text element containing the text.
	bool FrameHoldsText(const FString& Text)
	{
		const TSharedPtr<SWindow> Window = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
		const FSlateWindowElementList* Elements = Window ? StandIn::GetLastDrawElements(*Window) : nullptr;
		for (int32 Index = 0; Elements && Index < Elements->Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements->GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text && Element.Text.Contains(Text, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	// The whole text must be the number: "12x" fails because reading stops before the end, and a
	// value too large for long long fails through the error code.
	bool ParseWhole(const std::string& Text, long long& Out)
	{
		const std::from_chars_result Result = std::from_chars(Text.data(), Text.data() + Text.size(), Out);
		return !Text.empty() && Result.ec == std::errc() && Result.ptr == Text.data() + Text.size() && Out >= 0;
	}

	// Takes "1.5s" and "1.5" alike. A lone "s" is empty once the suffix is gone and fails, and the
	// range test also drops "inf" and "nan", which from_chars can read.
	bool ParseSeconds(std::string Text, double& Out)
	{
		if (Text.ends_with('s'))
		{
			Text.pop_back();
		}
		const std::from_chars_result Result = std::from_chars(Text.data(), Text.data() + Text.size(), Out);
		return !Text.empty() && Result.ec == std::errc() && Result.ptr == Text.data() + Text.size() && Out >= 0.0 && Out <= 3600.0;
	}
}

// Stops at the first bad line. Steps read before it are already in OutSteps, so the list is
// complete only when this returns true.
bool FRunnerWalk::Parse(const std::string& Text, std::vector<FRunnerWalkStep>& OutSteps, std::string& OutError)
{
	std::istringstream Stream(Text);
	int32 LineNumber = 0;
	for (std::string Line; std::getline(Stream, Line);)
	{
		// Blank lines and # lines are counted too, so the number in a message matches the line in
		// the text.
		++LineNumber;
		if (!Line.empty() && Line.back() == '\r')
		{
			Line.pop_back();
		}
		std::vector<std::string> Parts = Words(Line);
		if (Parts.empty() || Parts[0].starts_with('#'))
		{
			continue;
		}
		FRunnerWalkStep Step;
		Step.Line = LineNumber;
		Step.Source = Rest(Line, 0);
		// Returns false so that a branch can report and leave in one statement. It reads
		// Step.Source by reference, so it must not be used once Step has been moved into the list.
		const auto Fail = [&](const std::string& Why) {
			OutError = "line " + std::to_string(LineNumber) + ": " + Why + ": " + Step.Source;
			return false;
		};
		// "player N" at the end names the local player; player 1 without it.
		if (Parts.size() >= 3 && Parts[Parts.size() - 2] == "player")
		{
			long long Player = 0;
			if (!ParseWhole(Parts.back(), Player) || Player < 1 || Player > 4)
			{
				return Fail("a player is 1 to 4");
			}
			Step.Player = int32(Player);
			// Dropping the two words lets the checks below count only the step's own words: "tap
			// <key> player 2" has four, and two remain.
			Parts.resize(Parts.size() - 2);
		}
		const std::string& Verb = Parts[0];
		if (Verb == "press" || Verb == "release" || Verb == "tap")
		{
			if (Parts.size() != 2)
			{
				return Fail("a key step names one key");
			}
			Step.Kind = Verb == "press" ? FRunnerWalkStep::EKind::Press : Verb == "release" ? FRunnerWalkStep::EKind::Release : FRunnerWalkStep::EKind::Tap;
			Step.Key = FKey(FName(ToFString(Parts[1])));
			if (!Step.Key.IsValid())
			{
				return Fail("not a key name of the engine");
			}
			// The keyboard sends take no device, unlike the gamepad ones, so there is nothing in
			// them that could carry another player.
			if (!Step.Key.IsGamepadKey() && Step.Player != 1)
			{
				return Fail("the keyboard and the mouse belong to player 1");
			}
		}
		else if (Verb == "wait")
		{
			if (Parts.size() == 3 && Parts[2] == "frames")
			{
				Step.Kind = FRunnerWalkStep::EKind::WaitFrames;
				if (!ParseWhole(Parts[1], Step.Frames))
				{
					return Fail("wait <N> frames needs a whole number");
				}
			}
			else if (Parts.size() == 2)
			{
				Step.Kind = FRunnerWalkStep::EKind::WaitSeconds;
				if (!ParseSeconds(Parts[1], Step.Seconds))
				{
					return Fail("wait <seconds>s needs 0 to 3600 seconds");
				}
			}
			else
			{
				return Fail("wait <seconds>s or wait <N> frames");
			}
		}
		else if (Verb == "expect" && Parts.size() >= 2)
		{
			const std::string& What = Parts[1];
			if (What == "screen" && Parts.size() == 3)
			{
				Step.Kind = FRunnerWalkStep::EKind::ExpectScreen;
				Step.Argument = ToFString(Parts[2]);
			}
			else if (What == "no" && Parts.size() == 3 && Parts[2] == "screen")
			{
				Step.Kind = FRunnerWalkStep::EKind::ExpectNoScreen;
			}
			else if (What == "text" && Parts.size() >= 3)
			{
				Step.Kind = FRunnerWalkStep::EKind::ExpectText;
				// Taken from the line and not from Parts, because splitting into words loses the
				// spacing between them.
				Step.Text = ToFString(Rest(Line, 2));
			}
			else if (What == "no" && Parts.size() >= 4 && Parts[2] == "text")
			{
				Step.Kind = FRunnerWalkStep::EKind::ExpectNoText;
				Step.Text = ToFString(Rest(Line, 3));
			}
			else if (What == "capture" && Parts.size() == 3 && (Parts[2] == "on" || Parts[2] == "off"))
			{
				Step.Kind = FRunnerWalkStep::EKind::ExpectCapture;
				Step.bFlag = Parts[2] == "on";
			}
			else if (What == "saved" && Parts.size() >= 4)
			{
				Step.Kind = FRunnerWalkStep::EKind::ExpectSaved;
				Step.Argument = ToFString(Parts[2]);
				Step.Text = ToFString(Rest(Line, 3));
				// The name is later joined to the saved folder, so an absolute path or any ".." is
				// refused. The test is on the plain text, so a name such as "a..b" is refused as
				// well.
				if (Step.Argument.Contains(TEXT("..")) || FPaths::IsRelative(Step.Argument) == false)
				{
					return Fail("a saved file is named inside the saved folder");
				}
			}
			else
			{
				return Fail("expect screen <kind>, no screen, text <words>, no text <words>, capture on|off or saved <file> <words>");
			}
		}
		else if (Verb == "picture" && Parts.size() == 2)
		{
			Step.Kind = FRunnerWalkStep::EKind::Picture;
			Step.Argument = ToFString(Parts[1]);
			// The name becomes part of a file name in the walk's folder, so separators, dots and
			// spaces must not get through.
			for (const TCHAR Char : Step.Argument)
			{
				if (!FChar::IsAlnum(Char) && Char != TCHAR('-') && Char != TCHAR('_'))
				{
					return Fail("a picture's name is letters, digits, - and _");
				}
			}
		}
		else
		{
			return Fail("not a step (press, release, tap, wait, expect, picture)");
		}
		OutSteps.push_back(MoveTemp(Step));
	}
	return true;
}

// Waits in seconds are divided by InDeltaSeconds, so it must be above zero, and they last as long
// as written only if each frame advances the game by that much.
FRunnerWalk::FRunnerWalk(std::vector<FRunnerWalkStep> InSteps, std::filesystem::path InOutputFolder, float InDeltaSeconds, FRenderLastFrame InRender)
	: Steps(MoveTemp(InSteps)), OutputFolder(MoveTemp(InOutputFolder)), DeltaSeconds(InDeltaSeconds), Render(MoveTemp(InRender))
{
}

// Must succeed before the first frame, since it empties the folder that the log and the pictures
// go into.
bool FRunnerWalk::Start(std::string& OutError)
{
	// With an error code passed in, the filesystem calls report failure through it instead of
	// throwing.
	std::error_code Error;
	// Only a folder that an earlier walk left (or an empty one) is replaced.
	if (std::filesystem::exists(OutputFolder, Error) && !std::filesystem::is_empty(OutputFolder, Error)
		&& !std::filesystem::exists(OutputFolder / "walkthrough.log", Error))
	{
		OutError = "the walk's folder " + OutputFolder.string() + " holds other files; it is not emptied";
		return false;
	}
	std::filesystem::remove_all(OutputFolder, Error);
	std::filesystem::create_directories(OutputFolder, Error);
	if (Error)
	{
		OutError = "cannot make the walk's folder " + OutputFolder.string() + ": " + Error.message();
		return false;
	}
	// The empty log does a second job: it marks the folder as a walk's own, which lets the next
	// walk replace it.
	std::ofstream(OutputFolder / "walkthrough.log", std::ios::trunc);
	return true;
}

// Opens and closes the file for each line, so what was logged is already in the file if the run
// stops abruptly.
void FRunnerWalk::Log(const FString& Line)
{
	std::ofstream File(OutputFolder / "walkthrough.log", std::ios::app);
	File << TCHAR_TO_UTF8(*Line) << '\n';
}

// Run writes a step's own line only at its end, so a problem stands in the log above the step it
// belongs to.
void FRunnerWalk::Problem(const FRunnerWalkStep& Step, const FString& What)
{
	++Problems;
	Log(FString::Printf(TEXT("  problem: line %d: %s"), Step.Line, *What));
	std::fprintf(stderr, "walk: problem: line %d: %s\n", Step.Line, TCHAR_TO_UTF8(*What));
}

// Counts a line handed in from outside as a problem of the walk. It belongs to no step, so it has
// no line number.
void FRunnerWalk::NoteLogLine(const FString& Line)
{
	++Problems;
	Log(TEXT("  ") + Line);
}

// Asks the subsystem about each enum entry in turn and joins the open ones with spaces. "-" means
// the question could not be asked, "none" that no screen is open.
FString FRunnerWalk::DescribeScreens(int32 Player) const
{
	UObject* Subsystem = FindPlayerSubsystem(Player);
	const UEnum* Enum = FindScreenEnum();
	if (!Subsystem || !Enum)
	{
		return TEXT("-");
	}
	FString Open;
	for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
	{
		const FString Name = Enum->GetNameStringByIndex(Index);
		bool bOpen = false;
		// Unreal's generated enums end in an entry named ...MAX, which is no real screen kind and
		// is left out.
		if (!Name.EndsWith(TEXT("MAX")) && CallBool(Subsystem, TEXT("IsScreenOpen"), uint8(Enum->GetValueByIndex(Index)), bOpen) && bOpen)
		{
			Open += (Open.IsEmpty() ? TEXT("") : TEXT(" ")) + Name;
		}
	}
	return Open.IsEmpty() ? TEXT("none") : Open;
}

// Call it once before each frame: waits are counted in calls. Steps run one after another in the
// same call until a wait or a tap stops them, so an expectation right after a press still judges
// the frame painted before that press.
void FRunnerWalk::BeforeFrame()
{
	// The release goes out ahead of any further step, so a step after a tap finds the key already
	// up.
	if (TappedKey.IsValid())
	{
		TappedKey.IsGamepadKey() ? StandIn::SendGamepadKeyUp(TappedDevice, TappedKey) : StandIn::SendKeyUp(TappedKey);
		TappedKey = FKey();
	}
	if (WaitFrames > 0)
	{
		--WaitFrames;
		return;
	}
	while (NextStep < Steps.size() && WaitFrames == 0)
	{
		const FRunnerWalkStep& Step = Steps[NextStep++];
		Run(Step);
		if (Step.Kind == FRunnerWalkStep::EKind::Tap)
		{
			// Its release comes before the next frame, so that the press has a frame of its own.
			break;
		}
	}
	// The frame about to be played counts as the first of the wait. For "wait 3 frames" this
	// leaves 2, the next two calls take it to 0, and the following step runs on the call after
	// them, with three frames played in between.
	if (WaitFrames > 0)
	{
		--WaitFrames;
	}
}

void FRunnerWalk::Run(const FRunnerWalkStep& Step)
{
	const FString Source = ToFString(Step.Source);
	FString Written;
	// Player 1 is device 0, the same shift by one as in FindPlayerSubsystem, so a player's gamepad
	// input and the questions about that player's screens go by the same number.
	const FInputDeviceId Device = FInputDeviceId::CreateFromInternalId(Step.Player - 1);
	switch (Step.Kind)
	{
	case FRunnerWalkStep::EKind::Press:
	case FRunnerWalkStep::EKind::Tap:
		Step.Key.IsGamepadKey() ? StandIn::SendGamepadKeyDown(Device, Step.Key) : StandIn::SendKeyDown(Step.Key);
		if (Step.Kind == FRunnerWalkStep::EKind::Tap)
		{
			// Only remembered here; BeforeFrame sends the release on its next call, to the same
			// device that got the press.
			TappedKey = Step.Key;
			TappedDevice = Device;
		}
		break;
	case FRunnerWalkStep::EKind::Release:
		Step.Key.IsGamepadKey() ? StandIn::SendGamepadKeyUp(Device, Step.Key) : StandIn::SendKeyUp(Step.Key);
		break;
	case FRunnerWalkStep::EKind::WaitFrames:
		WaitFrames = Step.Frames;
		break;
	case FRunnerWalkStep::EKind::WaitSeconds:
		// Adding 0.5 rounds to the nearest frame; without it, a quotient just under a whole number
		// would lose a frame. At 1/60 s a frame, 0.5 s gives about 30.5, cut to 30.
		WaitFrames = (long long)(Step.Seconds / double(DeltaSeconds) + 0.5);
		break;
	case FRunnerWalkStep::EKind::ExpectScreen:
	{
		bool bOpen = false;
		const UEnum* Enum = FindScreenEnum();
		const int64 Value = Enum ? Enum->GetValueByNameString(Step.Argument) : int64(INDEX_NONE);
		// The unknown name is tested before the cast, because INDEX_NONE as a byte would be 255
		// and look like a real value.
		if (Value == INDEX_NONE || !CallBool(FindPlayerSubsystem(Step.Player), TEXT("IsScreenOpen"), uint8(Value), bOpen))
		{
			Problem(Step, FString::Printf(TEXT("no screen kind %s for player %d"), *Step.Argument, Step.Player));
		}
		else if (!bOpen)
		{
			Problem(Step, FString::Printf(TEXT("player %d has no %s screen open (open: %s)"), Step.Player, *Step.Argument, *DescribeScreens(Step.Player)));
		}
		break;
	}
	case FRunnerWalkStep::EKind::ExpectNoScreen:
	{
		bool bAny = false;
		if (CallBool(FindPlayerSubsystem(Step.Player), TEXT("IsAnyScreenOpen"), 0, bAny) && bAny)
		{
			Problem(Step, FString::Printf(TEXT("player %d has screens open: %s"), Step.Player, *DescribeScreens(Step.Player)));
		}
		break;
	}
	case FRunnerWalkStep::EKind::ExpectText:
	case FRunnerWalkStep::EKind::ExpectNoText:
		// One test serves both kinds: a problem arises when found and wanted differ, that is, text
		// missing under "expect text" or present under "expect no text".
		if (FrameHoldsText(Step.Text) != (Step.Kind == FRunnerWalkStep::EKind::ExpectText))
		{
			Problem(Step, FString::Printf(TEXT("the last frame %s \"%s\""), Step.Kind == FRunnerWalkStep::EKind::ExpectText ? TEXT("does not show") : TEXT("shows"), *Step.Text));
		}
		break;
	case FRunnerWalkStep::EKind::ExpectCapture:
	{
		bool bCapturing = false;
		if (!CallBool(FindPlayerSubsystem(Step.Player), TEXT("IsCapturingKey"), 0, bCapturing))
		{
			Problem(Step, FString::Printf(TEXT("player %d cannot be asked about a key capture"), Step.Player));
		}
		else if (bCapturing != Step.bFlag)
		{
			Problem(Step, FString::Printf(TEXT("player %d %s capturing a key"), Step.Player, bCapturing ? TEXT("is") : TEXT("is not")));
		}
		break;
	}
	case FRunnerWalkStep::EKind::ExpectSaved:
	{
		FString Contents;
		// The file is read at the moment the step runs, so a walk has to leave the game enough
		// frames to write it first.
		const FString File = FPaths::ProjectSavedDir() / Step.Argument;
		if (!FFileHelper::LoadFileToString(Contents, *File))
		{
			Problem(Step, FString::Printf(TEXT("no saved file %s"), *File));
		}
		else if (!Contents.Contains(Step.Text, ESearchCase::CaseSensitive))
		{
			Problem(Step, FString::Printf(TEXT("%s does not hold \"%s\""), *File, *Step.Text));
		}
		break;
	}
	case FRunnerWalkStep::EKind::Picture:
	{
		StandIn::FRenderedImage Image;
		// Pictures goes up only after a successful write, so a failed picture's number goes to the
		// next one. With one picture written, "menu" becomes "02-menu.png".
		const FString Name = FString::Printf(TEXT("%02d-%s.png"), Pictures + 1, *Step.Argument);
		const std::filesystem::path Path = OutputFolder / TCHAR_TO_UTF8(*Name);
		if (!Render(Image) || !StandIn::WritePng(FString(UTF8_TO_TCHAR(Path.string().c_str())), Image.Width, Image.Height, Image.Pixels))
		{
			Problem(Step, TEXT("the picture ") + Name + TEXT(" was not written"));
		}
		else
		{
			++Pictures;
			Written = Name;
		}
		break;
	}
	}
	const FString Picture = Written.IsEmpty() ? FString() : TEXT("  picture: ") + Written;
	// The time is the platform's clock and not the game's, and the screens are player 1's even
	// when the step names another player.
	Log(FString::Printf(TEXT("%8.3f s  %-40s  screens: %s%s"), FPlatformTime::Seconds(), *Source, *DescribeScreens(1), *Picture));
}

// Steps left over count as one problem however many there are, and only when the caller says the
// run ended early; the line named is that of the first step not run. The summary is logged and
// also returned.
std::string FRunnerWalk::Finish(bool bEndedEarly)
{
	if (bEndedEarly && NextStep < Steps.size())
	{
		++Problems;
		Log(FString::Printf(TEXT("  problem: the run ended before line %d"), Steps[NextStep].Line));
	}
	const FString Last = FString::Printf(TEXT("walkthrough: %d pictures, %d problems"), Pictures, Problems);
	Log(Last);
	return TCHAR_TO_UTF8(*Last);
}
