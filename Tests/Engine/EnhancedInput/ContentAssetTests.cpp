// Input assets written as text in the project's Content folder.
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "EnhancedPlayerInput.h"
#include "InputModifiers.h"
#include "PlayerMappableKeySettings.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectIterator.h"
#include "UserSettings/EnhancedInputUserSettings.h"

namespace
{
	// Walks all live objects and counts those of the class, or of one derived from it, under
	// /Game/Input/. The path check leaves out class default objects and objects made in code,
	// which live elsewhere.
	int32 CountLoaded(UClass* Class)
	{
		int32 Count = 0;
		for (TObjectIterator<UObject> It; It; ++It)
		{
			Count += It->IsA(Class) && It->GetPathName().StartsWith(TEXT("/Game/Input/")) ? 1 : 0;
		}
		return Count;
	}
}

// Puts the same three assets into a project for each test: two actions and a mapping context that
// refers to them. The tests then load them by path or through the project's settings, and play
// input through them.
class FContentAssetTest : public FEnhancedInputTest
{
protected:
	// Has to run before anything asks for these assets; both tests call it before the game starts.
	void WriteAssets()
	{
		WriteProjectFile(TEXT("Content/Input/IA_Jump.asset.ini"),
			TEXT("Class=/Script/EnhancedInput.InputAction\n"
				 "; a comment\n"
				 "ValueType=Boolean\n"
				 "bTriggerWhenPaused=True\n"
				 "ActionDescription=\"Jump\"\n"
				 "PlayerMappableKeySettings=PlayerMappableKeySettings(Name=Jump,DisplayName=\"Jump\",DisplayCategory=\"Movement\")\n"
				 "Triggers=InputTriggerPressed()\n"));
		WriteProjectFile(TEXT("Content/Input/IA_Move.asset.ini"),
			TEXT("Class=/Script/EnhancedInput.InputAction\n"
				 "ValueType=Axis2D\n"));
		WriteProjectFile(TEXT("Content/Input/IMC_Default.asset.ini"),
			TEXT("Class=/Script/EnhancedInput.InputMappingContext\n"
				 "ContextDescription=\"Default\"\n"
				 "Mappings=(Action=/Game/Input/IA_Jump.IA_Jump,Key=SpaceBar)\n"
				 "Mappings=(Action=/Game/Input/IA_Move.IA_Move,Key=Gamepad_Left2D,Modifiers=(InputModifierDeadZone(LowerThreshold=0.25,Type=Axial),InputModifierNegate(bX=False)))\n"
				 "NotAProperty=1\n"
				 "Mappings=(Action=/Game/Input/IA_Move.IA_Move,Key=W,Modifiers=(InputModifierSwizzleAxis(Order=YXZ)))\n"
				 "this line has no value\n"
				 "Mappings=(Action=/Game/Input/IA_Missing.IA_Missing,Key=E)\n"));
	}
};

