// The input drivers on a game with Enhanced Input: each player's sensitivities, inversion and dead
// zones reach its own mappings, the legacy mouse axes follow the global axis mode, vibration
// reaches the controllers, values out of range are clamped, and Detach gives everything back; the
// glyph family is each player's fact and the runtime's for the primary player.
#include "DriverTestSupport.h"
#include "Drivers/ZQInputDrivers.h"
#include "Drivers/ZQInputModifier.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "InputModifiers.h"
#include "Runtime/ZQRuntime.h"
#include "RuntimeTestFixtures.h"
#include "ZQModel.h"

namespace
{
	// A setting bound to the driver, with at most one binding parameter.
	zq::Setting InputSettingBoundTo(const char* Key, const char* ParamName = nullptr, const char* ParamValue = nullptr)
	{
		// The setting carries just an id and the binding. The id is the same for every setting
		// made here; the fixture's Apply and Read pick the driver by bind.name alone.
		zq::Setting Setting;
		Setting.id = "test.setting";
		Setting.bind.kind = 1;
		Setting.bind.name = Key;
		// Without a ParamName the parameter list stays empty, which is how a test asks for the
		// whole device, such as both mouse axes or both sticks.
		if (ParamName)
		{
			zq::Parameter Parameter;
			Parameter.name = ParamName;
			Parameter.value.text = ParamValue;
			Setting.bind.params.push_back(Parameter);
		}
		return Setting;
	}

	// The console variable belongs to the process and outlives the game a test starts, so a test
	// that changes the mode has to set it back to 0 before it ends.
	void SetAxisConfigMode(int32 Mode)
	{
		IConsoleManager::Get().FindConsoleVariable(TEXT("input.GlobalAxisConfigMode"))->Set(*FString::FromInt(Mode));
	}

	// Counts by class, so the game's own modifiers on the same mapping do not show. Cast gives
	// null for an empty slot, which therefore counts as none.
	int32 CountOwnModifiers(const FEnhancedActionKeyMapping& Mapping)
	{
		int32 Count = 0;
		for (const UInputModifier* Modifier : Mapping.Modifiers)
		{
			Count += Cast<UZQInputModifier>(Modifier) ? 1 : 0;
		}
		return Count;
	}
}

// Each test starts a game, makes a runtime and applies values straight to a driver. The effect is
// then checked from outside: on the action values, on the modifiers of the player's mappings, on
// the legacy axis properties or on the controller.
class FZQInputDriverTest : public FEnhancedInputTest
{
protected:
	// A runtime made and configured as a host would, with the built-in drivers.
	static TSharedRef<FZQRuntime> MakeRuntime()
	{
		// Configure is enough for the drivers to be found by name and applied. Start is left out
		// on purpose of the tests: those about Detach call it themselves before Shutdown.
		TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
		Runtime->Configure(FZQRuntimeOptions());
		return Runtime;
	}

	static FZQSettingDriver& Driver(FZQRuntime& Runtime, const char* Key)
	{
		// The driver is looked up by the name in the setting's binding. A mistyped key in a table
		// of cases stops at the check and not later at a null pointer.
		FZQSettingDriver* Found = Runtime.FindDriverByName(FName(Key));
		check(Found);
		return *Found;
	}

	// Applies through the driver interface; Player -1 applies for no particular player.
	bool Apply(FZQRuntime& Runtime, const zq::Setting& Setting, const zq::Value& Value, int32 Player = -1) const
	{
		// The context holds plain pointers, so the runtime and the setting must live through the
		// call. The driver gets the axis or stick to act on from the setting's binding parameters.
		const FZQDriverContext Context{&Runtime, &Setting, Player >= 0 ? GetLocalPlayer(Player) : nullptr};
		return Driver(Runtime, Setting.bind.name.c_str()).Apply(Context, Value);
	}

	// Takes the same kind of setting as Apply, so a value is read back for the axis or stick named
	// by its parameter. What comes back is the driver's view of the value, after clamping, and not
	// the argument of the last Apply.
	zq::Value Read(FZQRuntime& Runtime, const zq::Setting& Setting, int32 Player = -1) const
	{
		const FZQDriverContext Context{&Runtime, &Setting, Player >= 0 ? GetLocalPlayer(Player) : nullptr};
		return Driver(Runtime, Setting.bind.name.c_str()).Read(Context);
	}

	// Two players, each with a context mapping the mouse and the right stick to Look and the left
	// stick to Move.
	void StartGameWithSticks()
	{
		StartGame(2);
		// The mouse and the right stick get an action each. On a shared action their values would
		// be combined, and ReadActions could not tell which device a scale reached.
		Look = MakeAction(TEXT("IA_Look"), EInputActionValueType::Axis2D);
		Stick = MakeAction(TEXT("IA_Stick"), EInputActionValueType::Axis2D);
		Move = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
		UInputMappingContext* Context = MakeContext(TEXT("IMC_Play"));
		Context->MapKey(Look, EKeys::Mouse2D);
		Context->MapKey(Stick, EKeys::Gamepad_Right2D);
		Context->MapKey(Move, EKeys::Gamepad_Left2D);
		// Both players get the same context object. A driver that changed the context's mappings,
		// and not the player's own copies of them, would show up at the other player.
		for (int32 Player = 0; Player < 2; ++Player)
		{
			GetSubsystem(Player)->AddMappingContext(Context, 0);
		}
		// Adding a context only asks for a rebuild, which is done in the next tick. Without this
		// frame the players would have no mappings to put modifiers on.
		TickFrames(1);
	}

