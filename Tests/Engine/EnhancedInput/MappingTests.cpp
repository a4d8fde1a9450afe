// A context of player-mappable and plain mappings through registration, remapping, key profiles,
// rebuilds and modifier chains.
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "InputModifiers.h"
#include "StandIn/EnhancedInputStandIn.h"
#include "UserSettings/EnhancedInputUserSettings.h"

namespace
{
	// Follows one mapping context from its creation to the keys and values the player's input ends
	// up with. StartWithContext starts the game and builds the context; each test then changes
	// keys, profiles or rebuild options, or sends input. Changes to mappings take effect in a
	// rebuild, normally at the end of a frame, so the tests tick once before they look. KeysText
	// and DescribeRows turn the state into text that can be compared with a table.
	FString KeysText(const TArray<FKey>& Keys)
	{
		TArray<FString> Names;
		for (const FKey& Key : Keys)
		{
			Names.Add(Key.ToString());
		}
		return FString::Join(Names, TEXT(","));
	}
}

// Jump (player mappable through its action): SpaceBar, Gamepad_FaceButton_Bottom.
// Move (plain): W and S through swizzles, S's Y also negated; Gamepad_Left2D through a radial dead zone.
// Look (the mappings' own name "LookUp"): MouseY negated, Gamepad_RightY through an axial dead
// zone; Gamepad_Right2D through a swizzle (a two-dimensional key on a one-dimensional action).
// Fire (player mappable, but its mapping ignores the settings): LeftMouseButton.
// Crouch (player mappable): C. Throttle (plain): Gamepad_RightTriggerAxis through the project's modifier.
class FMappingTest : public FEnhancedInputTest
{
protected:
	void StartWithContext(bool bEnableUserSettings = true)
	{
		// The setting has to be on disk before StartGame. With false an empty file is written, and
		// the subsystem then has no user settings.
		WriteProjectFile(TEXT("Config/DefaultInput.ini"),
			bEnableUserSettings ? TEXT("[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\nbEnableUserSettings=True\n") : TEXT(""));
		StartGame(1);
		// Only Jump, Fire and Crouch get a mapping name through their action. Look gets its name
		// from single mappings below, and Move and Throttle have none.
		Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean, TEXT("Jump"));
		Move = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
		Look = MakeAction(TEXT("IA_Look"), EInputActionValueType::Axis1D);
		Fire = MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean, TEXT("Fire"));
		Crouch = MakeAction(TEXT("IA_Crouch"), EInputActionValueType::Boolean, TEXT("Crouch"));
		Throttle = MakeAction(TEXT("IA_Throttle"), EInputActionValueType::Axis1D);
		Context = MakeContext(TEXT("IMC_Test"));
		Context->MapKey(Jump, EKeys::SpaceBar);
		Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		// A pressed key gives its value on X. The swizzle, with its default order, exchanges X and
		// Y, so W drives Move along Y.
		AddModifier<UInputModifierSwizzleAxis>(Context, Context->MapKey(Move, EKeys::W));
		// MapKey returns a reference into the context's own array, which a later MapKey can move.
		// Each mapping is therefore completed before the next one is added.
		FEnhancedActionKeyMapping& Back = Context->MapKey(Move, EKeys::S);
		AddModifier<UInputModifierSwizzleAxis>(Context, Back);
		// Modifiers run in the order they were added: S gives (1, 0), the swizzle makes it (0, 1)
		// and the negation (0, -1). The other way round, the negation would meet a Y of 0 and S
		// would act like W.
		UInputModifierNegate* NegateY = AddModifier<UInputModifierNegate>(Context, Back);
		NegateY->bX = false;
		NegateY->bZ = false;
		AddModifier<UInputModifierDeadZone>(Context, Context->MapKey(Move, EKeys::Gamepad_Left2D));
		FEnhancedActionKeyMapping& MouseLook = Context->MapKey(Look, EKeys::MouseY);
		OverrideMappingName(MouseLook, TEXT("LookUp"));
		AddModifier<UInputModifierNegate>(Context, MouseLook);
		FEnhancedActionKeyMapping& PadLook = Context->MapKey(Look, EKeys::Gamepad_RightY);
		// The same name as for MouseY puts both mappings into one row, where this one takes the
		// second slot.
		OverrideMappingName(PadLook, TEXT("LookUp"));
		UInputModifierDeadZone* Axial = AddModifier<UInputModifierDeadZone>(Context, PadLook);
		Axial->Type = EDeadZoneType::Axial;
		// The range 0.25 to 0.75 is stretched to 0 to 1: an input of 0.5 gives (0.5 - 0.25) / 0.5
		// = 0.5, and from 0.75 upwards the result stays 1.
		Axial->LowerThreshold = 0.25f;
		Axial->UpperThreshold = 0.75f;
		FEnhancedActionKeyMapping& StickLook = Context->MapKey(Look, EKeys::Gamepad_Right2D);
		IgnoreMappingSettings(StickLook);
		AddModifier<UInputModifierSwizzleAxis>(Context, StickLook);
		// Fire's action has a mapping name, but this mapping ignores it, so Fire must not show up
		// in any profile.
		IgnoreMappingSettings(Context->MapKey(Fire, EKeys::LeftMouseButton));
		Context->MapKey(Crouch, EKeys::C);
		AddModifier<UTestScaleModifier>(Context, Context->MapKey(Throttle, EKeys::Gamepad_RightTriggerAxis));
		// The listener is bound before the context is registered and added, so it also sees what
		// those steps announce. The rebuild test counts on finding Context in AddedContexts.
		Listener = Listen();
		if (UEnhancedInputUserSettings* Settings = GetSubsystem()->GetUserSettings())
		{
			// Registration is what creates the profile's rows. AddMappingContext below is what
			// makes the mappings act on input, and it works without user settings too.
			Settings->RegisterInputMappingContext(Context);
		}
		GetSubsystem()->AddMappingContext(Context, 0);
		// Adding the context only requests a rebuild; this frame carries it out, so a test starts
		// with the mappings in force.
		TickFrames(1);
	}

	UEnhancedInputUserSettings* Settings() const { return GetSubsystem()->GetUserSettings(); }

	// Every row of the profile: "<name> <slot> <default>-><current>".
	static TArray<FString> DescribeRows(const UEnhancedPlayerMappableKeyProfile* Profile)
	{
		// A slot is printed as its number. A Jump row whose first slot was remapped to Enter would
		// read "Jump 0 SpaceBar->Enter".
		TArray<FString> Rows;
		for (const TPair<FName, FKeyMappingRow>& Row : Profile->GetPlayerMappingRows())
		{
			for (const FPlayerKeyMapping& Mapping : Row.Value.Mappings)
			{
				Rows.Add(FString::Printf(TEXT("%s %d %s->%s"), *Mapping.GetMappingName().ToString(), static_cast<int32>(Mapping.GetSlot()), *Mapping.GetDefaultKey().ToString(),
					*Mapping.GetCurrentKey().ToString()));
			}
		}
		return Rows;
	}

	// Reads the mappings of the last rebuild, so a change made in the current frame does not show
	// before the next tick.
	FString MappedKeys(const UInputAction* Action) const { return KeysText(GetSubsystem()->QueryKeysMappedToAction(Action)); }

	// These raw pointers stay valid until TearDown because MakeAction, MakeContext and Listen keep
	// the objects they return.
	UInputAction* Jump = nullptr;
	UInputAction* Move = nullptr;
	UInputAction* Look = nullptr;
	UInputAction* Fire = nullptr;
	UInputAction* Crouch = nullptr;
	UInputAction* Throttle = nullptr;
	UInputMappingContext* Context = nullptr;
	UTestInputListener* Listener = nullptr;
};