TEST_F(FContentAssetTest, AssetsLoadThroughSoftReferencesAndAreFoundOnlyOnceLoaded)
{
	WriteAssets();
	StartGame(1);
	// FindObject only looks among objects in memory and never loads, so null here means that
	// starting the game did not load the asset.
	EXPECT_EQ(FindObject<UInputAction>(nullptr, TEXT("/Game/Input/IA_Jump.IA_Jump")), nullptr);
	EXPECT_EQ(CountLoaded(UInputAction::StaticClass()), 0);

	const TSoftObjectPtr<UInputMappingContext> ContextRef(FSoftObjectPath(TEXT("/Game/Input/IMC_Default.IMC_Default")));
	UInputMappingContext* Context = ContextRef.LoadSynchronous();
	ASSERT_NE(Context, nullptr);
	EXPECT_EQ(Context->ContextDescription.ToString(), FString(TEXT("Default")));

	struct FCase
	{
		const TCHAR* Action;
		FKey Key;
		TArray<FString> Modifiers;
	};
	// Three rows for four Mappings lines: the one for E names an action that doesn't exist and is
	// left out entirely, not kept with a null action.
	const FCase Cases[] = {
		{TEXT("IA_Jump"), EKeys::SpaceBar, {}},
		{TEXT("IA_Move"), EKeys::Gamepad_Left2D, {TEXT("InputModifierDeadZone"), TEXT("InputModifierNegate")}},
		{TEXT("IA_Move"), EKeys::W, {TEXT("InputModifierSwizzleAxis")}},
	};
	// Stops on a different count, as the loop below uses the mapping's index to read Cases.
	ASSERT_EQ(Context->GetMappings().Num(), UE_ARRAY_COUNT(Cases));
	for (int32 Index = 0; Index < Context->GetMappings().Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		const FEnhancedActionKeyMapping& Mapping = Context->GetMappings()[Index];
		ASSERT_NE(Mapping.Action, nullptr);
		EXPECT_EQ(Mapping.Action->GetName(), FString(Cases[Index].Action));
		EXPECT_EQ(Mapping.Key, Cases[Index].Key);
		TArray<FString> Modifiers;
		for (const UInputModifier* Modifier : Mapping.Modifiers)
		{
			Modifiers.Add(Modifier->GetClass()->GetName());
			// Modifiers written inline in a mapping are objects owned by the context.
			EXPECT_EQ(Modifier->GetOuter(), Context);
		}
		EXPECT_EQ(Modifiers, Cases[Index].Modifiers);
	}
	// Mapping 1 is the one for Gamepad_Left2D, with its modifiers in the order they were written.
	// The text sets only bX of the negate modifier, so bY keeps its default of true.
	const UInputModifierDeadZone* DeadZone = Cast<UInputModifierDeadZone>(Context->GetMappings()[1].Modifiers[0]);
	ASSERT_NE(DeadZone, nullptr);
	EXPECT_FLOAT_EQ(DeadZone->LowerThreshold, 0.25f);
	EXPECT_EQ(DeadZone->Type, EDeadZoneType::Axial);
	const UInputModifierNegate* Negate = Cast<UInputModifierNegate>(Context->GetMappings()[1].Modifiers[1]);
	ASSERT_NE(Negate, nullptr);
	EXPECT_FALSE(Negate->bX);
	EXPECT_TRUE(Negate->bY);

	// The actions came with the context; loading one again gives the same object.
	EXPECT_EQ(CountLoaded(UInputAction::StaticClass()), 2);
	// The path is already in memory, so no second copy may appear: FindObject and the context's
	// first mapping have to give this same pointer.
	UInputAction* Jump = LoadObject<UInputAction>(nullptr, TEXT("/Game/Input/IA_Jump.IA_Jump"));
	ASSERT_NE(Jump, nullptr);
	EXPECT_EQ(FindObject<UInputAction>(nullptr, TEXT("/Game/Input/IA_Jump.IA_Jump")), Jump);
	EXPECT_EQ(Context->GetMappings()[0].Action, Jump);
	EXPECT_TRUE(Jump->bTriggerWhenPaused);
	EXPECT_EQ(Jump->ActionDescription.ToString(), FString(TEXT("Jump")));
	ASSERT_NE(Jump->GetPlayerMappableKeySettings(), nullptr);
	EXPECT_EQ(Jump->GetPlayerMappableKeySettings()->Name, FName(TEXT("Jump")));
	EXPECT_EQ(Jump->GetPlayerMappableKeySettings()->DisplayCategory.ToString(), FString(TEXT("Movement")));
	EXPECT_EQ(Jump->GetPlayerMappableKeySettings()->GetOuter(), Jump);
	ASSERT_EQ(Jump->Triggers.Num(), 1);
	EXPECT_EQ(Jump->Triggers[0]->GetClass()->GetName(), FString(TEXT("InputTriggerPressed")));

	const FString File = GetProjectDir() / TEXT("Content/Input/IMC_Default.asset.ini");
	// Each message follows the file's path with its line number. Counting exactly one match also
	// shows that no problem is reported twice.
	const TCHAR* const ExpectedLines[] = {
		TEXT(":5: InputMappingContext has no property NotAProperty; the line is skipped"),
		TEXT(":7: 'this line has no value' is not <Property>=<value>; the line is skipped"),
		TEXT(":8: cannot read Mappings=(Action=/Game/Input/IA_Missing.IA_Missing,Key=E); the line is skipped"),
	};
	for (const TCHAR* Line : ExpectedLines)
	{
		EXPECT_EQ(CountLogLinesContaining(*(File + Line)), 1) << TCHAR_TO_UTF8(Line) << "\n" << TCHAR_TO_UTF8(*DescribeLog());
	}

	// The loaded context drives a player's input like one made in code.
	GetSubsystem()->AddMappingContext(Context, 0);
	// Enhanced Input rebuilds a player's key mappings on a tick, so one frame passes before the
	// key is pressed and another before the value is read.
	TickFrames(1);
	Press(0, EKeys::W);
	TickFrames(1);
	// W alone gives X=1; the swizzle modifier with order YXZ swaps X and Y, which leaves X=0 and
	// Y=1.
	EXPECT_EQ(GetEnhancedPlayerInput()->GetActionValue(LoadObject<UInputAction>(nullptr, TEXT("/Game/Input/IA_Move.IA_Move"))).ToString(), FString(TEXT("X=0.000 Y=1.000")));
}