	// "look <value> | stick <value> | move <value>" of the player for a mouse move of (1, 1) and both
	// sticks at (0.5, 0.5).
	FString ReadActions(int32 Player)
	{
		// The input has to be there before the tick, because the mappings and their modifiers are
		// evaluated during it. All three axes are sent again on each call, so no call relies on
		// what an earlier one left behind.
		MoveAxis2D(Player, EKeys::Mouse2D, FVector2D(1.0, 1.0));
		MoveAxis2D(Player, EKeys::Gamepad_Right2D, FVector2D(0.5, 0.5));
		MoveAxis2D(Player, EKeys::Gamepad_Left2D, FVector2D(0.5, 0.5));
		TickFrames(1);
		const UEnhancedPlayerInput* Input = GetEnhancedPlayerInput(Player);
		// The values print with three decimals, which hides float noise: a dead-zone result of
		// 0.29289 compares as 0.293.
		return FString::Printf(TEXT("look %s | stick %s | move %s"), *Input->GetActionValue(Look).ToString(), *Input->GetActionValue(Stick).ToString(),
			*Input->GetActionValue(Move).ToString());
	}

	// Null until StartGameWithSticks, which makes new actions for each game; ReadActions needs
	// them, so it may only follow that call.
	UInputAction* Look = nullptr;
	UInputAction* Stick = nullptr;
	UInputAction* Move = nullptr;
};

// Each case applies one value and compares both players' whole lines, so it also proves what the
// driver must leave alone: the other device, the other axis and the other player.
TEST_F(FZQInputDriverTest, EachPlayersValuesReachItsOwnMappings)
{
	// The line of a player the value was not meant for: the raw input comes through unscaled.
	const TCHAR* const Untouched = TEXT("look X=1.000 Y=1.000 | stick X=0.500 Y=0.500 | move X=0.500 Y=0.500");
	struct FCase
	{
		// A null ParamName and ParamValue stand for a binding without parameters.
		const char* Key;
		const char* ParamName;
		const char* ParamValue;
		zq::Value Value;
		// -1: for no particular player.
		int32 Player;
		// The complete ReadActions line expected of each player after the one Apply.
		const TCHAR* Player0;
		const TCHAR* Player1;
	};
	// Sensitivities multiply the raw input: 2 on the mouse's x turns (1, 1) into (2, 1), and 0.5
	// on the right stick's y turns 0.5 into 0.25. The gamepad sensitivity and inversion act on the
	// right stick, so move stays at 0.5. "Y" and "RIGHT" show that parameter values are matched
	// whatever their case. A dead zone without a stick covers both; at 0.8 it swallows a stick
	// whose length is 0.707.
	const FCase Cases[] = {
		{"input.mouse_sensitivity", "axis", "x", zq::Value::FromNumber(2.0), 0, TEXT("look X=2.000 Y=1.000 | stick X=0.500 Y=0.500 | move X=0.500 Y=0.500"), Untouched},
		{"input.mouse_sensitivity", "axis", "Y", zq::Value::FromNumber(3.0), -1, TEXT("look X=1.000 Y=3.000 | stick X=0.500 Y=0.500 | move X=0.500 Y=0.500"),
			TEXT("look X=1.000 Y=3.000 | stick X=0.500 Y=0.500 | move X=0.500 Y=0.500")},
		{"input.mouse_invert_y", nullptr, nullptr, zq::Value::FromBool(true), 1, Untouched, TEXT("look X=1.000 Y=-1.000 | stick X=0.500 Y=0.500 | move X=0.500 Y=0.500")},
		{"input.gamepad_sensitivity", nullptr, nullptr, zq::Value::FromNumber(2.0), -1, TEXT("look X=1.000 Y=1.000 | stick X=1.000 Y=1.000 | move X=0.500 Y=0.500"),
			TEXT("look X=1.000 Y=1.000 | stick X=1.000 Y=1.000 | move X=0.500 Y=0.500")},
		{"input.gamepad_sensitivity", "axis", "y", zq::Value::FromNumber(0.5), 1, Untouched, TEXT("look X=1.000 Y=1.000 | stick X=0.500 Y=0.250 | move X=0.500 Y=0.500")},
		{"input.gamepad_invert_y", nullptr, nullptr, zq::Value::FromBool(true), 0, TEXT("look X=1.000 Y=1.000 | stick X=0.500 Y=-0.500 | move X=0.500 Y=0.500"), Untouched},
		// Radial on the stick's length: 0.707 is (0.707 - 0.5) / 0.5 of the way out of 0.5.
		{"input.gamepad_deadzone", "stick", "left", zq::Value::FromNumber(0.5), -1, TEXT("look X=1.000 Y=1.000 | stick X=0.500 Y=0.500 | move X=0.293 Y=0.293"),
			TEXT("look X=1.000 Y=1.000 | stick X=0.500 Y=0.500 | move X=0.293 Y=0.293")},
		{"input.gamepad_deadzone", "stick", "RIGHT", zq::Value::FromNumber(0.5), 0, TEXT("look X=1.000 Y=1.000 | stick X=0.293 Y=0.293 | move X=0.500 Y=0.500"), Untouched},
		{"input.gamepad_deadzone", nullptr, nullptr, zq::Value::FromNumber(0.8), 1, Untouched, TEXT("look X=1.000 Y=1.000 | stick X=0.000 Y=0.000 | move X=0.000 Y=0.000")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Key) + " " + (Case.ParamValue ? Case.ParamValue : "") + " player " + std::to_string(Case.Player));
		// A new game and a new runtime for each case, since values would otherwise add up from row
		// to row: the x sensitivity of the first would still be in force in the second.
		StartGameWithSticks();
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		EXPECT_TRUE(Apply(*Runtime, InputSettingBoundTo(Case.Key, Case.ParamName, Case.ParamValue), Case.Value, Case.Player));
		// The first call ticks the game for both players; the second sends player 1 its own input
		// before another tick, so the two lines do not disturb each other.
		EXPECT_FSTREQ(ReadActions(0), FString(Case.Player0));
		EXPECT_FSTREQ(ReadActions(1), FString(Case.Player1));
		StopGame();
	}
}

