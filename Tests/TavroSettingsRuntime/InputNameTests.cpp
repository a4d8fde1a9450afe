// The rules the bindable rows share: readable names, context paths, merge keys and axis
// directions, slot counts, hidden actions, and the key names the bindings store.
#include "Engine/GameInstance.h"
#include "Input/ZQInputNames.h"
#include "InputModifiers.h"
#include "InputServiceTest.h"
#include "InputTriggers.h"
#include "ZQModel.h"
#include "ZQText.h"

class FZQInputNameTest : public FZQInputServiceTest
{
};

TEST_F(FZQInputNameTest, DisplayNamesDropOnePrefixAndSplitWords)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Display;
	};
	// After the prefix goes, underscores and hyphens become spaces, and a break is put between
	// letters and digits and before a new capitalised word. In HUDToggle the run of capitals stays
	// whole up to the T that starts the next word. The prefix match is case-sensitive, so ia_jump
	// keeps its "ia" and only gets a capital first letter.
	const FCase Cases[] = {
		{TEXT("IA_MoveForward"), TEXT("Move Forward")},
		{TEXT("IMC_Default"), TEXT("Default")},
		{TEXT("InputAction_HUDToggle"), TEXT("HUD Toggle")},
		{TEXT("InputAction_Jump"), TEXT("Jump")},
		{TEXT("Input_look-up"), TEXT("Look up")},
		{TEXT("Fire2"), TEXT("Fire 2")},
		{TEXT("IA_Weapon12Next"), TEXT("Weapon 12 Next")},
		{TEXT("IA_IA_Jump"), TEXT("IA Jump")},
		// A prefix as long as the name stays; the underscore's space is trimmed.
		{TEXT("IA_"), TEXT("IA")},
		{TEXT("ia_jump"), TEXT("Ia jump")},
		{TEXT("  spaced__out  "), TEXT("Spaced out")},
		// Nothing left: the name as it came.
		{TEXT("___"), TEXT("___")},
		{TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(U8(ZQInput::MakeDisplayName(Case.Name)), U8(Case.Display)) << U8(Case.Name);
	}
}

TEST_F(FZQInputNameTest, ContextPathsNameAnAssetByItsPackage)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Normalized;
	};
	// The object name is dropped only when it equals the last part of the package path, ignoring
	// case. Pack.IMC_Default keeps it, because one package can hold several contexts and they
	// would otherwise share a path.
	const FCase Cases[] = {
		{TEXT("/Game/Input/IMC_Default.IMC_Default"), TEXT("/Game/Input/IMC_Default")},
		{TEXT("/Game/Input/IMC_Default.imc_default"), TEXT("/Game/Input/IMC_Default")},
		{TEXT("/Game/Input/Pack.IMC_Default"), TEXT("/Game/Input/Pack.IMC_Default")},
		{TEXT("/Game/Input/IMC_Default"), TEXT("/Game/Input/IMC_Default")},
		{TEXT("IMC_Default.IMC_Default"), TEXT("IMC_Default")},
		{TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(U8(ZQInput::NormalizeContextPath(Case.Path)), U8(Case.Normalized)) << U8(Case.Path);
	}

	UInputMappingContext* Asset = MakeAssetContext(TEXT("/Game/Input/IMC_Default"));
	// Its name differs from its package's, so its path has to keep the object name, and
	// LoadContext must find it by that longer form.
	UInputMappingContext* InPack = NewObject<UInputMappingContext>(CreatePackage(TEXT("/Game/Input/Pack")), TEXT("IMC_Walk"), RF_Public);
	UInputMappingContext* Transient = MakeContext(TEXT("IMC_Made"));
	EXPECT_EQ(U8(ZQInput::GetContextPath(Asset)), "/Game/Input/IMC_Default");
	EXPECT_EQ(U8(ZQInput::GetContextPath(InPack)), "/Game/Input/Pack.IMC_Walk");
	EXPECT_EQ(U8(ZQInput::GetContextPath(nullptr)), "");
	EXPECT_TRUE(ZQInput::IsAssetObject(Asset));
	EXPECT_TRUE(ZQInput::IsAssetObject(InPack));
	// A context made at run time has no asset path that could load it again, so it must not be
	// taken for an asset.
	EXPECT_FALSE(ZQInput::IsAssetObject(Transient));
	// A recipe's package path and its object path load the same context; a missing one loads nothing.
	EXPECT_EQ(ZQInput::LoadContext(TEXT("/Game/Input/IMC_Default")), Asset);
	EXPECT_EQ(ZQInput::LoadContext(TEXT("/Game/Input/IMC_Default.IMC_Default")), Asset);
	EXPECT_EQ(ZQInput::LoadContext(TEXT("/Game/Input/Pack.IMC_Walk")), InPack);
	EXPECT_EQ(ZQInput::LoadContext(TEXT("/Game/Input/IMC_Missing")), nullptr);
	EXPECT_EQ(ZQInput::LoadContext(TEXT("")), nullptr);
	// Something else at the path is no context.
	NewObject<UInputAction>(CreatePackage(TEXT("/Game/Input/IA_Jump")), TEXT("IA_Jump"), RF_Public);
	// The path does lead to an object, but of another class, so LoadContext has to check the type
	// and not only that something was found.
	EXPECT_EQ(ZQInput::LoadContext(TEXT("/Game/Input/IA_Jump")), nullptr);

	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	// Three keys on purpose: the merged id below is asked for two, so J must not appear in it.
	const TArray<FKey> Keys = {EKeys::SpaceBar, EKeys::Enter, EKeys::J};
	EXPECT_EQ(U8(ZQInput::MakeKeyRowId(Asset, Jump, EKeys::SpaceBar)), "/Game/Input/IMC_Default/IA_Jump/SpaceBar");
	// A null context adds an empty path and a null action the word None, so the id keeps its
	// separators and nothing is dereferenced.
	EXPECT_EQ(U8(ZQInput::MakeKeyRowId(nullptr, nullptr, EKeys::SpaceBar)), "/None/SpaceBar");
	EXPECT_EQ(U8(ZQInput::MakeMergedRowId(Asset, Jump, Keys, 2)), "/Game/Input/IMC_Default/IA_Jump/SpaceBar+Enter");
	// With a count of 0 no key is joined, and None stands in the key's place so that the id still
	// has its last part.
	EXPECT_EQ(U8(ZQInput::MakeMergedRowId(Asset, Jump, Keys, 0)), "/Game/Input/IMC_Default/IA_Jump/None");
}