TEST_F(FContentAssetTest, TheProjectsDefaultContextsReachEveryPlayerAndItsUserSettings)
{
	WriteAssets();
	// Must be written before the game starts, because the players get these contexts without any
	// call from the test. The leading + adds an entry to the array.
	WriteProjectFile(TEXT("Config/DefaultInput.ini"),
		TEXT("[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
			 "bEnableUserSettings=True\n"
			 "+DefaultMappingContexts=(InputMappingContext=/Game/Input/IMC_Default.IMC_Default,Priority=3,bRegisterWithUserSettings=True)\n"));
	StartGame(2);
	const UInputMappingContext* Context = LoadObject<UInputMappingContext>(nullptr, TEXT("/Game/Input/IMC_Default.IMC_Default"));
	ASSERT_NE(Context, nullptr);
	for (int32 Player = 0; Player < 2; ++Player)
	{
		SCOPED_TRACE(Player);
		// Starts at 0, so the 3 checked below can only have come from HasMappingContext, which
		// passes on the priority from the configuration.
		int32 Priority = 0;
		EXPECT_TRUE(GetSubsystem(Player)->HasMappingContext(Context, Priority));
		EXPECT_EQ(Priority, 3);
		ASSERT_NE(GetSubsystem(Player)->GetUserSettings(), nullptr);
		EXPECT_TRUE(GetSubsystem(Player)->GetUserSettings()->IsMappingContextRegistered(Context));
		// The row is named after the Name=Jump in the action's mappable key settings, so
		// registering the context has to have read that nested object too.
		EXPECT_NE(GetSubsystem(Player)->GetUserSettings()->GetActiveKeyProfile()->FindKeyMappingRow(TEXT("Jump")), nullptr);
	}
	TickFrames(1);
	// Only the second player presses the key. Both share the same context and action objects, yet
	// the value must change for that player alone.
	Press(1, EKeys::SpaceBar);
	TickFrames(1);
	const UInputAction* Jump = LoadObject<UInputAction>(nullptr, TEXT("/Game/Input/IA_Jump.IA_Jump"));
	EXPECT_TRUE(GetEnhancedPlayerInput(1)->GetActionValue(Jump).Get<bool>());
	EXPECT_FALSE(GetEnhancedPlayerInput(0)->GetActionValue(Jump).Get<bool>());
}