// The driver may be applied any number of times, and the engine may rebuild the mappings at any
// moment. Neither may leave a mapping with two modifiers or with none.
TEST_F(FZQInputDriverTest, ModifiersArePlacedOnceAndComeBackAfterARebuild)
{
	StartGameWithSticks();
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const zq::Setting Setting = InputSettingBoundTo("input.gamepad_sensitivity");
	// Going back to 2 matters. If each Apply added a modifier, the stick would be scaled by 2 * 3
	// * 2 = 12 and read 6.0; with one modifier that takes the last value it reads 0.5 * 2 = 1.0.
	for (double Value : {2.0, 3.0, 2.0})
	{
		Apply(*Runtime, Setting, zq::Value::FromNumber(Value), 0);
	}
	// Fetches the view again on each call, because a rebuild replaces the mappings and an array
	// view kept from before it could point at freed memory.
	auto OwnModifiers = [this] {
		TArray<int32> Counts;
		for (const FEnhancedActionKeyMapping& Mapping : GetEnhancedPlayerInput(0)->GetEnhancedActionMappingsView())
		{
			Counts.Add(CountOwnModifiers(Mapping));
		}
		return Counts;
	};
	// Mouse and right stick: one sensitivity modifier each; the left stick has no dead zone set,
	// and the player's two pause keys get none.
	EXPECT_EQ(OwnModifiers(), TArray<int32>({1, 1, 0, 0, 0}));
	EXPECT_FSTREQ(ReadActions(0), FString(TEXT("look X=1.000 Y=1.000 | stick X=1.000 Y=1.000 | move X=0.500 Y=0.500")));

	// Forcing the rebuild makes it happen inside the call, so the count right after it, with no
	// tick between, shows that the modifiers return with the rebuild itself. Pressed keys must not
	// be ignored until release: the sticks are still held from the last ReadActions and could
	// otherwise read zero.
	FModifyContextOptions Options;
	Options.bForceImmediately = true;
	Options.bIgnoreAllPressedKeysUntilRelease = false;
	GetSubsystem(0)->RequestRebuildControlMappings(Options);
	EXPECT_EQ(OwnModifiers(), TArray<int32>({1, 1, 0, 0, 0}));
	EXPECT_FSTREQ(ReadActions(0), FString(TEXT("look X=1.000 Y=1.000 | stick X=1.000 Y=1.000 | move X=0.500 Y=0.500")));

	// A player who never changed a value gets none.
	for (const FEnhancedActionKeyMapping& Mapping : GetEnhancedPlayerInput(1)->GetEnhancedActionMappingsView())
	{
		// Both players use the same context, so a modifier placed on the context for player 0
		// would be counted here.
		EXPECT_EQ(CountOwnModifiers(Mapping), 0);
	}
}