TEST_F(FZQInputNameTest, MergeKeysTellDirectionsTriggersAndModifiersApart)
{
	UInputMappingContext* Context = MakeContext(TEXT("IMC_Keys"));
	UInputAction* Move = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
	UInputAction* Fly = MakeAction(TEXT("IA_Fly"), EInputActionValueType::Axis3D);
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	// A merge key begins with the action's full path, so the same key and direction on two actions
	// can never merge.
	const FString MovePath = Move->GetPathName();
	const FString JumpPath = Jump->GetPathName();

	// Each mapping gets its modifiers and triggers at once: a later MapKey may move the list.
	auto Map = [&](const UInputAction* Action, const FKey& Key) -> FEnhancedActionKeyMapping& { return Context->MapKey(Action, Key); };
	// A swizzle changes which component the key drives. A key's value starts on X, so YXZ moves it
	// to Y and ZYX moves it to Z.
	auto Swizzle = [&](FEnhancedActionKeyMapping& Mapping, EInputAxisSwizzle Order) { AddModifier<UInputModifierSwizzleAxis>(Context, Mapping)->Order = Order; };
	auto Negate = [&](FEnhancedActionKeyMapping& Mapping, bool bX, bool bY, bool bZ) {
		UInputModifierNegate* Modifier = AddModifier<UInputModifierNegate>(Context, Mapping);
		Modifier->bX = bX;
		Modifier->bY = bY;
		Modifier->bZ = bZ;
	};
	auto Trigger = [&](FEnhancedActionKeyMapping& Mapping, UClass* Class) { Mapping.Triggers.Add(NewObject<UInputTrigger>(Context, Class)); };

	// Each Map call adds one mapping, and the cases below refer to them by index in this order, W
	// being 0 and B being 10. A mapping put in between shifts every index after it.
	Swizzle(Map(Move, EKeys::W), EInputAxisSwizzle::YXZ);
	{
		FEnhancedActionKeyMapping& S = Map(Move, EKeys::S);
		Swizzle(S, EInputAxisSwizzle::YXZ);
		// Added after the swizzle, since modifiers run in list order and the flag that counts is
		// that of the component the value is on by then.
		Negate(S, true, true, true);
	}
	Negate(Map(Move, EKeys::A), true, false, false);
	{
		// Only the flag of the component the key drives counts: Y is not flagged here.
		FEnhancedActionKeyMapping& D = Map(Move, EKeys::D);
		Swizzle(D, EInputAxisSwizzle::YXZ);
		Negate(D, true, false, true);
	}
	Swizzle(Map(Fly, EKeys::E), EInputAxisSwizzle::ZYX);
	{
		FEnhancedActionKeyMapping& Q = Map(Fly, EKeys::Q);
		// YZX carries the key's value from X to Z, and ZXY carries it back to X. The negate after
		// them flags Z only, so it does not touch the value and the direction is plus X.
		Swizzle(Q, EInputAxisSwizzle::YZX);
		Swizzle(Q, EInputAxisSwizzle::ZXY);
		Negate(Q, false, false, true);
		// An empty entry in the modifier list must be skipped, both when the direction is resolved
		// and when the merge key is built.
		Q.Modifiers.Add(nullptr);
	}
	{
		FEnhancedActionKeyMapping& PressHold = Map(Jump, EKeys::SpaceBar);
		Trigger(PressHold, UInputTriggerPressed::StaticClass());
		Trigger(PressHold, UInputTriggerHold::StaticClass());
	}
	{
		// The same triggers as SpaceBar in the other order, plus an empty one. Both mappings must
		// get the same merge key, so the class names are sorted and the null is left out.
		FEnhancedActionKeyMapping& HoldPress = Map(Jump, EKeys::Enter);
		Trigger(HoldPress, UInputTriggerHold::StaticClass());
		Trigger(HoldPress, UInputTriggerPressed::StaticClass());
		HoldPress.Triggers.Add(nullptr);
	}
	{
		FEnhancedActionKeyMapping& DeadZone = Map(Jump, EKeys::Gamepad_FaceButton_Bottom);
		AddModifier<UInputModifierDeadZone>(Context, DeadZone);
		Negate(DeadZone, true, true, true);
	}
	Map(Move, EKeys::Gamepad_Left2D);
	Map(nullptr, EKeys::B);

	struct FCase
	{
		const TCHAR* Name;
		int32 MappingIndex;
		uint8 Device;
		// 0, 1 and 2 are X, Y and Z, the number that stands before the + or - in the merge key of
		// an axis action.
		int32 Component;
		bool bNegated;
		FString MergeKey;
	};
	const FCase Cases[] = {
		{TEXT("W: swizzled to Y"), 0, 0, 1, false, MovePath + TEXT("|kbm|1+")},
		{TEXT("S: swizzled, then negated"), 1, 0, 1, true, MovePath + TEXT("|kbm|1-")},
		{TEXT("A: negated on X"), 2, 0, 0, true, MovePath + TEXT("|kbm|0-")},
		{TEXT("D: the Y flag is clear"), 3, 0, 1, false, MovePath + TEXT("|kbm|1+")},
		{TEXT("E: swizzled to Z"), 4, 0, 2, false, Fly->GetPathName() + TEXT("|kbm|2+")},
		{TEXT("Q: two swizzles back to X, Z flag only"), 5, 0, 0, false, Fly->GetPathName() + TEXT("|kbm|0+")},
		{TEXT("pressed and hold"), 6, 0, 0, false, JumpPath + TEXT("|kbm|InputTriggerHold|InputTriggerPressed")},
		{TEXT("hold and pressed, the same"), 7, 0, 0, false, JumpPath + TEXT("|kbm|InputTriggerHold|InputTriggerPressed")},
		// A digital action has no direction; a dead zone counts, a negate does not.
		{TEXT("gamepad with a dead zone"), 8, 1, 0, true, JumpPath + TEXT("|gamepad|InputModifierDeadZone")},
		{TEXT("an analog key is never merged"), 9, 1, 0, false, FString()},
		{TEXT("no action"), 10, 0, 0, false, FString()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Name));
		// All mappings have been added by now, so this reference into the list stays valid while
		// the case is checked.
		const FEnhancedActionKeyMapping& Mapping = Context->GetMappings()[Case.MappingIndex];
		const ZQInput::FAxisDirection Direction = ZQInput::ResolveAxisDirection(Mapping);
		EXPECT_EQ(Direction.Component, Case.Component);
		EXPECT_EQ(Direction.bNegated, Case.bNegated);
		EXPECT_EQ(U8(ZQInput::MakeMergeKey(Mapping, Mapping.Key, Case.Device)), U8(Case.MergeKey));
	}
}