TEST_F(FMappingTest, ARegisteredContextGivesEveryProfileItsPlayerMappableMappings)
{
	StartWithContext();
	// Slots count up within a name in the order the keys were mapped. Move and Throttle are absent
	// because they have no mapping name, Fire and the Gamepad_Right2D mapping because they ignore
	// the settings.
	const TArray<FString> Expected = {
		TEXT("Jump 0 SpaceBar->SpaceBar"),
		TEXT("Jump 1 Gamepad_FaceButton_Bottom->Gamepad_FaceButton_Bottom"),
		TEXT("LookUp 0 MouseY->MouseY"),
		TEXT("LookUp 1 Gamepad_RightY->Gamepad_RightY"),
		TEXT("Crouch 0 C->C"),
	};
	ASSERT_NE(Settings(), nullptr);
	EXPECT_EQ(Settings()->GetActiveKeyProfileId(), FString(TEXT("Default")));
	EXPECT_EQ(DescribeRows(Settings()->GetActiveKeyProfile()), Expected);
	EXPECT_TRUE(Settings()->IsMappingContextRegistered(Context));
	// Registering a second time is refused and must leave the rows as they were, with no doubled
	// slots.
	EXPECT_FALSE(Settings()->RegisterInputMappingContext(Context));
	EXPECT_EQ(DescribeRows(Settings()->GetActiveKeyProfile()), Expected);

	// Index 5 is the MouseY mapping, after two mappings for Jump and three for Move. Adding or
	// moving a MapKey call before it in StartWithContext shifts this index.
	const FPlayerKeyMapping* Mapping = Settings()->GetActiveKeyProfile()->FindKeyMappingRow(TEXT("LookUp"))->Mappings.Find(FPlayerKeyMapping(Context->GetMappings()[5], EPlayerMappableKeySlot::First));
	ASSERT_NE(Mapping, nullptr);
	EXPECT_EQ(Mapping->GetDisplayName().ToString(), FString(TEXT("LookUp key")));
	EXPECT_EQ(Mapping->GetAssociatedInputAction(), Look);

	FPlayerMappableKeyProfileCreationArgs Args;
	Args.ProfileType = UEnhancedPlayerMappableKeyProfile::StaticClass();
	Args.ProfileStringIdentifier = TEXT("Second");
	Args.bSetAsCurrentProfile = false;
	const UEnhancedPlayerMappableKeyProfile* Second = Settings()->CreateNewKeyProfile(Args);
	ASSERT_NE(Second, nullptr);
	// The context was registered before this profile existed, so a new profile must be filled from
	// the contexts already known.
	EXPECT_EQ(DescribeRows(Second), Expected);
	// The arguments asked not to make the new profile current, so Default stays active.
	EXPECT_EQ(Settings()->GetActiveKeyProfileId(), FString(TEXT("Default")));
	// A taken identifier and a missing class make nothing.
	EXPECT_EQ(Settings()->CreateNewKeyProfile(Args), nullptr);
	Args.ProfileType = nullptr;
	Args.ProfileStringIdentifier = TEXT("Third");
	EXPECT_EQ(Settings()->CreateNewKeyProfile(Args), nullptr);
}