// The overall mouse sensitivity has two possible places, and it must land in exactly one of them.
// In modes 0 and 1 the legacy axis entries carry it and the look action of this test stays at (1,
// 1); in mode 2 the modifier scales look to (2, 2) and no legacy entry is made. A sensitivity of 1
// in mode 0 changes nothing and so makes no entry either.
TEST_F(FZQInputDriverTest, OverallMouseSensitivityGoesToTheModifierInAxisModeTwoAndToTheLegacyAxesOtherwise)
{
	struct FCase
	{
		int32 Mode;
		double Sensitivity;
		// The look part of the ReadActions line, where a scale in the modifier would show.
		const TCHAR* Look;
		// The legacy sensitivities of Mouse2D, MouseX and MouseY ("-" for a key without an entry).
		const TCHAR* Legacy;
	};
	const FCase Cases[] = {
		{0, 2.0, TEXT("X=1.000 Y=1.000"), TEXT("2.00 2.00 2.00")},
		{1, 0.5, TEXT("X=1.000 Y=1.000"), TEXT("0.50 0.50 0.50")},
		{2, 2.0, TEXT("X=2.000 Y=2.000"), TEXT("- - -")},
		{0, 1.0, TEXT("X=1.000 Y=1.000"), TEXT("- - -")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Mode);
		// Set before the game starts, so that the mappings are built and the driver is applied
		// under the same mode.
		SetAxisConfigMode(Case.Mode);
		StartGameWithSticks();
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		// An inverted gamepad gives every player its modifiers, so the mouse scale shows.
		Apply(*Runtime, InputSettingBoundTo("input.gamepad_invert_y"), zq::Value::FromBool(true), 0);
		Apply(*Runtime, InputSettingBoundTo("input.mouse_sensitivity"), zq::Value::FromNumber(Case.Sensitivity), 0);
		// A changed legacy axis rebuilds the mappings at the end of the frame; the modifiers follow.
		TickFrames(1);
		// Y of the right stick is -0.5 in each case because of the inversion applied above. It
		// proves that the modifiers are in place, so an unscaled look really means that the
		// modifier holds no mouse scale.
		EXPECT_FSTREQ(ReadActions(0), FString::Printf(TEXT("look %s | stick X=0.500 Y=-0.500 | move X=0.500 Y=0.500"), Case.Look));
		FString Legacy;
		UPlayerInput* PlayerInput = GetPlayerController(0)->PlayerInput;
		for (const FKey& Key : {EKeys::Mouse2D, EKeys::MouseX, EKeys::MouseY})
		{
			FInputAxisProperties Properties;
			Legacy += Legacy.IsEmpty() ? TEXT("") : TEXT(" ");
			// GetAxisProperties returns false for a key without an entry, which is told apart here
			// from an entry with a sensitivity of 1.00.
			Legacy += PlayerInput->GetAxisProperties(Key, Properties) ? FString::Printf(TEXT("%.2f"), Properties.Sensitivity) : FString(TEXT("-"));
		}
		EXPECT_FSTREQ(Legacy, FString(Case.Legacy));
		StopGame();
	}
	// Puts the mode back for the tests that follow. The checks in the loop are EXPECTs and do not
	// return, so a failed case still gets here.
	SetAxisConfigMode(0);
}

// The game may have a legacy sensitivity of its own, which the setting multiplies instead of
// replacing. The factor must be taken against the value found first, not against the last result.
TEST_F(FZQInputDriverTest, TheLegacyMouseAxesScaleTheirFirstSensitivitiesAndComeBackAtOne)
{
	StartGameWithSticks();
	UPlayerInput* PlayerInput = GetPlayerController(0)->PlayerInput;
	// Entry refers into the array and is filled in at once, because an entry added later may move
	// the elements. It has to exist before the first Apply, which is when the driver meets the
	// game's value.
	FInputAxisConfigEntry& Entry = PlayerInput->AxisConfig.AddDefaulted_GetRef();
	Entry.AxisKeyName = EKeys::MouseX.GetFName();
	Entry.AxisProperties.Sensitivity = 0.25f;
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const zq::Setting Setting = InputSettingBoundTo("input.mouse_sensitivity");
	struct FCase
	{
		double Sensitivity;
		float MouseX;
	};
	// With 0.25 as the first value, 2 gives 0.5, and the repeated 2 gives 0.5 again, where scaling
	// the result would give 1.0. Then 4 gives 0.25 * 4 = 1.0, and 1 brings back exactly 0.25.
	const FCase Cases[] = {{2.0, 0.5f}, {2.0, 0.5f}, {4.0, 1.0f}, {1.0, 0.25f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Sensitivity);
		Apply(*Runtime, Setting, zq::Value::FromNumber(Case.Sensitivity), 0);
		FInputAxisProperties Properties;
		ASSERT_TRUE(PlayerInput->GetAxisProperties(EKeys::MouseX, Properties));
		EXPECT_FLOAT_EQ(Properties.Sensitivity, Case.MouseX);
	}
}