TEST_F(FZQInputNameTest, SlotCountsComeFromTheLargestBindingsBlockOfTheDevice)
{
	struct FBlock
	{
		const char* Device;
		int32 Slots;
	};
	struct FCase
	{
		const char* Name;
		std::vector<FBlock> Blocks;
		int32 Keyboard;
		int32 Gamepad;
	};
	// The compiler keeps recipes to 1 .. 4 slots and a device word; a model made otherwise is held to them too.
	const FCase Cases[] = {
		{"no bindings block", {}, 2, 1},
		{"keyboard asks for 3", {{"kbm", 3}}, 3, 1},
		{"keyboard asks for 6", {{"kbm", 6}}, 4, 1},
		{"keyboard asks for 0", {{"kbm", 0}}, 2, 1},
		{"the largest of two", {{"kbm", 1}, {"kbm", 3}}, 3, 1},
		{"gamepad asks for 3", {{"gamepad", 3}}, 2, 3},
		{"a block without a device counts for neither", {{"", 4}}, 2, 1},
	};
	// Without a block a device has its default, 2 slots for the keyboard and 1 for the gamepad,
	// and a block asking for 0 falls back to it. Otherwise the largest request counts, cut to 4:
	// blocks of 1 and 3 give 3, and a 6 gives 4.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		zq::Model Model;
		zq::Page& Page = Model.pages.emplace_back();
		for (const FBlock& Block : Case.Blocks)
		{
			zq::BindingsEntry& Entry = Page.bindings.emplace_back();
			Entry.device = Block.Device;
			Entry.slots = Block.Slots;
		}
		// Both devices are asked in each case, so a block that leaks into the other device's count
		// shows up.
		EXPECT_EQ(ZQInput::GetDeviceSlotCount(Model, 0), Case.Keyboard);
		EXPECT_EQ(ZQInput::GetDeviceSlotCount(Model, 1), Case.Gamepad);
	}
}