TEST_F(FMappingTest, MapPlayerKeyRemapsAndUnMapPlayerKeyRestores)
{
	StartWithContext();
	struct FStep
	{
		const TCHAR* Name;
		bool bMap;
		const TCHAR* MappingName;
		EPlayerMappableKeySlot Slot;
		FKey NewKey;
		bool bDefer;
		const TCHAR* Failure;
		const TCHAR* JumpKeys;
		int32 SettingsChanges;
	};
	// The steps build on each other, so JumpKeys and SettingsChanges hold the state after all
	// steps up to that row. The keys are not listed in slot order: J from the third slot comes
	// before the key of the second. A deferred change and a failed one leave the broadcast count
	// alone, which is why it reads 1, 1, 2, 3, 3, 4, 5, 5.
	const FStep Steps[] = {
		{TEXT("remap slot 0"), true, TEXT("Jump"), EPlayerMappableKeySlot::First, EKeys::Enter, false, TEXT(""), TEXT("Enter,Gamepad_FaceButton_Bottom"), 1},
		{TEXT("remap slot 1, deferred"), true, TEXT("Jump"), EPlayerMappableKeySlot::Second, EKeys::Gamepad_FaceButton_Top, true, TEXT(""), TEXT("Enter,Gamepad_FaceButton_Top"), 1},
		{TEXT("new slot 2"), true, TEXT("Jump"), EPlayerMappableKeySlot::Third, EKeys::J, false, TEXT(""), TEXT("Enter,J,Gamepad_FaceButton_Top"), 2},
		{TEXT("clear slot 0"), true, TEXT("Jump"), EPlayerMappableKeySlot::First, EKeys::Invalid, false, TEXT(""), TEXT("J,Gamepad_FaceButton_Top"), 3},
		{TEXT("unknown name"), true, TEXT("Dance"), EPlayerMappableKeySlot::First, EKeys::D, false, TEXT("InputUserSettings.FailureReasons.InvalidMappingName"),
			TEXT("J,Gamepad_FaceButton_Top"), 3},
		{TEXT("restore slot 0"), false, TEXT("Jump"), EPlayerMappableKeySlot::First, EKeys::Invalid, false, TEXT(""), TEXT("SpaceBar,J,Gamepad_FaceButton_Top"), 4},
		{TEXT("restore slot 1"), false, TEXT("Jump"), EPlayerMappableKeySlot::Second, EKeys::Invalid, false, TEXT(""), TEXT("SpaceBar,J,Gamepad_FaceButton_Bottom"), 5},
		{TEXT("restore a slot nobody made"), false, TEXT("Jump"), EPlayerMappableKeySlot::Sixth, EKeys::Invalid, false,
			TEXT("InputUserSettings.FailureReasons.NoMatchingMappings"), TEXT("SpaceBar,J,Gamepad_FaceButton_Bottom"), 5},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Step.Name));
		FMapPlayerKeyArgs Args;
		Args.MappingName = FName(Step.MappingName);
		Args.Slot = Step.Slot;
		Args.NewKey = Step.NewKey;
		Args.bDeferOnSettingsChangedBroadcast = Step.bDefer;
		// A fresh container for each step, so the reason for one failure cannot show up in the
		// next.
		FGameplayTagContainer Failure;
		if (Step.bMap)
		{
			Settings()->MapPlayerKey(Args, Failure);
		}
		else
		{
			Settings()->UnMapPlayerKey(Args, Failure);
		}
		EXPECT_EQ(Failure.ToStringSimple(), FString(Step.Failure));
		// Applied after failed steps as well, so the count checked after the loop equals the
		// number of rows, 8.
		Settings()->ApplySettings();
		// The new keys are visible in the query only after the frame has rebuilt the mappings.
		TickFrames(1);
		EXPECT_EQ(MappedKeys(Jump), FString(Step.JumpKeys));
		EXPECT_EQ(Listener->SettingsChanges, Step.SettingsChanges);
	}
	EXPECT_EQ(StandIn::GetApplySettingsCount(Settings()), UE_ARRAY_COUNT(Steps));
	// The plain mappings keep their keys throughout.
	EXPECT_EQ(MappedKeys(Fire), FString(TEXT("LeftMouseButton")));
	Settings()->AsyncSaveSettings();
	EXPECT_EQ(StandIn::GetAsyncSaveSettingsCount(Settings()), 1);

	// The mapping name is a known one, so the unknown profile is the only reason left for the
	// failure.
	FMapPlayerKeyArgs NoProfile;
	NoProfile.MappingName = TEXT("Jump");
	NoProfile.ProfileIdString = TEXT("Missing");
	FGameplayTagContainer Failure;
	Settings()->MapPlayerKey(NoProfile, Failure);
	EXPECT_EQ(Failure.ToStringSimple(), FString(TEXT("InputUserSettings.FailureReasons.NoKeyProfile")));
}