// The driver's modifier runs after the game's, so it sees components a swizzle may have moved. It
// keeps the index where the raw horizontal part arrives for the sensitivity and the index where
// the raw vertical part arrives for the inversion; 255 means that the mapping has no such
// component.
TEST_F(FZQInputDriverTest, SensitivityModifiersFindTheRawComponentsThroughTheGamesSwizzles)
{
	StartGame();
	UInputMappingContext* Context = MakeContext(TEXT("IMC_Swizzled"));
	struct FCase
	{
		const char* Name;
		FKey Key;
		EInputActionValueType ValueType;
		// Left unset, the mapping gets no swizzle modifier at all.
		TOptional<EInputAxisSwizzle> Order;
		int32 SensitivityAxis;
		int32 InvertAxis;
	};
	// YXZ on a stick swaps the two parts, so the horizontal one is found at 1 and the vertical one
	// at 0. A key of a single axis delivers its value in component 0, even a vertical one: MouseY
	// is inverted at 0 and has no horizontal part. ZYX moves component 0 to 2. YXZ on RightX moves
	// it to 1, which a 1D action does not have, so both indices are 255.
	const FCase Cases[] = {
		{"right stick, YXZ", EKeys::Gamepad_Right2D, EInputActionValueType::Axis2D, EInputAxisSwizzle::YXZ, 1, 0},
		{"right stick, none", EKeys::Gamepad_Right2D, EInputActionValueType::Axis2D, {}, 0, 1},
		{"mouse Y of a 1D action", EKeys::MouseY, EInputActionValueType::Axis1D, {}, 255, 0},
		{"mouse X, ZYX, 3D", EKeys::MouseX, EInputActionValueType::Axis3D, EInputAxisSwizzle::ZYX, 2, 255},
		{"right X, YXZ, 1D: beyond the dimension", EKeys::Gamepad_RightX, EInputActionValueType::Axis1D, EInputAxisSwizzle::YXZ, 255, 255},
		{"right Y, YZX, 3D", EKeys::Gamepad_RightY, EInputActionValueType::Axis3D, EInputAxisSwizzle::YZX, 255, 2},
	};
	TArray<const UInputAction*> Actions;
	for (const FCase& Case : Cases)
	{
		UInputAction* Action = MakeAction(*FString::Printf(TEXT("IA_%d"), Actions.Num()), Case.ValueType);
		// The reference points into the context's mappings and may dangle after the next MapKey,
		// so the swizzle is added to it within the same round.
		FEnhancedActionKeyMapping& Mapping = Context->MapKey(Action, Case.Key);
		if (Case.Order.IsSet())
		{
			AddModifier<UInputModifierSwizzleAxis>(Context, Mapping)->Order = Case.Order.GetValue();
		}
		Actions.Add(Action);
	}
	GetSubsystem(0)->AddMappingContext(Context, 0);
	TickFrames(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	// One gamepad value is enough to give the mouse mappings their modifier too, which the two
	// mouse cases rely on.
	Apply(*Runtime, InputSettingBoundTo("input.gamepad_sensitivity"), zq::Value::FromNumber(2.0), 0);
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FCase& Case = Cases[Index];
		SCOPED_TRACE(Case.Name);
		const UZQInputModifier* Own = nullptr;
		for (const FEnhancedActionKeyMapping& Mapping : GetEnhancedPlayerInput(0)->GetEnhancedActionMappingsView())
		{
			// Each case has an action of its own, so the action identifies its mapping whatever
			// order the view has.
			if (Mapping.Action == Actions[Index])
			{
				for (const UInputModifier* Modifier : Mapping.Modifiers)
				{
					Own = Own ? Own : Cast<UZQInputModifier>(Modifier);
				}
				// After the game's own modifiers, so that it sees their output.
				EXPECT_TRUE(Mapping.Modifiers.Num() > 0 && Cast<UZQInputModifier>(Mapping.Modifiers.Last()) != nullptr);
			}
		}
		// Stops here if no modifier was placed, since the two checks below go through the pointer.
		ASSERT_NE(Own, nullptr);
		EXPECT_EQ(int32(Own->SensitivityAxis), Case.SensitivityAxis);
		EXPECT_EQ(int32(Own->InvertAxis), Case.InvertAxis);
	}
}

// Shutdown has to undo the scaling from the remembered first values. Dividing or resetting to 1
// would not do in general, because an axis may have had a sensitivity of the game's own.
TEST_F(FZQInputDriverTest, DetachPutsTheLegacyMouseAxesBackAsTheyWereFirst)
{
	StartGameWithSticks();
	UPlayerInput* PlayerInput = GetPlayerController(0)->PlayerInput;
	FInputAxisConfigEntry& Entry = PlayerInput->AxisConfig.AddDefaulted_GetRef();
	Entry.AxisKeyName = EKeys::MouseX.GetFName();
	Entry.AxisProperties.Sensitivity = 0.25f;
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	// The runtime is started here, unlike in the tests above, because this one goes on to shut it
	// down.
	Runtime->Start();
	Apply(*Runtime, InputSettingBoundTo("input.mouse_sensitivity"), zq::Value::FromNumber(2.0), 0);
	FInputAxisProperties Properties;
	// MouseY had no entry, so its first value counts as 1 and the driver makes an entry at 1 * 2 =
	// 2.
	ASSERT_TRUE(PlayerInput->GetAxisProperties(EKeys::MouseY, Properties));
	EXPECT_FLOAT_EQ(Properties.Sensitivity, 2.0f);

	Runtime->Shutdown();
	struct FCase
	{
		FKey Key;
		float Sensitivity;
	};
	// MouseX had its own entry; the two without one got entries at 2 that go back to 1.
	const FCase Cases[] = {{EKeys::MouseX, 0.25f}, {EKeys::MouseY, 1.0f}, {EKeys::Mouse2D, 1.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Key.ToString()));
		// The entries the driver made are still there after the detach; they are neutral at 1 and
		// not removed.
		ASSERT_TRUE(PlayerInput->GetAxisProperties(Case.Key, Properties));
		EXPECT_FLOAT_EQ(Properties.Sensitivity, Case.Sensitivity);
	}
	// Detaching again changes nothing.
	Runtime->Shutdown();
	// MouseX is the axis to look at, as the one whose first value is not 1: a second restore that
	// scaled or reset it would change 0.25.
	ASSERT_TRUE(PlayerInput->GetAxisProperties(EKeys::MouseX, Properties));
	EXPECT_FLOAT_EQ(Properties.Sensitivity, 0.25f);
}