TEST_F(FZQInputNameTest, DebugCheatAndRecipeRulesHideActionsAndLabelThem)
{
	// The patterns cover the whole name and ignore case: ia_testwalk matches IA_Test*, but Jump
	// does not match IA_J?mp. IA_Jump fits both label rules and gets the one written first.
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(R"(input {
  hide action "IA_Test*"
  label action "IA_J?mp" "Leap"
  label action "IA_*" "Anything"
}
)");
	struct FCase
	{
		const TCHAR* Name;
		bool bHidden;
		const TCHAR* Label;
	};
	// Names containing Cheat or Debug are hidden without any rule in the recipe, again ignoring
	// case. Hiding and labelling are independent, so IA_TestFly is hidden and still has a label.
	const FCase Cases[] = {
		{TEXT("IA_TestFly"), true, TEXT("Anything")},
		{TEXT("ia_testwalk"), true, TEXT("Anything")},
		{TEXT("IA_Fly"), false, TEXT("Anything")},
		{TEXT("MyCheatCode"), true, TEXT("")},
		{TEXT("IA_DEBUGView"), true, TEXT("Anything")},
		{TEXT("IA_Jump"), false, TEXT("Leap")},
		{TEXT("Jump"), false, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Name));
		EXPECT_EQ(ZQInput::IsHiddenAction(Runtime->GetModel(), Case.Name), Case.bHidden);
		EXPECT_EQ(U8(ZQInput::FindRecipeActionLabel(*Runtime, Case.Name).ToString()), U8(Case.Label));
	}
}

TEST_F(FZQInputNameTest, StoredKeyNamesAreLookedUpWithoutGrowingTheNameTable)
{
	struct FCase
	{
		std::string Name;
		const char* Key;
	};
	const FCase Cases[] = {
		{"SpaceBar", "SpaceBar"},
		{"spacebar", "SpaceBar"},
		{"Gamepad_FaceButton_Bottom", "Gamepad_FaceButton_Bottom"},
		{"", ""},
		// A name nothing ever used, and one the name table holds that is no key.
		{"ZQ_NoSuchKey_7f3a", ""},
		{"None", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The round trip gives the key's own spelling, so a stored "spacebar" comes back as
		// "SpaceBar". A name that is no key ends as an empty string and not as "None".
		EXPECT_EQ(ZQInput::KeyToName(ZQInput::KeyFromName(Case.Name)), Case.Key);
	}
	// FNAME_Find only looks a name up, so it yields None unless the loop above added the name.
	// Entries in the name table are never freed, so unknown names from stored bindings must not
	// create any.
	EXPECT_TRUE(FName(TEXT("ZQ_NoSuchKey_7f3a"), FNAME_Find).IsNone());
}

TEST_F(FZQInputNameTest, LocalPlayersAreVisitedOnceEachAndTheFirstGameIsFound)
{
	auto Visit = [] {
		TArray<ULocalPlayer*> Players;
		ZQInput::ForEachLocalPlayer([&Players](ULocalPlayer* Player) { Players.Add(Player); });
		return Players;
	};
	// Before a game starts, each lookup has to give null or nothing, as callers can run that
	// early.
	EXPECT_EQ(ZQInput::FindGameInstance(), nullptr);
	EXPECT_TRUE(Visit().IsEmpty());
	EXPECT_EQ(ZQInput::GetFirstLocalPlayer(nullptr), nullptr);

	UGameInstance* Game = StartGame(3);
	EXPECT_EQ(ZQInput::FindGameInstance(), Game);
	EXPECT_EQ(ZQInput::GetFirstLocalPlayer(Game), GetLocalPlayer(0));
	// Comparing whole arrays checks the order by player index and that no player is visited twice.
	EXPECT_EQ(Visit(), TArray<ULocalPlayer*>({GetLocalPlayer(0), GetLocalPlayer(1), GetLocalPlayer(2)}));
}
