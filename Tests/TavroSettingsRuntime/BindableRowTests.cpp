// The bindable rows built from Enhanced Input: context rows merged by key and direction, locked
// and reserved keys, the pause rows, hidden actions, categories and their order, conflict groups,
// profile rows from the player's key profile, and the core binding table in row order.
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/InputSettings.h"
#include "InputModifiers.h"
#include "InputServiceTest.h"
#include "PlayerMappableKeySettings.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"

namespace
{
	// A page whose keyboard block asks for that many key slots.
	std::string KeyboardPage(int32 Slots)
	{
		// The block covers the keyboard alone, so the slot count changes how many keys a kbm row
		// can hold while gamepad rows keep their single slot. KeyboardPage(4) turns "SpaceBar,
		// Enter" into "SpaceBar, Enter, -, -".
		return "page keys \"Keys\" {\n  bindings keyboard \"Keyboard\" {\n    device kbm\n    slots " + std::to_string(Slots) + "\n  }\n}\n";
	}
}

// Adds nothing to its base; the type exists so that these tests run as a suite of their own.
class FZQBindableRowTest : public FZQInputServiceTest
{
};

// The expected strings here and in the later tests read: row id, label, category with its order
// number, device, then the key in each slot with "-" for an empty one. "locked" and the conflict
// group's index follow where they apply. A merged row's id joins its starting keys with "+", so a
// change in merging also changes the id.
TEST_F(FZQBindableRowTest, MappingsOfOneActionShareARowWhileItHasSlots)
{
	UInputMappingContext* Context = MakeAssetContext(TEXT("/Game/Input/IMC_Default"));
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	Context->MapKey(Jump, EKeys::SpaceBar);
	Context->MapKey(Jump, EKeys::Enter);
	// A gamepad key does not take a free keyboard slot: even with four slots and two in use it
	// starts a row of its own.
	Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	// The same key again makes the same id: it is left out.
	Context->MapKey(Jump, EKeys::SpaceBar);
	struct FCase
	{
		const char* Name;
		std::string Recipe;
		TArray<FString> Rows;
	};
	const FCase Cases[] = {
		{"four keyboard slots", KeyboardPage(4),
			{TEXT("/Game/Input/IMC_Default/IA_Jump/SpaceBar+Enter | Jump | Default 1000000 | kbm | SpaceBar, Enter, -, -"),
				TEXT("/Game/Input/IMC_Default/IA_Jump/Gamepad_FaceButton_Bottom | Jump | Default 1000000 | gamepad | Gamepad_FaceButton_Bottom")}},
		{"the two slots without a bindings block", "",
			{TEXT("/Game/Input/IMC_Default/IA_Jump/SpaceBar+Enter | Jump | Default 1000000 | kbm | SpaceBar, Enter"),
				TEXT("/Game/Input/IMC_Default/IA_Jump/Gamepad_FaceButton_Bottom | Jump | Default 1000000 | gamepad | Gamepad_FaceButton_Bottom")}},
		// A full row is followed by a new one for the next key, with the same label.
		{"one keyboard slot", KeyboardPage(1),
			{TEXT("/Game/Input/IMC_Default/IA_Jump/SpaceBar | Jump | Default 1000000 | kbm | SpaceBar"),
				TEXT("/Game/Input/IMC_Default/IA_Jump/Enter | Jump | Default 1000000 | kbm | Enter"),
				TEXT("/Game/Input/IMC_Default/IA_Jump/Gamepad_FaceButton_Bottom | Jump | Default 1000000 | gamepad | Gamepad_FaceButton_Bottom")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case gets a new runtime, since the slot count comes from the recipe. The context is
		// shared, so differences between the results come from the recipe alone.
		const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(Case.Recipe);
		BuildRowsOf(*Runtime, {Context});
		EXPECT_EQ(DescribeRows(*Runtime), Case.Rows) << JoinLines(DescribeRows(*Runtime));
	}

	// The merged row keeps where each key came from, under the single-key ids saved rows may use.
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(KeyboardPage(4));
	// Four slots are needed here only to have the merged row again; the runtimes of the loop are
	// gone by now.
	BuildRowsOf(*Runtime, {Context});
	const FZQBindingRowDef* Merged = FindRow(*Runtime, TEXT("/Game/Input/IMC_Default/IA_Jump/SpaceBar+Enter"));
	ASSERT_NE(Merged, nullptr);
	// These are fatal checks because the lines below index the array. Two entries are expected
	// although the context holds SpaceBar twice: the second SpaceBar leaves no trace in the row.
	ASSERT_EQ(Merged->ContextMappings.Num(), 2);
	// The index is the mapping's position in its context: SpaceBar was mapped first and is 0,
	// Enter is 1. Together with the single-key id it lets one slot of a merged row be traced back
	// to one mapping.
	EXPECT_EQ(Merged->ContextMappings[0].MappingIndex, 0);
	EXPECT_EQ(U8(Merged->ContextMappings[0].KeyRowId), "/Game/Input/IMC_Default/IA_Jump/SpaceBar");
	EXPECT_EQ(Merged->ContextMappings[1].MappingIndex, 1);
	EXPECT_EQ(U8(Merged->ContextMappings[1].KeyRowId), "/Game/Input/IMC_Default/IA_Jump/Enter");
	EXPECT_EQ(Merged->Context.Get(), Context);
	EXPECT_EQ(Merged->Action.Get(), Jump);
	EXPECT_EQ(Merged->ContextPaths, TArray<FString>({TEXT("/Game/Input/IMC_Default")}));
	// Row ids compare exactly: another spelling is another row.
	EXPECT_EQ(FindRow(*Runtime, TEXT("/game/input/imc_default/ia_jump/spacebar+enter")), nullptr);
}

// The direction is worked out from the modifiers. A plain key drives X upwards, Negate turns it
// round and SwizzleAxis moves it to Y, so D is Right, A is Left, W is Forward, and S with both
// modifiers is Back. Keys of different directions are not merged, though the two keyboard slots
// would have room.
TEST_F(FZQBindableRowTest, EachDirectionOfAnAxisIsARowOfItsOwnAndSticksAreOneLockedRow)
{
	UInputMappingContext* Context = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
	UInputAction* Move = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
	UInputAction* Lean = MakeAction(TEXT("IA_Lean"), EInputActionValueType::Axis1D);
	UInputAction* Zoom = MakeAction(TEXT("IA_Zoom"), EInputActionValueType::Axis1D);
	UInputAction* Look = MakeAction(TEXT("IA_Look"), EInputActionValueType::Axis2D);
	AddModifier<UInputModifierSwizzleAxis>(Context, Context->MapKey(Move, EKeys::W));
	AddModifier<UInputModifierNegate>(Context, Context->MapKey(Move, EKeys::A));
	{
		// The reference points into the context's own mapping list, which the next MapKey may
		// reallocate. The block keeps it from being used after that, so both modifiers go on
		// before D is mapped.
		FEnhancedActionKeyMapping& Back = Context->MapKey(Move, EKeys::S);
		AddModifier<UInputModifierSwizzleAxis>(Context, Back);
		AddModifier<UInputModifierNegate>(Context, Back);
	}
	Context->MapKey(Move, EKeys::D);
	Context->MapKey(Move, EKeys::Gamepad_Left2D);
	// A one-dimensional action has two directions: the plain key is labelled Increase and the
	// negated one Decrease.
	Context->MapKey(Lean, EKeys::E);
	AddModifier<UInputModifierNegate>(Context, Context->MapKey(Lean, EKeys::Q));
	// An analog key alone covers both ways of the axis, so its row has no direction in the label.
	// It is locked although nothing reserves the wheel.
	Context->MapKey(Zoom, EKeys::MouseWheelAxis);
	Context->MapKey(Look, EKeys::Mouse2D);

	// Without a bindings block a keyboard row has two slots and a gamepad row one, which is why W
	// is followed by "-" and Gamepad_Left2D is not.
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	BuildRowsOf(*Runtime, {Context});
	const TArray<FString> Expected = {
		TEXT("/Game/Input/IMC_OnFoot/IA_Move/W | Move (Forward) | On Foot 1000000 | kbm | W, -"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Move/A | Move (Left) | On Foot 1000000 | kbm | A, -"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Move/S | Move (Back) | On Foot 1000000 | kbm | S, -"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Move/D | Move (Right) | On Foot 1000000 | kbm | D, -"),
		// A single row per device gets no direction; analog keys are never merged and lock their row.
		TEXT("/Game/Input/IMC_OnFoot/IA_Move/Gamepad_Left2D | Move | On Foot 1000000 | gamepad | Gamepad_Left2D | locked"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Lean/E | Lean (Increase) | On Foot 1000000 | kbm | E, -"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Lean/Q | Lean (Decrease) | On Foot 1000000 | kbm | Q, -"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Zoom/MouseWheelAxis | Zoom | On Foot 1000000 | kbm | MouseWheelAxis, - | locked"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Look/Mouse2D | Look | On Foot 1000000 | kbm | Mouse2D, - | locked"),
	};
	EXPECT_EQ(DescribeRows(*Runtime), Expected) << JoinLines(DescribeRows(*Runtime));
}

// A row can be locked for two separate reasons: its key is reserved, or its key is an analog input
// of a kind that cannot be rebound. The test mixes both and then checks the reserved list by
// itself.
TEST_F(FZQBindableRowTest, ReservedKeysAndAnalogKeysLockTheirRows)
{
	// L comes from the project, Tilde from the engine's input settings and K from the recipe
	// below. Three different keys show that each source counts by itself.
	Project().ReservedKeys = {EKeys::L};
	GetMutableDefault<UInputSettings>()->ConsoleKeys = {EKeys::Tilde};
	UInputMappingContext* Context = MakeAssetContext(TEXT("/Game/Input/IMC_Keys"));
	struct FCase
	{
		FKey Key;
		bool bLocked;
	};
	// The last three entries are the counterexamples. The left trigger is a one-dimensional axis
	// but on the gamepad, so it stays free, and Gamepad_Special_Left stays free while its
	// right-hand twin is reserved.
	const FCase Cases[] = {
		{EKeys::Escape, true},
		{EKeys::Gamepad_Special_Right, true},
		{EKeys::F13, true},
		// The engine's console key, the recipe's reserved key and the project's.
		{EKeys::Tilde, true},
		{EKeys::K, true},
		{EKeys::L, true},
		// A one-dimensional axis off the gamepad, and two-dimensional axes.
		{EKeys::MouseX, true},
		{EKeys::Mouse2D, true},
		{EKeys::Gamepad_Right2D, true},
		{EKeys::Gamepad_LeftTriggerAxis, false},
		{EKeys::SpaceBar, false},
		{EKeys::Gamepad_Special_Left, false},
	};
	for (const FCase& Case : Cases)
	{
		// Naming each action after its key gives it a row of its own and lets the second loop
		// rebuild the id: F13 becomes /Game/Input/IMC_Keys/IA_F13/F13.
		Context->MapKey(MakeAction(*(TEXT("IA_") + Case.Key.ToString()), EInputActionValueType::Boolean), Case.Key);
	}
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("input {\n  reserve K\n}\n");
	BuildRowsOf(*Runtime, {Context});
	for (const FCase& Case : Cases)
	{
		const FString Id = FString::Printf(TEXT("/Game/Input/IMC_Keys/IA_%s/%s"), *Case.Key.ToString(), *Case.Key.ToString());
		const FZQBindingRowDef* Row = FindRow(*Runtime, Id);
		ASSERT_NE(Row, nullptr) << U8(Id);
		EXPECT_EQ(Row->bLocked != 0, Case.bLocked) << U8(Id);
	}
	// The recipes' keys first, then the project's, the three the framework keeps and the console keys.
	const std::vector<std::string> Reserved = {"K", "L", "Escape", "Gamepad_Special_Right", "F13", "Tilde"};
	// The order is part of the check. MouseX, Mouse2D and Gamepad_Right2D are absent although
	// their rows are locked, because the kind of key locks those, not this list.
	EXPECT_EQ(Runtime->GetInputService().GetBindingTable().ReservedKeys, Reserved);
}

// Pause rows come from project settings and not from a mapping context, so their ids start with
// "zq:pause:" and end in the device.
TEST_F(FZQBindableRowTest, ThePauseMenuGetsALockedRowPerDeviceUnlessTheGameHasAPauseAction)
{
	struct FCase
	{
		const char* Name;
		bool bPauseMenu;
		TArray<FKey> PauseKeys;
		bool bPauseAction;
		TArray<FString> Rows;
	};
	// In the case with too many keys, P takes the first keyboard slot, Touch1 and the second P are
	// passed over, Escape takes the second slot and Pause finds none left. The gamepad has one
	// slot, so Gamepad_Special_Left wins by coming first.
	const FCase Cases[] = {
		{"the project's keys", true, {EKeys::Escape, EKeys::Gamepad_Special_Right}, false,
			{TEXT("zq:pause:kbm | Pause Menu | General 1000000 | kbm | Escape, - | locked"),
				TEXT("zq:pause:gamepad | Pause Menu | General 1000000 | gamepad | Gamepad_Special_Right | locked")}},
		// Each key once, touch keys never, as many as the device has slots.
		{"more keys than slots", true, {EKeys::P, EKeys::Touch1, EKeys::P, EKeys::Escape, EKeys::Pause, EKeys::Gamepad_Special_Left, EKeys::Gamepad_Special_Right}, false,
			{TEXT("zq:pause:kbm | Pause Menu | General 1000000 | kbm | P, Escape | locked"),
				TEXT("zq:pause:gamepad | Pause Menu | General 1000000 | gamepad | Gamepad_Special_Left | locked")}},
		{"keyboard keys only", true, {EKeys::Escape}, false, {TEXT("zq:pause:kbm | Pause Menu | General 1000000 | kbm | Escape, - | locked")}},
		{"the game's own pause action", true, {EKeys::Escape}, true, {}},
		{"no pause menu", false, {EKeys::Escape}, false, {}},
		{"no keys", true, {}, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Project().bPauseMenu = Case.bPauseMenu;
		Project().PauseKeys = Case.PauseKeys;
		// This test makes no IA_Pause action, so a path set in the settings is enough to drop the
		// pause rows. Cases without one assign an empty pointer, which clears the value left by
		// the case before.
		Project().PauseAction = Case.bPauseAction ? TSoftObjectPtr<UInputAction>(FSoftObjectPath(TEXT("/Game/Input/IA_Pause.IA_Pause"))) : TSoftObjectPtr<UInputAction>();
		const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
		// No context is handed over here, so the rows can come from the pause settings alone.
		Runtime->GetInputService().BuildBindableRows();
		EXPECT_EQ(DescribeRows(*Runtime), Case.Rows) << JoinLines(DescribeRows(*Runtime));
		// A pause row carries a fixed name and neither an action nor a context, so code that walks
		// the rows must not expect either. Cases without rows skip this loop.
		for (const FZQBindingRowDef& Row : Runtime->GetInputService().Bridge.RowDefs)
		{
			EXPECT_EQ(U8(Row.Name), "ZQ_Pause");
			EXPECT_FALSE(Row.Action.IsValid());
			EXPECT_TRUE(Row.ContextPaths.IsEmpty());
		}
	}
}

// Two filters work side by side. The built-in one finds "debug" or "cheat" inside the name in
// either case, as in MyCheatCode and IA_DEBUG; the recipe's pattern drops IA_TestFly and
// ia_testwalk, so it ignores case too.
TEST_F(FZQBindableRowTest, DebugCheatAndHiddenActionsAreLeftOut)
{
	UInputMappingContext* Context = MakeAssetContext(TEXT("/Game/Input/IMC_Tools"));
	// Names and Keys are paired by index and the loop counts to 7, so an added action needs a key
	// and a new count. IA_Fly stands at index 4 and so has the key Five.
	const TCHAR* const Names[] = {TEXT("IA_DebugFly"), TEXT("IA_cheatGod"), TEXT("IA_TestFly"), TEXT("ia_testwalk"), TEXT("IA_Fly"), TEXT("MyCheatCode"), TEXT("IA_DEBUG")};
	const FKey Keys[] = {EKeys::One, EKeys::Two, EKeys::Three, EKeys::Four, EKeys::Five, EKeys::Six, EKeys::Seven};
	for (int32 Index = 0; Index < 7; ++Index)
	{
		Context->MapKey(MakeAction(Names[Index], EInputActionValueType::Boolean), Keys[Index]);
	}
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("input {\n  hide action \"IA_Test*\"\n}\n");
	BuildRowsOf(*Runtime, {Context});
	EXPECT_EQ(DescribeRows(*Runtime), TArray<FString>({TEXT("/Game/Input/IMC_Tools/IA_Fly/Five | Fly | Tools 1000000 | kbm | Five, -")}));
}

TEST_F(FZQBindableRowTest, RecipeCategoriesComeFirstInTheirOrderAndKeepTheirNumbersAcrossBuilds)
{
	// The pause row is switched on to put a row into the General category, which no context here
	// provides.
	Project().bPauseMenu = true;
	Project().PauseKeys = {EKeys::Escape};
	UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
	UInputMappingContext* Vehicle = MakeAssetContext(TEXT("/Game/Input/IMC_Vehicle"));
	UInputMappingContext* Gear = MakeAssetContext(TEXT("/Game/Input/IMC_Gear"));
	// A context's description takes the place of the category derived from its name: IA_Drive is
	// listed under Movement, not Vehicle.
	Vehicle->ContextDescription = FText::FromString(TEXT("Movement"));
	UInputAction* Punch = MakeAction(TEXT("IA_Punch"), EInputActionValueType::Boolean, TEXT("Punch"));
	// The mapping's own category ranks above its context, so Punch moves to Combat while Walk,
	// from the same context, stays in On Foot. The mapping settings exist because MakeAction was
	// given a mapping name, which also makes the label "Punch key".
	Punch->GetPlayerMappableKeySettings()->DisplayCategory = FText::FromString(TEXT("Combat"));
	OnFoot->MapKey(MakeAction(TEXT("IA_Walk"), EInputActionValueType::Boolean), EKeys::W);
	OnFoot->MapKey(Punch, EKeys::F);
	Vehicle->MapKey(MakeAction(TEXT("IA_Drive"), EInputActionValueType::Boolean), EKeys::R);
	Gear->MapKey(MakeAction(TEXT("IA_Equip"), EInputActionValueType::Boolean), EKeys::E);

	// An explicit order is used as it stands, so Combat gets 1. Without one the number is ten
	// times the place in the recipe: Movement is second and gets 20, gear is third and gets 30.
	// Categories the recipe does not name count up from 1000000, which puts them after these.
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("input {\n  category \"Combat\" order 1\n  category \"Movement\"\n  category \"gear\"\n}\n");
	BuildRowsOf(*Runtime, {OnFoot, Vehicle, Gear});
	// A category the Enhanced Input data gives keeps its text; a derived one takes the recipe's label.
	const TArray<FString> Expected = {
		TEXT("/Game/Input/IMC_OnFoot/IA_Punch/F | Punch key | Combat 1 | kbm | F, -"),
		TEXT("/Game/Input/IMC_Vehicle/IA_Drive/R | Drive | Movement 20 | kbm | R, -"),
		TEXT("/Game/Input/IMC_Gear/IA_Equip/E | Equip | gear 30 | kbm | E, -"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Walk/W | Walk | On Foot 1000000 | kbm | W, -"),
		TEXT("zq:pause:kbm | Pause Menu | General 1000001 | kbm | Escape, - | locked"),
	};
	EXPECT_EQ(DescribeRows(*Runtime), Expected) << JoinLines(DescribeRows(*Runtime));
	// The recipe's spelling "gear" matches without regard to case and changes the shown label
	// only; the name derived from the context stays "Gear".
	EXPECT_EQ(U8(FindRow(*Runtime, TEXT("/Game/Input/IMC_Gear/IA_Equip/E"))->CategoryName), "Gear");

	// A context met later takes the next number; the others keep theirs.
	UInputMappingContext* Air = MakeAssetContext(TEXT("/Game/Input/IMC_Air"));
	Air->MapKey(MakeAction(TEXT("IA_Glide"), EInputActionValueType::Boolean), EKeys::G);
	// Only Air is passed, yet the earlier rows must still be there: contexts add up within one
	// runtime. On Foot holds 1000000 and General 1000001, so Air gets 1000002 and sorts after the
	// pause row.
	BuildRowsOf(*Runtime, {Air});
	const TArray<FString> Later = {
		Expected[0],
		Expected[1],
		Expected[2],
		Expected[3],
		Expected[4],
		TEXT("/Game/Input/IMC_Air/IA_Glide/G | Glide | Air 1000002 | kbm | G, -"),
	};
	EXPECT_EQ(DescribeRows(*Runtime), Later) << JoinLines(DescribeRows(*Runtime));
}

// A category needs a translatable text only if its name was derived here. Names given by a mapping
// or a context description, and labels given by a recipe, are left out.
TEST_F(FZQBindableRowTest, CategoryTextsForTranslatorsLeaveOutWhatTheDataOrTheRecipesName)
{
	UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
	UInputMappingContext* Vehicle = MakeAssetContext(TEXT("/Game/Input/IMC_Vehicle"));
	Vehicle->ContextDescription = FText::FromString(TEXT("Driving"));
	OnFoot->MapKey(MakeAction(TEXT("IA_Walk"), EInputActionValueType::Boolean), EKeys::W);
	// A second row in On Foot, to show that the category is still reported once.
	OnFoot->MapKey(MakeAction(TEXT("IA_Run"), EInputActionValueType::Boolean), EKeys::LeftShift);
	OnFoot->MapKey(MakeAction(TEXT("IA_Punch"), EInputActionValueType::Boolean, TEXT("Punch")), EKeys::F);
	Vehicle->MapKey(MakeAction(TEXT("IA_Drive"), EInputActionValueType::Boolean), EKeys::R);
	struct FCase
	{
		const char* Name;
		const char* Recipe;
		bool bWithContexts;
		const char* Texts;
	};
	// General is reported even when there are no rows at all, unless a recipe labels it. The
	// recipe's "on foot" matches On Foot regardless of case, so the last case is left with General
	// alone.
	const FCase Cases[] = {
		{"no rows", "", false, "TavroSettings input.category.General General"},
		{"the recipes label General", "input {\n  category \"General\"\n}\n", false, ""},
		// "Test" is the mapping's own category and "Driving" the context's description.
		{"rows of derived categories, each once", "", true, "TavroSettings input.category.General General | TavroSettings input.category.On Foot On Foot"},
		{"the recipes label On Foot", "input {\n  category \"on foot\"\n}\n", true, "TavroSettings input.category.General General"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(Case.Recipe);
		if (Case.bWithContexts)
		{
			BuildRowsOf(*Runtime, {OnFoot, Vehicle});
		}
		TArray<FString> Texts;
		for (const zq::Text& Text : Runtime->GetInputService().GetBindingCategories())
		{
			// The std::string copies give %hs the null-terminated text it needs, and these
			// temporaries live until the whole statement ends.
			Texts.Add(FString::Printf(TEXT("%hs %hs %hs"), std::string(Text.ns).c_str(), std::string(Text.key).c_str(), std::string(Text.source).c_str()));
		}
		EXPECT_EQ(U8(FString::Join(Texts, TEXT(" | "))), Case.Texts);
	}
}

// A conflict group gathers contexts by path. The test follows it through the row order, the group
// list, the context index and the core table.
TEST_F(FZQBindableRowTest, GroupsOrderTheRowsAndFillTheCoreBindingTable)
{
	UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
	UInputMappingContext* Vehicle = MakeAssetContext(TEXT("/Game/Input/IMC_Vehicle"));
	UInputMappingContext* Common = MakeAssetContext(TEXT("/Game/Input/IMC_Common"));
	UInputMappingContext* Other = MakeAssetContext(TEXT("/Game/Input/IMC_Other"));
	OnFoot->MapKey(MakeAction(TEXT("IA_Walk"), EInputActionValueType::Boolean), EKeys::W);
	Vehicle->MapKey(MakeAction(TEXT("IA_Drive"), EInputActionValueType::Boolean), EKeys::R);
	Common->MapKey(MakeAction(TEXT("IA_Map"), EInputActionValueType::Boolean), EKeys::M);
	Other->MapKey(MakeAction(TEXT("IA_Wave"), EInputActionValueType::Boolean), EKeys::H);
	// The recipe holds the awkward inputs on purpose: a group without a label, a path with the
	// object name after a dot, IMC_OnFoot in a second group, and IMC_Vehicle under shared although
	// a group already has it.
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(R"(input {
  group onfoot "On Foot" {
    context "/Game/Input/IMC_OnFoot"
  }
  group vehicle {
    context "/Game/Input/IMC_Vehicle.IMC_Vehicle"
    context "/Game/Input/IMC_OnFoot"
  }
  shared {
    context "/Game/Input/IMC_Common"
    context "/Game/Input/IMC_Vehicle"
  }
}
)");
	BuildRowsOf(*Runtime, {OnFoot, Vehicle, Common, Other});
	const FZQInputService& Input = Runtime->GetInputService();
	// A context listed twice keeps its first group; a shared one and one nobody lists belong to none.
	const TArray<FString> Expected = {
		TEXT("/Game/Input/IMC_Common/IA_Map/M | Map | Common 1000002 | kbm | M, -"),
		TEXT("/Game/Input/IMC_Other/IA_Wave/H | Wave | Other 1000003 | kbm | H, -"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Walk/W | Walk | On Foot 1000000 | kbm | W, - | group 0"),
		TEXT("/Game/Input/IMC_Vehicle/IA_Drive/R | Drive | Vehicle 1000001 | kbm | R, - | group 1"),
	};
	EXPECT_EQ(DescribeRows(*Runtime), Expected) << JoinLines(DescribeRows(*Runtime));
	ASSERT_EQ(Input.Bridge.ConflictGroups.Num(), 2);
	EXPECT_EQ(U8(Input.Bridge.ConflictGroups[0].Id + TEXT(" ") + Input.Bridge.ConflictGroups[0].Label.ToString()), "onfoot On Foot");
	// A group without a label gets one made from its id: vehicle becomes Vehicle.
	EXPECT_EQ(U8(Input.Bridge.ConflictGroups[1].Id + TEXT(" ") + Input.Bridge.ConflictGroups[1].Label.ToString()), "vehicle Vehicle");
	TArray<FString> Groups;
	for (const TPair<FString, int32>& Entry : Input.Bridge.ContextGroupIndex)
	{
		Groups.Add(FString::Printf(TEXT("%s %d"), *Entry.Key, Entry.Value));
	}
	// A shared context is recorded with -1, while IMC_Other, which the recipe does not mention,
	// has no entry. A lookup must therefore treat both as having no group. The dotted Vehicle path
	// is stored in its short form.
	EXPECT_EQ(U8(FString::Join(Groups, TEXT(", "))), "/Game/Input/IMC_OnFoot 0, /Game/Input/IMC_Vehicle 1, /Game/Input/IMC_Common -1");

	TArray<FString> Actions;
	for (const zq::BindingAction& Action : Input.GetBindingTable().Actions)
	{
		FString Keys;
		for (const std::string& Key : Action.DefaultKeys)
		{
			// The brackets make an empty slot visible: "[W][]" is a two-slot row with one key, so
			// the table keeps a place for the unused slot.
			Keys += TEXT("[") + ZQText::ToFString(Key) + TEXT("]");
		}
		Actions.Add(FString::Printf(TEXT("%hs %hs '%hs' '%hs' %d %s %s '%hs'"), Action.Id.c_str(), Action.ActionName.c_str(), Action.Label.c_str(), Action.Group.c_str(),
			int32(Action.DeviceKind), *Keys, Action.Locked ? TEXT("locked") : TEXT("free"), Action.ConflictGroup.c_str()));
	}
	// The table follows the sorted row order. Its group field is the category label, while the
	// conflict group is given by id, 'onfoot' and not "On Foot", and is empty for rows without
	// one.
	const TArray<FString> Table = {
		TEXT("/Game/Input/IMC_Common/IA_Map/M IA_Map 'Map' 'Common' 0 [M][] free ''"),
		TEXT("/Game/Input/IMC_Other/IA_Wave/H IA_Wave 'Wave' 'Other' 0 [H][] free ''"),
		TEXT("/Game/Input/IMC_OnFoot/IA_Walk/W IA_Walk 'Walk' 'On Foot' 0 [W][] free 'onfoot'"),
		TEXT("/Game/Input/IMC_Vehicle/IA_Drive/R IA_Drive 'Drive' 'Vehicle' 0 [R][] free 'vehicle'"),
	};
	EXPECT_EQ(Actions, Table) << JoinLines(Actions);
	EXPECT_NE(Input.GetBindingTable().FindAction("/Game/Input/IMC_OnFoot/IA_Walk/W"), nullptr);
}

// With user settings on, a player mappable name gives one row per device with an id such as
// "ei:Jump:kbm", whatever contexts it is in. Mappings without a name can still come as context
// rows, if both the project and the recipe allow remapping them.
TEST_F(FZQBindableRowTest, ProfileRowsComeFromThePlayersKeyProfileWhenUserSettingsAreOn)
{
	Developer().bEnableUserSettings = true;
	UInputMappingContext* Play = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
	UInputMappingContext* Menu = MakeAssetContext(TEXT("/Game/Input/IMC_Menu"));
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean, TEXT("Jump"));
	UInputAction* Fire = MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean, TEXT("Fire"));
	UInputAction* Open = MakeAction(TEXT("IA_Menu"), EInputActionValueType::Boolean, TEXT("MenuOpen"));
	Play->MapKey(Jump, EKeys::SpaceBar);
	Play->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	Play->MapKey(Fire, EKeys::LeftMouseButton);
	Play->MapKey(Fire, EKeys::F);
	Play->MapKey(Fire, EKeys::G);
	// No mapping name is given, so this action is not player mappable and can only appear as a
	// context row.
	Play->MapKey(MakeAction(TEXT("IA_Crouch"), EInputActionValueType::Boolean), EKeys::C);
	// Hidden by its mapping name alone.
	Play->MapKey(MakeAction(TEXT("IA_Fine"), EInputActionValueType::Boolean, TEXT("DebugThing")), EKeys::X);
	Play->MapKey(Open, EKeys::M);
	// The same action in a second context: one profile row without a group, but two context rows,
	// in groups 0 and 1, once user settings are off.
	Menu->MapKey(Open, EKeys::M);
	const std::string Groups = "  group play {\n    context \"/Game/Input/IMC_Play\"\n  }\n  group menu {\n    context \"/Game/Input/IMC_Menu\"\n  }\n";

	// The mapping name in two groups' contexts belongs to none; the Jump keyboard row pads its
	// second slot with the first slot number the name does not use; Fire keeps its two lowest slots.
	const TArray<FString> ProfileRows = {
		TEXT("ei:MenuOpen:kbm | MenuOpen key | Test 1000000 | kbm | M, -"),
		TEXT("ei:Jump:kbm | Jump key | Test 1000000 | kbm | SpaceBar, - | group 0"),
		TEXT("ei:Jump:gamepad | Jump key | Test 1000000 | gamepad | Gamepad_FaceButton_Bottom | group 0"),
		TEXT("ei:Fire:kbm | Fire key | Test 1000000 | kbm | LeftMouseButton, F | group 0"),
	};
	TArray<FString> WithUnmappable = ProfileRows;
	WithUnmappable.Add(TEXT("/Game/Input/IMC_Play/IA_Crouch/C | Crouch | Play 1000001 | kbm | C, - | group 0"));
	// Fire has three keys and two slots, so G opens another row here, whereas the profile row
	// drops it. IA_Fine is back as well: its action name is harmless, and the mapping name does
	// not hide a context row.
	const TArray<FString> ContextRows = {
		TEXT("/Game/Input/IMC_Play/IA_Jump/SpaceBar | Jump key | Test 1000000 | kbm | SpaceBar, - | group 0"),
		TEXT("/Game/Input/IMC_Play/IA_Jump/Gamepad_FaceButton_Bottom | Jump key | Test 1000000 | gamepad | Gamepad_FaceButton_Bottom | group 0"),
		TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F | Fire key | Test 1000000 | kbm | LeftMouseButton, F | group 0"),
		TEXT("/Game/Input/IMC_Play/IA_Fire/G | Fire key | Test 1000000 | kbm | G, - | group 0"),
		TEXT("/Game/Input/IMC_Play/IA_Fine/X | DebugThing key | Test 1000000 | kbm | X, - | group 0"),
		TEXT("/Game/Input/IMC_Play/IA_Menu/M | MenuOpen key | Test 1000000 | kbm | M, - | group 0"),
		TEXT("/Game/Input/IMC_Play/IA_Crouch/C | Crouch | Play 1000001 | kbm | C, - | group 0"),
		TEXT("/Game/Input/IMC_Menu/IA_Menu/M | MenuOpen key | Test 1000000 | kbm | M, - | group 1"),
	};
	struct FCase
	{
		const char* Name;
		bool bStartGame;
		bool bUserSettings;
		const char* RecipeRemap;
		bool bProjectRemap;
		// A reference, so the row lists above must outlive the cases.
		const TArray<FString>& Rows;
	};
	const FCase Cases[] = {
		// Before the first player the slots follow the mappings' order in each context.
		{"before any player", false, true, "", true, WithUnmappable},
		{"the first player's key profile", true, true, "", true, WithUnmappable},
		{"the recipes do not remap the rest", true, true, "  remap_unmappable false\n", true, ProfileRows},
		{"the project does not remap the rest", true, true, "", false, ProfileRows},
		// Without user settings every mapping is a context row, player mappable or not.
		{"user settings off", true, false, "", true, ContextRows},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The game is started once and then stays for the cases after it, so the case before any
		// player has to remain first in the list.
		if (Case.bStartGame && !GetGameInstance())
		{
			StartGame(1);
		}
		// Both settings are assigned in each case, since the values of the case before would
		// otherwise carry over.
		Developer().bEnableUserSettings = Case.bUserSettings;
		Project().bRemapUnmappableActions = Case.bProjectRemap;
		const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("input {\n" + std::string(Case.RecipeRemap) + Groups + "}\n");
		BuildRowsOf(*Runtime, {Play, Menu});
		EXPECT_EQ(DescribeRows(*Runtime), Case.Rows) << JoinLines(DescribeRows(*Runtime));
	}

	// The profile rows' slots are the player mappings' own.
	Developer().bEnableUserSettings = true;
	Project().bRemapUnmappableActions = true;
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	BuildRowsOf(*Runtime, {Play});
	// Id must name a row that was just built, because the result of FindRow is used at once.
	// EXPECT_TRUE works inside a lambda that returns a value; a fatal ASSERT would not compile
	// there.
	auto Slots = [&Runtime](const TCHAR* Id) {
		TArray<int32> Numbers;
		for (const FZQProfileSlot& Slot : FindRow(*Runtime, Id)->ProfileSlots)
		{
			Numbers.Add(Slot.Slot);
			EXPECT_TRUE(Slot.HardwareDevice.IsNone());
		}
		return Numbers;
	};
	// Slot numbers are counted per mapping name across devices. Jump has SpaceBar in 0 and the
	// gamepad button in 1, so the free keyboard slot becomes 2. Fire fills 0, 1 and 2 with its
	// keys, and the row keeps 0 and 1.
	EXPECT_EQ(Slots(TEXT("ei:Jump:kbm")), TArray<int32>({0, 2}));
	EXPECT_EQ(Slots(TEXT("ei:Jump:gamepad")), TArray<int32>({1}));
	EXPECT_EQ(Slots(TEXT("ei:Fire:kbm")), TArray<int32>({0, 1}));
	const FZQBindingRowDef* JumpRow = FindRow(*Runtime, TEXT("ei:Jump:kbm"));
	// The row's name comes from the action asset; the mapping name that ties it to the profile is
	// kept separately.
	EXPECT_EQ(U8(JumpRow->Name), "IA_Jump");
	EXPECT_EQ(JumpRow->MappingName, FName(TEXT("Jump")));
	EXPECT_EQ(JumpRow->Action.Get(), Jump);
	EXPECT_TRUE(JumpRow->bPlayerMappable);
	// The contexts are registered with the first player's user settings as the rows are built.
	const UEnhancedInputUserSettings* Settings = GetSubsystem(0)->GetUserSettings();
	ASSERT_NE(Settings, nullptr);
	EXPECT_TRUE(Settings->IsMappingContextRegistered(Play));
}