// When a mapping already has a dead-zone modifier of the game, the driver sets that one and adds
// none of its own, since two in a row would cut the stick twice. The value goes to a copy for the
// player, so the shared context stays as it was.
TEST_F(FZQInputDriverTest, DeadZonesTakeTheGamesOwnModifiersAndReadThemWhenNotSet)
{
	StartGame(2);
	UInputAction* MoveAction = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
	UInputMappingContext* Context = MakeContext(TEXT("IMC_Move"));
	FEnhancedActionKeyMapping& Mapping = Context->MapKey(MoveAction, EKeys::Gamepad_Left2D);
	// This object belongs to the context both players share. It is kept to check later that its
	// threshold is still 0.25.
	UInputModifierDeadZone* EngineDeadZone = AddModifier<UInputModifierDeadZone>(Context, Mapping);
	EngineDeadZone->LowerThreshold = 0.25f;
	EngineDeadZone->UpperThreshold = 0.5f;
	GetSubsystem(0)->AddMappingContext(Context, 0);
	GetSubsystem(1)->AddMappingContext(Context, 0);
	TickFrames(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const zq::Setting Left = InputSettingBoundTo("input.gamepad_deadzone", "stick", "left");
	const zq::Setting Right = InputSettingBoundTo("input.gamepad_deadzone", "stick", "right");

	// Not set: each stick reads the game's own dead zone (the right stick has none).
	EXPECT_DOUBLE_EQ(Read(*Runtime, Left, 0).number, 0.25);
	// No mapping uses the right stick here, so there is no dead zone to read and the answer is 0.
	EXPECT_DOUBLE_EQ(Read(*Runtime, Right, 0).number, 0.0);

	Apply(*Runtime, Right, zq::Value::FromNumber(0.3), 0);
	// Compared with a tolerance because 0.3 has no exact float form, while 0.25 has one and can be
	// compared exactly. Setting the right stick leaves the left one unset, so the left still reads
	// the game's value.
	EXPECT_NEAR(Read(*Runtime, Right, 0).number, 0.3, 1e-6);
	EXPECT_DOUBLE_EQ(Read(*Runtime, Left, 0).number, 0.25);

	auto PlayerDeadZone = [this](int32 Player) {
		// Relies on the left stick being the first mapping and on the game's dead zone being its
		// first modifier. Fetched on each call, as the modifier may be replaced by a copy.
		return Cast<UInputModifierDeadZone>(GetEnhancedPlayerInput(Player)->GetEnhancedActionMappingsView()[0].Modifiers[0].Get())->LowerThreshold;
	};
	// The game's dead zone takes the value, kept below its upper threshold; no modifier of ours.
	// The player's mapping gets a copy of it: the context and the other player keep theirs.
	Apply(*Runtime, Left, zq::Value::FromNumber(0.7), 0);
	// 0.7 lies above the upper threshold of 0.5, so the lower one is held just under it, at 0.49.
	EXPECT_FLOAT_EQ(PlayerDeadZone(0), 0.49f);
	EXPECT_EQ(CountOwnModifiers(GetEnhancedPlayerInput(0)->GetEnhancedActionMappingsView()[0]), 0);
	EXPECT_FLOAT_EQ(EngineDeadZone->LowerThreshold, 0.25f);
	EXPECT_DOUBLE_EQ(Read(*Runtime, Left, 1).number, 0.25);
	// By now the player's mapping holds a copy from the earlier Apply. Applying twice more has to
	// set that copy to 0.1 and leave player 1 on the game's 0.25.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		Apply(*Runtime, Left, zq::Value::FromNumber(0.1), 0);
	}
	EXPECT_FLOAT_EQ(PlayerDeadZone(0), 0.1f);
	EXPECT_DOUBLE_EQ(Read(*Runtime, Left, 1).number, 0.25);
}

// Vibration is one number for the player but two fields of the controller: zero or less switches
// force feedback off, and anything above it switches it on with the value as scale, held to at
// most 1.
TEST_F(FZQInputDriverTest, VibrationReachesTheControllersForceFeedback)
{
	StartGame(2);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const zq::Setting Setting = InputSettingBoundTo("input.vibration");
	APlayerController* Controller = GetPlayerController(0);

	// Not set: the controller's own state reads back.
	Controller->ForceFeedbackScale = 0.7f;
	EXPECT_NEAR(Read(*Runtime, Setting, 0).number, 0.7, 1e-6);
	// Switched off reads as 0 even though the scale is still 0.7.
	Controller->bForceFeedbackEnabled = false;
	EXPECT_DOUBLE_EQ(Read(*Runtime, Setting, 0).number, 0.0);
	Controller->bForceFeedbackEnabled = true;

	struct FCase
	{
		double Value;
		double Read;
		bool bEnabled;
		float Scale;
	};
	const FCase Cases[] = {
		{0.0, 0.0, false, 0.0f},
		{0.5, 0.5, true, 0.5f},
		{2.0, 1.0, true, 1.0f},
		{-3.0, 0.0, false, 0.0f},
		{0.25, 0.25, true, 0.25f},
	};
	// The order counts: after 0 and after -3 the next case must switch force feedback on again,
	// which the driver may do because it was the one to switch it off. The last case leaves the
	// controller at 0.25 for the commandlet check below.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_TRUE(Apply(*Runtime, Setting, zq::Value::FromNumber(Case.Value), 0));
		EXPECT_DOUBLE_EQ(Read(*Runtime, Setting, 0).number, Case.Read);
		EXPECT_EQ(Controller->bForceFeedbackEnabled, Case.bEnabled);
		EXPECT_FLOAT_EQ(Controller->ForceFeedbackScale, Case.Scale);
	}
	// The other player's controller is untouched.
	EXPECT_TRUE(GetPlayerController(1)->bForceFeedbackEnabled);
	EXPECT_FLOAT_EQ(GetPlayerController(1)->ForceFeedbackScale, 1.0f);

	// A controller the game switched off stays off.
	GetPlayerController(1)->bForceFeedbackEnabled = false;
	// The game switched this controller off, not the driver, so a value above zero must not switch
	// it on.
	Apply(*Runtime, Setting, zq::Value::FromNumber(0.5), 1);
	EXPECT_FALSE(GetPlayerController(1)->bForceFeedbackEnabled);

	// A runtime that may not change the engine keeps the value and leaves the controllers alone.
	TSharedRef<FZQRuntime> Commandlet = FZQRuntime::Create();
	FZQRuntimeOptions Options;
	Options.bCommandlet = true;
	Commandlet->Configure(Options);
	EXPECT_TRUE(Apply(*Commandlet, Setting, zq::Value::FromNumber(0.0), 0));
	// The 0 comes from the value this runtime keeps; the controller itself is still on at 0.25, as
	// the next two checks show.
	EXPECT_DOUBLE_EQ(Read(*Commandlet, Setting, 0).number, 0.0);
	EXPECT_TRUE(Controller->bForceFeedbackEnabled);
	EXPECT_FLOAT_EQ(Controller->ForceFeedbackScale, 0.25f);
}