TEST_F(FMappingTest, AProfileOfItsOwnDecidesTheKeysOfEachMapping)
{
	StartWithContext();
	// The argument for making the profile current is left at its default, and the check below
	// expects the new profile to be active. Rebuilds then ask this profile for keys.
	FPlayerMappableKeyProfileCreationArgs Args;
	Args.ProfileType = UTestKeyProfile::StaticClass();
	Args.ProfileStringIdentifier = TEXT("Custom");
	UTestKeyProfile* Profile = Cast<UTestKeyProfile>(Settings()->CreateNewKeyProfile(Args));
	ASSERT_NE(Profile, nullptr);
	EXPECT_EQ(Settings()->GetActiveKeyProfile(), Profile);

	struct FCase
	{
		const TCHAR* Name;
		TArray<FKey> Answer;
		const TCHAR* CrouchKeys;
	};
	// The answer takes the place of the mapping's own key. Two keys turn one mapping into two, and
	// no keys leave the C of the context. An invalid key still counts as an answer, so it removes
	// the mapping instead of falling back to C.
	const FCase Cases[] = {
		{TEXT("none keeps the mapping's key"), {}, TEXT("C")},
		{TEXT("one"), {EKeys::LeftControl}, TEXT("LeftControl")},
		{TEXT("two give two copies"), {EKeys::LeftControl, EKeys::Gamepad_RightThumbstick}, TEXT("LeftControl,Gamepad_RightThumbstick")},
		{TEXT("an invalid key maps nothing"), {EKeys::Invalid}, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		// Add replaces the entry of the case before. Jump has no entry and goes on to the default
		// query, so its keys must not change.
		Profile->KeysByMappingName.Add(TEXT("Crouch"), Case.Answer);
		GetSubsystem()->RequestRebuildControlMappings();
		TickFrames(1);
		EXPECT_EQ(MappedKeys(Crouch), FString(Case.CrouchKeys));
		EXPECT_EQ(MappedKeys(Jump), FString(TEXT("SpaceBar,Gamepad_FaceButton_Bottom")));
		EXPECT_EQ(MappedKeys(Fire), FString(TEXT("LeftMouseButton")));
	}
	// A mapping that is not player mappable is asked all the same (its mapping name is None).
	Profile->KeysByMappingName.Add(NAME_None, {EKeys::G});
	// Changing the profile's map does not cause a rebuild by itself, so one is requested.
	GetSubsystem()->RequestRebuildControlMappings();
	TickFrames(1);
	// Fire's mapping ignores its settings and so has the name None, which now leads to G.
	EXPECT_EQ(MappedKeys(Fire), FString(TEXT("G")));
	EXPECT_EQ(MappedKeys(Jump), FString(TEXT("SpaceBar,Gamepad_FaceButton_Bottom")));
}

TEST_F(FMappingTest, RebuildRequestsOfAFrameGiveOneRebuildAtItsEnd)
{
	StartWithContext();
	struct FCase
	{
		const TCHAR* Name;
		int32 Requests;
		bool bForceImmediately;
		int32 RebuildsBeforeTheFrame;
		int32 RebuildsAfterTheFrame;
	};
	// Requests within a frame are merged: three of them give one rebuild during the tick. A forced
	// request rebuilds inside the call, so the count is already 1 before the frame, and the frame
	// adds no second one.
	const FCase Cases[] = {
		{TEXT("three requests"), 3, false, 0, 1},
		{TEXT("one request"), 1, false, 0, 1},
		{TEXT("no request"), 0, false, 0, 0},
		{TEXT("forced"), 1, true, 1, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		// The listener counts from the start of the test, including the rebuild of
		// StartWithContext, so each case begins at 0.
		Listener->Rebuilds = 0;
		FModifyContextOptions Options;
		Options.bForceImmediately = Case.bForceImmediately;
		for (int32 Request = 0; Request < Case.Requests; ++Request)
		{
			GetSubsystem()->RequestRebuildControlMappings(Options);
		}
		EXPECT_EQ(Listener->Rebuilds, Case.RebuildsBeforeTheFrame);
		TickFrames(1);
		EXPECT_EQ(Listener->Rebuilds, Case.RebuildsAfterTheFrame);
	}
	// Context changes are rebuild requests too; adding one is announced.
	UInputMappingContext* Extra = MakeContext(TEXT("IMC_Extra"));
	Listener->Rebuilds = 0;
	// Adding, removing and requesting in the same frame must again end in a single rebuild.
	GetSubsystem()->AddMappingContext(Extra, 5);
	GetSubsystem()->RemoveMappingContext(Context);
	GetSubsystem()->RequestRebuildControlMappings();
	TickFrames(1);
	EXPECT_EQ(Listener->Rebuilds, 1);
	// Context comes from StartWithContext. This list is not cleared between the cases, so it holds
	// both additions in order.
	EXPECT_EQ(Listener->AddedContexts, TArray<const UInputMappingContext*>({Context, Extra}));
	// Context held the only mappings for Jump, and Extra has none, so no key is left.
	EXPECT_EQ(MappedKeys(Jump), FString());
}

TEST_F(FMappingTest, ValuesReachTheActionThroughTheirModifiers)
{
	StartWithContext();
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void()> Input;
		// Points to the fixture's member, through which the action is read when the case is
		// checked.
		const UInputAction* const* Action;
		const TCHAR* Value;
	};
	// The stick on Move has the default radial dead zone from 0.2 to 1. The input (0.1, 0.1) has
	// length 0.14 and gives zero, while (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5. The input (0.6,
	// -0.8) has length 1 and passes unchanged. The project's modifier doubles 0.25 to 0.5.
	const FCase Cases[] = {
		{TEXT("W swizzled onto Y"), [&] { Press(0, EKeys::W); }, &Move, TEXT("X=0.000 Y=1.000")},
		{TEXT("S swizzled and negated"), [&] { Press(0, EKeys::S); }, &Move, TEXT("X=0.000 Y=-1.000")},
		{TEXT("stick inside the radial dead zone"), [&] { MoveAxis2D(0, EKeys::Gamepad_Left2D, FVector2D(0.1, 0.1)); }, &Move, TEXT("X=0.000 Y=0.000")},
		{TEXT("stick halfway through the dead zone's range"), [&] { MoveAxis2D(0, EKeys::Gamepad_Left2D, FVector2D(0.6, 0.0)); }, &Move, TEXT("X=0.500 Y=0.000")},
		{TEXT("stick at full length keeps its direction"), [&] { MoveAxis2D(0, EKeys::Gamepad_Left2D, FVector2D(0.6, -0.8)); }, &Move, TEXT("X=0.600 Y=-0.800")},
		{TEXT("mouse negated"), [&] { MoveAxis(0, EKeys::MouseY, 0.5f); }, &Look, TEXT("-0.500")},
		{TEXT("axial dead zone, below"), [&] { MoveAxis(0, EKeys::Gamepad_RightY, 0.1f); }, &Look, TEXT("0.000")},
		{TEXT("axial dead zone, inside the range"), [&] { MoveAxis(0, EKeys::Gamepad_RightY, -0.5f); }, &Look, TEXT("-0.500")},
		{TEXT("axial dead zone, above the upper threshold"), [&] { MoveAxis(0, EKeys::Gamepad_RightY, 0.9f); }, &Look, TEXT("1.000")},
		// Gamepad_Right2D reads (0.3, 0) as the one component 0.3; the swizzle moves it to Y, which a
		// one-dimensional value does not have.
		{TEXT("two-dimensional key on a one-dimensional action"), [&] { MoveAxis(0, EKeys::Gamepad_RightX, 0.3f); }, &Look, TEXT("0.000")},
		{TEXT("the project's modifier"), [&] { MoveAxis(0, EKeys::Gamepad_RightTriggerAxis, 0.25f); }, &Throttle, TEXT("0.500")},
		{TEXT("a button on a boolean action"), [&] { Press(0, EKeys::C); }, &Crouch, TEXT("true")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		Case.Input();
		TickFrames(1);
		EXPECT_EQ(GetEnhancedPlayerInput()->GetActionValue(*Case.Action).ToString(), FString(Case.Value));
		// Held keys and axis values would otherwise run into the next case, which may read the
		// same action. The extra frame evaluates the cleared input.
		GetPlayerController()->FlushPressedKeys();
		TickFrames(1);
	}
}

TEST_F(FMappingTest, KeysHeldAtARebuildThatIgnoresThemFireNothingUntilPressedAgain)
{
	StartWithContext();
	UEnhancedInputComponent* Component = PushComponent(0);
	// Three bindings on one action, so the recorder sees the start, each held frame and the end of
	// a press as separate events.
	for (const ETriggerEvent Event : {ETriggerEvent::Started, ETriggerEvent::Triggered, ETriggerEvent::Completed})
	{
		Record(Component, Jump, Event);
	}
	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Input;
		TArray<const TCHAR*> Events;
	};
	// Used by one step only; the other rebuild step passes no options and so gets the default,
	// which ignores held keys.
	FModifyContextOptions Keep;
	Keep.bIgnoreAllPressedKeysUntilRelease = false;
	// The rebuild comes at the end of the frame, after input was evaluated, so the step that
	// requests an ignoring rebuild still sees Triggered and the silence begins one frame later.
	// Letting go of an ignored key gives no Completed, because the action was not running. That
	// release ends the ignoring, and the next press starts the action anew.
	const FStep Steps[] = {
		{TEXT("press"), [&] { Press(0, EKeys::SpaceBar); }, {TEXT("Started"), TEXT("Triggered")}},
		{TEXT("rebuild keeping held keys"), [&] { GetSubsystem()->RequestRebuildControlMappings(Keep); }, {TEXT("Triggered")}},
		{TEXT("held after it"), [] {}, {TEXT("Triggered")}},
		{TEXT("rebuild ignoring held keys"), [&] { GetSubsystem()->RequestRebuildControlMappings(); }, {TEXT("Triggered")}},
		{TEXT("held after it"), [] {}, {}},
		{TEXT("held still"), [] {}, {}},
		{TEXT("released"), [&] { Release(0, EKeys::SpaceBar); }, {}},
		{TEXT("pressed again"), [&] { Press(0, EKeys::SpaceBar); }, {TEXT("Started"), TEXT("Triggered")}},
		{TEXT("released again"), [&] { Release(0, EKeys::SpaceBar); }, {TEXT("Completed")}},
	};
	// Discards anything recorded before the first step, so the steps start from an empty list.
	TakeEvents();
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Step.Name));
		Step.Input();
		TickFrames(1);
		TArray<FString> Events;
		for (const FString& Event : TakeEvents())
		{
			// An event reads like "IA_Jump Started true @12", so the second word is the event.
			// Value and frame number are left out of the comparison.
			TArray<FString> Words;
			Event.ParseIntoArray(Words, TEXT(" "), true);
			Events.Add(Words[1]);
		}
		TArray<FString> Expected;
		for (const TCHAR* Event : Step.Events)
		{
			Expected.Add(Event);
		}
		// Compares the order as well as the content: Started has to come before Triggered in the
		// frame of a press.
		EXPECT_EQ(Events, Expected);
	}
}

TEST_F(FMappingTest, WithoutUserSettingsMappingsKeepTheirKeys)
{
	StartWithContext(false);
	EXPECT_EQ(GetSubsystem()->GetUserSettings(), nullptr);
	EXPECT_EQ(MappedKeys(Jump), FString(TEXT("SpaceBar,Gamepad_FaceButton_Bottom")));
	// The names given to single mappings have no effect here: the keys are those of the context,
	// in the order they were mapped.
	EXPECT_EQ(MappedKeys(Look), FString(TEXT("MouseY,Gamepad_RightY,Gamepad_Right2D")));
	EXPECT_EQ(MappedKeys(Crouch), FString(TEXT("C")));
}