// A bad value must not leave a setting without effect: Apply reports success in each case, and
// Read shows the value in force.
TEST_F(FZQInputDriverTest, ValuesOutOfRangeAreClampedNeverRefused)
{
	StartGame(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	struct FCase
	{
		const char* Key;
		zq::Value Value;
		double Read;
	};
	// The cases give the limits: sensitivities at 0.01 to 100, dead zones at 0 to 0.9, the field
	// of view at 5 to 170, vibration and shake at 0 to 1. A text that is a number is taken as one,
	// so "2.5" gives 2.5. A text that is not, and NaN, which no clamp would catch by comparing,
	// end at the neutral 1.
	const FCase Cases[] = {
		{"input.mouse_sensitivity", zq::Value::FromNumber(500.0), 100.0},
		{"input.mouse_sensitivity", zq::Value::FromNumber(0.0), 0.01},
		{"input.mouse_sensitivity", zq::Value::FromNumber(-4.0), 0.01},
		{"input.mouse_sensitivity", zq::Value::FromString("fast"), 1.0},
		{"input.mouse_sensitivity", zq::Value::FromString("2.5"), 2.5},
		{"input.gamepad_sensitivity", zq::Value::FromNumber(1e9), 100.0},
		{"input.gamepad_sensitivity", zq::Value::FromNumber(std::nan("")), 1.0},
		{"input.gamepad_deadzone", zq::Value::FromNumber(5.0), 0.9},
		{"input.gamepad_deadzone", zq::Value::FromNumber(-1.0), 0.0},
		{"input.vibration", zq::Value::FromNumber(7.0), 1.0},
		{"camera.fov", zq::Value::FromNumber(500.0), 170.0},
		{"camera.fov", zq::Value::FromNumber(1.0), 5.0},
		{"camera.shake", zq::Value::FromNumber(3.0), 1.0},
		{"camera.shake", zq::Value::FromNumber(-2.0), 0.0},
	};
	// One runtime serves all the cases, so each Apply also has to replace what the case before it
	// left for the same driver.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Key) + " " + Case.Value.ToText());
		const zq::Setting Setting = InputSettingBoundTo(Case.Key);
		EXPECT_TRUE(Apply(*Runtime, Setting, Case.Value, 0));
		EXPECT_NEAR(Read(*Runtime, Setting, 0).number, Case.Read, 1e-6);
	}
}

// The family is kept for Read and also published as a fact. A value that is not a text, such as
// the number 3, gives "auto".
TEST_F(FZQInputDriverTest, TheGlyphFamilyIsStoredAndPublished)
{
	StartGame(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const zq::Setting Setting = InputSettingBoundTo("input.glyphs");
	struct FCase
	{
		zq::Value Value;
		int32 Player;
		const char* Family;
	};
	const FCase Cases[] = {
		{zq::Value::FromString("xbox"), -1, "xbox"},
		{zq::Value::FromString("playstation"), 0, "playstation"},
		{zq::Value::FromString(""), 0, "auto"},
		{zq::Value::FromNumber(3.0), -1, "auto"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Family);
		EXPECT_TRUE(Apply(*Runtime, Setting, Case.Value, Case.Player));
		EXPECT_EQ(Read(*Runtime, Setting, Case.Player).text, Case.Family);
		// In a game with one player, a family applied for nobody and one applied for player 0 both
		// show in the runtime's fact.
		EXPECT_EQ(Runtime->ResolveFact("input.glyphs").text, Case.Family);
	}
}

// Shutdown must leave the engine as if the runtime had never run, for both players and even when
// the values were applied for no particular player.
TEST_F(FZQInputDriverTest, DetachTakesTheModifiersAwayAndGivesForceFeedbackBack)
{
	StartGameWithSticks();
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	Runtime->Start();
	// The key-binding set-up applies the players on the next tick, which rebuilds their mappings.
	TickFrames(1);
	EXPECT_EQ(Runtime->ResolveFact("input.glyphs").text, "auto");
	Apply(*Runtime, InputSettingBoundTo("input.mouse_invert_y"), zq::Value::FromBool(true));
	Apply(*Runtime, InputSettingBoundTo("input.vibration"), zq::Value::FromNumber(0.0));
	EXPECT_FALSE(GetPlayerController(0)->bForceFeedbackEnabled);
	// The inversion was applied without a player, so it reaches player 1 as well: look Y goes from
	// 1 to -1.
	EXPECT_FSTREQ(ReadActions(1), FString(TEXT("look X=1.000 Y=-1.000 | stick X=0.500 Y=0.500 | move X=0.500 Y=0.500")));

	Runtime->Shutdown();
	for (int32 Player = 0; Player < 2; ++Player)
	{
		SCOPED_TRACE(Player);
		EXPECT_TRUE(GetPlayerController(Player)->bForceFeedbackEnabled);
		for (const FEnhancedActionKeyMapping& Mapping : GetEnhancedPlayerInput(Player)->GetEnhancedActionMappingsView())
		{
			EXPECT_EQ(CountOwnModifiers(Mapping), 0);
		}
		// The counts above show that the modifiers are gone; this shows that nothing else still
		// changes the input.
		EXPECT_FSTREQ(ReadActions(Player), FString(TEXT("look X=1.000 Y=1.000 | stick X=0.500 Y=0.500 | move X=0.500 Y=0.500")));
	}
}

class FZQGlyphSyncTest : public FTavroRuntimeTest
{
};

// The driver starts with "auto" and learns the setting's value one tick after the start, so both
// states are checked around the tick.
TEST_F(FZQGlyphSyncTest, TheTickAfterAttachTakesTheFamilyOfTheSettingBoundToGlyphs)
{
	// The default differs from "auto", so that taking the setting's value can be told from never
	// having looked at it.
	const char* const Recipe = "page controls \"Controls\" {\n"
							   "  choice glyphs \"Glyphs\" {\n"
							   "    bind driver input.glyphs\n"
							   "    options {\n"
							   "      auto \"Automatic\"\n"
							   "      xbox \"Xbox\"\n"
							   "    }\n"
							   "    default xbox\n"
							   "  }\n"
							   "}\n";
	StartGame(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	// Without the recipe no setting is bound to the glyph driver, and the check after the tick
	// would fail for the wrong reason.
	ASSERT_TRUE(UseRecipe(*Runtime, Recipe));
	Runtime->Start();
	const zq::Setting Setting = InputSettingBoundTo("input.glyphs");
	const FZQDriverContext Context{&Runtime.Get(), &Setting, nullptr};
	FZQSettingDriver* Driver = Runtime->FindDriverByName(FName("input.glyphs"));
	EXPECT_EQ(Runtime->ResolveFact("input.glyphs").text, "auto");
	EXPECT_EQ(Driver->Read(Context).text, "auto");
	TickFrames(1);
	EXPECT_EQ(Runtime->ResolveFact("input.glyphs").text, "xbox");
	EXPECT_EQ(Driver->Read(Context).text, "xbox");
}

TEST_F(FZQGlyphSyncTest, TheGlyphFamilyIsThePlayersFactAndTheRuntimesForThePrimaryPlayer)
{
	StartGame(2);
	FZQRuntime& Runtime = RequireEngineRuntime();
	const zq::Setting Setting = InputSettingBoundTo("input.glyphs");
	FZQSettingDriver& Driver = *Runtime.FindDriverByName(FName("input.glyphs"));
	// FindRef gives an empty value for a fact the player does not have, which ShownValue prints as
	// "none". The runtime must have an entry for the player, since the result is used directly.
	auto PlayerFact = [this, &Runtime](int32 Player) { return ShownValue(Runtime.FindPlayerEntry(GetLocalPlayer(Player))->Facts.FindRef(TEXT("input.glyphs"))); };
	struct FStep
	{
		// The family to apply; the three facts below are what is expected after this step.
		const char* Family;
		// -1: no player, every player's default.
		int32 Player;
		const char* RuntimeFact;
		const char* FirstPlayerFact;
		const char* SecondPlayerFact;
	};
	// Player 1 keeps the shared values and is primary; player 2 keeps values of its own.
	const FStep Steps[] = {
		{"xbox", 1, "auto", "none", "xbox"},
		{"playstation", 0, "playstation", "playstation", "xbox"},
		{"switch", -1, "switch", "playstation", "xbox"},
		{"", 1, "switch", "playstation", "auto"},
	};
	// The steps build on each other. A family for the second player changes that player's fact and
	// leaves the runtime's at "auto". One for the first player sets both its own fact and the
	// runtime's. One for nobody changes the runtime's alone: "switch" there, while the first
	// player keeps "playstation" and the second "xbox".
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Family);
		ULocalPlayer* Player = Step.Player >= 0 ? GetLocalPlayer(Step.Player) : nullptr;
		EXPECT_TRUE(Driver.Apply(FZQDriverContext{&Runtime, &Setting, Player}, zq::Value::FromString(Step.Family)));
		EXPECT_EQ(ShownValue(Runtime.ResolveFact("input.glyphs")), Step.RuntimeFact);
		EXPECT_EQ(PlayerFact(0), Step.FirstPlayerFact);
		EXPECT_EQ(PlayerFact(1), Step.SecondPlayerFact);
	}
	// A player's conditions see its own family before the runtime's.
	EXPECT_EQ(ShownValue(Runtime.FindPlayerEntry(GetLocalPlayer(1))->Store->GetFact("input.glyphs")), "auto");
	StopGame();
}
