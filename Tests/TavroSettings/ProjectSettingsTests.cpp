// The project settings: their reflection data, their defaults, their values read from the project's
// DefaultGame.ini, and the order of the styles offered for Theme.

#include "EngineGameTest.h"
#include "EngineTestHarness.h"
#include "Project/ZQThemeIds.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	// The name in brackets is the class path that TheClassIsADefaultConfigDeveloperSettingsPage
	// checks. The two must stay the same, or the lines written below it would land in a section
	// the class does not read. The closing newline puts the first case on its own line.
	const TCHAR* const Section = TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\n");

	// The project settings' section of DefaultGame.ini with the line of every case.
	template <class FCase, size_t Count>
	FString SectionOf(const FCase (&Cases)[Count])
	{
		// The array is taken by reference so that its length is deduced. Any case type with a Line
		// member will do, which lets two tests with different FCase structs share this function.
		FString Text = Section;
		for (const FCase& Case : Cases)
		{
			// Only the last newline is added here. A Line may itself hold several ini lines, as
			// the HiddenPages case does with its two "+" entries joined by a newline.
			Text += FString(Case.Line) + TEXT("\n");
		}
		return Text;
	}

	// Turns one property's current value into the text form used by all the expected values in
	// these tests. The object must be of the class that declares the property, because the value
	// is found by its offset inside the object.
	FString ExportedText(const UObject* Object, const FProperty* Property)
	{
		FString Text;
		// The first nullptr is the default value to compare with. Without one, a struct is written
		// with all its members and not just the changed ones, which is why the expected StyleEdits
		// texts spell out every member.
		Property->ExportTextItem_Direct(Text, Property->ContainerPtrToValuePtr<void>(Object), nullptr, nullptr, PPF_None);
		return Text;
	}

	// Looks the property up by name for the table-driven tests, then hands over to the overload
	// above.
	FString ExportedText(const UObject* Object, const TCHAR* Name)
	{
		const FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		// A misspelled or removed property gives a marker text instead of a null dereference, so
		// the comparison fails with a message that shows the cause and the other cases still run.
		return Property ? ExportedText(Object, Property) : FString(TEXT("<no such property>"));
	}
}

// Tests in this fixture read the settings without starting a game. The one that needs a running
// game has its own fixture at the end.
class FTavroProjectSettingsTest : public FEngineTest
{
};

// Describes every property the class declares as "Name: Type = Value" and compares the whole list
// at once, so adding, removing, moving, retyping or changing the default of a property makes it
// fail. No ini file is written here, so the values are the defaults.
TEST_F(FTavroProjectSettingsTest, PropertiesHaveTheirTypesAndDefaultsInOrder)
{
	// The entries stand in the order the properties are declared. A new property needs its line at
	// the matching place here, and the count below has to rise with it.
	const TArray<FString> Expected = {
		TEXT("Theme: FString = noir"),
		TEXT("PaletteOverrides: TMap<FName, FLinearColor> = ()"),
		TEXT("FontScale: float = 1.0"),
		TEXT("StyleEdits: FTavroStyleEdits = (Name=\"\",TitleFont=\"\",TextFont=\"\",Corners=StyleOwn,CornerSize=8.0,Outline=-1,"
			 "Selection=StyleOwn,Blur=-1.0,Shade=1.0,Motion=StyleOwn,Sounds=\"\",MenuPosition=StyleOwn)"),
		TEXT("MenuTitle: FText = "),
		TEXT("HiddenPages: TArray<FString> = ()"),
		TEXT("HiddenSettings: TArray<FString> = ()"),
		TEXT("EnabledOptionalSettings: TArray<FString> = ()"),
		TEXT("DisabledTechnologies: TArray<FString> = ()"),
		TEXT("CustomSettings: TArray<FTavroSettingsCustomSetting> = ()"),
		TEXT("Recipes: TArray<TSoftObjectPtr<UTavroSettingsRecipe>> = ()"),
		TEXT("AudioChannels: TArray<FTavroSettingsAudioChannel> = ()"),
		TEXT("MenuSoundClass: FSoftObjectPath = None"),
		TEXT("MenuSoundOverrides: TMap<FName, TSoftObjectPtr<USoundBase>> = ()"),
		TEXT("MenuSoundVolume: float = 1.0"),
		TEXT("bManageKeyBindings: bool = True"),
		TEXT("InputContexts: TArray<TSoftObjectPtr<UInputMappingContext>> = ()"),
		TEXT("ReservedKeys: TArray<FKey> = ()"),
		TEXT("bRemapUnmappableActions: bool = True"),
		TEXT("FovMode: ETavroSettingsFovMode = Relative"),
		TEXT("ReferenceFov: float = 90.0"),
		TEXT("Storage: ETavroSettingsStorage = Auto"),
		TEXT("CustomStorageClass: TSoftClassPtr<UTavroSettingsStorage> = None"),
		TEXT("bApplySavedSettingsAtStartup: bool = True"),
		TEXT("DisplayConfirmSeconds: float = 15.0"),
		TEXT("bPauseByDefault: bool = False"),
		TEXT("bSuspendFrameGenerationInMenu: bool = True"),
		TEXT("bManageLaunchPlan: bool = True"),
		TEXT("EditorApply: ETavroSettingsEditorApply = SafeOnly"),
		TEXT("DebugOpenKey: FKey = None"),
		TEXT("bAdaptMenuToScreen: bool = True"),
		TEXT("ScreenProfile: ETavroScreenProfile = Auto"),
		TEXT("MinMenuHeightOnMonitors: int32 = 1080"),
		TEXT("MaxMenuHeightOnMonitors: int32 = 1440"),
		TEXT("TVMenuScale: float = 1.45"),
		TEXT("HandheldMenuScale: float = 1.2"),
		TEXT("bOpaqueBackdropOnHandhelds: bool = True"),
		TEXT("bDetailsOnDemand: bool = True"),
		TEXT("bMainMenu: bool = False"),
		TEXT("MainMenuMap: TSoftObjectPtr<UWorld> = None"),
		TEXT("PlayMap: TSoftObjectPtr<UWorld> = None"),
		TEXT("bMainMenuInEditor: bool = True"),
		TEXT("GameTitle: FText = "),
		TEXT("TitleImage: TSoftObjectPtr<UTexture2D> = None"),
		TEXT("bPauseMenu: bool = True"),
		TEXT("PauseKeys: TArray<FKey> = (Escape,Gamepad_Special_Right)"),
		TEXT("PauseAction: TSoftObjectPtr<UInputAction> = None"),
		TEXT("bPauseGameInStandalone: bool = True"),
		TEXT("bEscapeOpensPauseMenuInEditor: bool = True"),
		TEXT("bTestPauseInEditor: bool = True"),
		TEXT("ExtraMainMenuItems: TArray<FTavroMenuItem> = ()"),
		TEXT("ExtraPauseMenuItems: TArray<FTavroMenuItem> = ()"),
		TEXT("HiddenMenuItems: TArray<FString> = ()"),
		TEXT("MainMenuWidgetClass: TSoftClassPtr<UTavroMenuScreenWidget> = None"),
		TEXT("PauseMenuWidgetClass: TSoftClassPtr<UTavroMenuScreenWidget> = None"),
		TEXT("DialogWidgetClass: TSoftClassPtr<UTavroDialogWidget> = None"),
		TEXT("ToastWidgetClass: TSoftClassPtr<UTavroToastWidget> = None"),
		TEXT("MaxVisibleToasts: int32 = 3"),
		TEXT("FpsCounterCorner: ETavroScreenCorner = TopRight"),
		TEXT("ConflictGroups: TArray<FTavroInputConflictGroup> = ()"),
		TEXT("SharedContexts: TArray<TSoftObjectPtr<UInputMappingContext>> = ()"),
		TEXT("bFollowCommonInputDevice: bool = True"),
		TEXT("FirstLaunchQuality: ETavroFirstLaunchQuality = Engine"),
		TEXT("bFirstLaunchQualityOnHandhelds: bool = False"),
		TEXT("FirstLaunchQualityOnHandhelds: ETavroFirstLaunchQuality = Low"),
		TEXT("bShowLightingMethod: bool = True"),
		TEXT("bShowLumenHardwareRayTracing: bool = True"),
		TEXT("QualityPresetLines: TArray<FTavroPresetLine> = ()"),
		TEXT("SettingRules: TArray<FTavroSettingRule> = ()"),
		TEXT("SharedSettingsForOtherPlayers: ETavroSharedSettingsAccess = ReadOnly"),
		TEXT("ScreenPresenterClass: TSoftClassPtr<UTavroScreenPresenter> = None"),
		TEXT("bKeepMenusOpenOnSeamlessTravel: bool = True"),
	};
	// Guards the table itself. Neighbouring string literals merge in C++, so a forgotten comma
	// would silently turn two entries into one; the count shows that before the long comparison
	// does.
	ASSERT_EQ(Expected.Num(), 72);

	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	ASSERT_NE(Settings, nullptr);
	TArray<FString> Actual;
	// ExcludeSuper leaves out what the class inherits from UDeveloperSettings, so the list holds
	// only its own properties.
	for (TFieldIterator<FProperty> It(UTavroSettingsProjectSettings::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		FString Extended;
		// GetCPPType returns the bare type and puts the template arguments in Extended. For
		// PaletteOverrides that is "TMap" and "<FName, FLinearColor>", which have to be joined to
		// tell one container type from another.
		const FString Type = It->GetCPPType(&Extended) + Extended;
		Actual.Add(FString::Printf(TEXT("%s: %s = %s"), *It->GetName(), *Type, *ExportedText(Settings, *It)));
		// Configuration values edited in the project settings page; Blueprints do not see them.
		SCOPED_TRACE(TCHAR_TO_UTF8(*It->GetName()));
		// These are EXPECT and not ASSERT checks, so one run reports every property with wrong
		// flags, each named by the trace above.
		EXPECT_TRUE(It->HasAllPropertyFlags(CPF_Config | CPF_Edit));
		EXPECT_FALSE(It->HasAnyPropertyFlags(CPF_BlueprintVisible));
	}
	EXPECT_EQ(Actual, Expected);
}

// Checks what the engine relies on to find and show the settings: the class path, the config file
// it belongs to and its place among the settings pages.
TEST_F(FTavroProjectSettingsTest, TheClassIsADefaultConfigDeveloperSettingsPage)
{
	UClass* Class = UTavroSettingsProjectSettings::StaticClass();
	EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Script/TavroSettings.TavroSettingsProjectSettings")));
	EXPECT_EQ(Class->GetSuperClass(), UDeveloperSettings::StaticClass());
	// CLASS_DefaultConfig makes the engine save edits to the project's Default ini and not to a
	// user's local one. With the config name "Game" below, that file is DefaultGame.ini, the one
	// the loading tests write.
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_EQ(Class->GetConfigName(), FName(TEXT("Game")));

	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	ASSERT_NE(Settings, nullptr);
	// Get() hands out the class default object, so there is no separate instance to keep in step:
	// reading the settings anywhere reads this one object.
	EXPECT_EQ(Settings, GetDefault<UTavroSettingsProjectSettings>());
	// Container, category and section together place the page in the editor, here under Project,
	// Plugins, TavroSettings.
	EXPECT_EQ(Settings->GetContainerName(), FName(TEXT("Project")));
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Settings->GetSectionName(), FName(TEXT("TavroSettings")));

	// The options of Theme: a static function that Blueprints cannot call.
	const UFunction* ThemeIds = Class->FindFunctionByName(FName(TEXT("GetThemeIds")));
	// The function is looked up by its name as text, so renaming it compiles but fails here.
	ASSERT_NE(ThemeIds, nullptr);
	EXPECT_TRUE(ThemeIds->HasAnyFunctionFlags(FUNC_Static));
	EXPECT_FALSE(ThemeIds->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure));
}

// Writes all the cases into one file, loads them together and then checks each property by its
// exported text. Each property appears in one case only, so no case can overwrite another.
TEST_F(FTavroProjectSettingsTest, ValuesLoadFromTheProjectsDefaultGameIni)
{
	struct FCase
	{
		const TCHAR* Line;     // as the project's DefaultGame.ini writes it
		// The name is passed to ExportedText, so it must match the reflected property name.
		const TCHAR* Property;
		const TCHAR* Expected; // the property's text once loaded
	};
	// The expected text is often not a copy of the line. Numbers are normalised, so
	// DisplayConfirmSeconds=30 comes back as 30.0, and a struct given in part keeps its defaults
	// elsewhere: StyleEdits sets three members and the other nine are unchanged. A leading "+"
	// adds one element to an array.
	const FCase Cases[] = {
		{TEXT("Theme=paper"), TEXT("Theme"), TEXT("paper")},
		{TEXT("PaletteOverrides=((\"accent\",(R=1.0,G=0.5,B=0.0,A=1.0)))"), TEXT("PaletteOverrides"), TEXT("((\"accent\", (R=1.0,G=0.5,B=0.0,A=1.0)))")},
		{TEXT("FontScale=1.25"), TEXT("FontScale"), TEXT("1.25")},
		{TEXT("StyleEdits=(Corners=Cut,CornerSize=4.0,MenuPosition=BottomLeft)"), TEXT("StyleEdits"),
			TEXT("(Name=\"\",TitleFont=\"\",TextFont=\"\",Corners=Cut,CornerSize=4.0,Outline=-1,Selection=StyleOwn,Blur=-1.0,Shade=1.0,"
				 "Motion=StyleOwn,Sounds=\"\",MenuPosition=BottomLeft)")},
		{TEXT("+HiddenPages=audio\n+HiddenPages=controls"), TEXT("HiddenPages"), TEXT("(\"audio\",\"controls\")")},
		{TEXT("+CustomSettings=(Id=\"gameplay.hints\",Kind=Slider,Default=0.5)"), TEXT("CustomSettings"),
			TEXT("((Id=\"gameplay.hints\",Section=\"main\",Kind=Slider,Label=\"\",Description=\"\",bDefaultOn=True,Default=0.5,Min=0.0,Max=1.0,"
				 "Step=0.05,Format=\"percent\",Options=(),DefaultOption=\"\",bPerMachine=False))")},
		{TEXT("+Recipes=/Game/Recipes/Extra.Extra"), TEXT("Recipes"), TEXT("(/Game/Recipes/Extra.Extra)")},
		{TEXT("bManageKeyBindings=False"), TEXT("bManageKeyBindings"), TEXT("False")},
		{TEXT("+ReservedKeys=F1\n+ReservedKeys=Tab"), TEXT("ReservedKeys"), TEXT("(F1,Tab)")},
		{TEXT("FovMode=Absolute"), TEXT("FovMode"), TEXT("Absolute")},
		{TEXT("Storage=SaveSlots"), TEXT("Storage"), TEXT("SaveSlots")},
		{TEXT("CustomStorageClass=/Script/TavroSettings.TavroSettingsStorage"), TEXT("CustomStorageClass"),
			TEXT("/Script/TavroSettings.TavroSettingsStorage")},
		{TEXT("DisplayConfirmSeconds=30"), TEXT("DisplayConfirmSeconds"), TEXT("30.0")},
		{TEXT("DebugOpenKey=F10"), TEXT("DebugOpenKey"), TEXT("F10")},
		{TEXT("MinMenuHeightOnMonitors=900"), TEXT("MinMenuHeightOnMonitors"), TEXT("900")},
		{TEXT("MainMenuMap=/Game/Maps/Menu.Menu"), TEXT("MainMenuMap"), TEXT("/Game/Maps/Menu.Menu")},
		{TEXT("bPauseMenu=False"), TEXT("bPauseMenu"), TEXT("False")},
		{TEXT("GameTitle=NSLOCTEXT(\"Demo\", \"Title\", \"Tavro Demo\")"), TEXT("GameTitle"), TEXT("NSLOCTEXT(\"Demo\", \"Title\", \"Tavro Demo\")")},
		// A listed array replaces the default one.
		{TEXT("+PauseKeys=P"), TEXT("PauseKeys"), TEXT("(P)")},
		{TEXT("PauseAction=/Game/Input/IA_Pause.IA_Pause"), TEXT("PauseAction"), TEXT("/Game/Input/IA_Pause.IA_Pause")},
		{TEXT("+ExtraMainMenuItems=(Id=\"credits\",Action=Event,EventName=\"ShowCredits\",Order=50)"), TEXT("ExtraMainMenuItems"),
			TEXT("((Id=\"credits\",Label=\"\",Action=Event,Level=None,EventName=\"ShowCredits\",Page=\"\",bConfirm=False,ConfirmText=\"\","
				 "bDestructive=False,bDesktopOnly=False,Order=50))")},
		{TEXT("MaxVisibleToasts=5"), TEXT("MaxVisibleToasts"), TEXT("5")},
		{TEXT("FpsCounterCorner=BottomLeft"), TEXT("FpsCounterCorner"), TEXT("BottomLeft")},
		{TEXT("FirstLaunchQuality=AutoDetect"), TEXT("FirstLaunchQuality"), TEXT("AutoDetect")},
		{TEXT("SharedSettingsForOtherPlayers=Editable"), TEXT("SharedSettingsForOtherPlayers"), TEXT("Editable")},
		{TEXT("bKeepMenusOpenOnSeamlessTravel=False"), TEXT("bKeepMenusOpenOnSeamlessTravel"), TEXT("False")},
	};
	// The file is written before this test first asks for the settings, so that the values checked
	// below come from it.
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), SectionOf(Cases));

	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	ASSERT_NE(Settings, nullptr);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Line));
		EXPECT_FSTREQ(ExportedText(Settings, Case.Property), FString(Case.Expected));
	}
	// The exported text above shows the namespace and key as well; this checks the string a player
	// would see.
	EXPECT_EQ(Settings->GameTitle.ToString(), FString(TEXT("Tavro Demo")));
	// Ties the static accessor to the loaded value: the table sets bPauseMenu=False, while its
	// default is True.
	EXPECT_FALSE(UTavroSettingsProjectSettings::IsPauseMenuEnabled());
	// Lines that read well must log nothing. The next test covers the opposite, with one log line
	// for each value that does not read.
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

// Covers a wrong number, enum name, bool, float and struct. Each must leave its property at the
// default and log one line naming both the text and the property.
TEST_F(FTavroProjectSettingsTest, AValueThatDoesNotReadKeepsItsDefaultAndIsLogged)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Property;
		const TCHAR* Default; // the property's text, unchanged
		// A part of the log line to look for, so the rest of its wording may change.
		const TCHAR* Logged;
	};
	// The StyleEdits case shows that a struct is taken whole or not at all. CornerSize=4.0 is
	// readable and comes first, yet the expected CornerSize stays 8.0 because Corners=Bevel fails
	// after it.
	const FCase Cases[] = {
		{TEXT("MaxVisibleToasts=lots"), TEXT("MaxVisibleToasts"), TEXT("3"), TEXT("cannot read 'lots' as MaxVisibleToasts")},
		{TEXT("Storage=Cloud"), TEXT("Storage"), TEXT("Auto"), TEXT("cannot read 'Cloud' as Storage")},
		{TEXT("bPauseMenu=perhaps"), TEXT("bPauseMenu"), TEXT("True"), TEXT("cannot read 'perhaps' as bPauseMenu")},
		{TEXT("TVMenuScale=big"), TEXT("TVMenuScale"), TEXT("1.45"), TEXT("cannot read 'big' as TVMenuScale")},
		{TEXT("StyleEdits=(CornerSize=4.0,Corners=Bevel)"), TEXT("StyleEdits"),
			TEXT("(Name=\"\",TitleFont=\"\",TextFont=\"\",Corners=StyleOwn,CornerSize=8.0,Outline=-1,Selection=StyleOwn,Blur=-1.0,Shade=1.0,"
				 "Motion=StyleOwn,Sounds=\"\",MenuPosition=StyleOwn)"),
			TEXT("cannot read '(CornerSize=4.0,Corners=Bevel)' as StyleEdits")},
	};
	// A value that reads beside them still loads.
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), SectionOf(Cases) + TEXT("Theme=paper\n"));

	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	ASSERT_NE(Settings, nullptr);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Line));
		EXPECT_FSTREQ(ExportedText(Settings, Case.Property), FString(Case.Default));
		EXPECT_EQ(CountLogLinesContaining(Case.Logged), 1) << TCHAR_TO_UTF8(*DescribeLog());
	}
	EXPECT_EQ(Settings->Theme, FString(TEXT("paper")));
	// Together with the count of one for each case, this total shows that nothing else was logged,
	// in particular nothing for the Theme line that loads.
	EXPECT_EQ(GetLogLines().Num(), UE_ARRAY_COUNT(Cases)) << TCHAR_TO_UTF8(*DescribeLog());
}

// Checks the ordering on plain lists of ids first, then GetThemeIds itself with no game started.
TEST_F(FTavroProjectSettingsTest, ThemeIdsListCompiledBuiltInStylesFirst)
{
	// The order matters here: it is the order in which built-in styles are offered, and it is not
	// alphabetical, since noir and vanguard come before paper.
	const TArray<FString> BuiltIn = {TEXT("arcade"), TEXT("chronicle"), TEXT("holo"), TEXT("noir"), TEXT("vanguard"), TEXT("paper"), TEXT("pixel"),
		TEXT("cozy"), TEXT("sport"), TEXT("rebel"), TEXT("fathom"), TEXT("phosphor"), TEXT("retrowave"), TEXT("sumi"), TEXT("implant"),
		TEXT("somber"), TEXT("eerie"), TEXT("frontier"), TEXT("orbit"), TEXT("fjord")};
	struct FCase
	{
		TArray<FString> Compiled; // in compile order
		TArray<FString> Offered;
	};
	// In the second case "base" is dropped, noir and paper follow the built-in order, and studio,
	// which is not built in, goes last. In the last case "Noir" is offered as "noir", the built-in
	// spelling, while of "studio" and "STUDIO" the spelling met first is kept.
	const FCase Cases[] = {
		{{}, BuiltIn},
		{{TEXT("base"), TEXT("noir"), TEXT("paper"), TEXT("studio")}, {TEXT("noir"), TEXT("paper"), TEXT("studio")}},
		// Built-in styles keep their own order whatever the compile order; others keep theirs, once each.
		{{TEXT("zeta"), TEXT("paper"), TEXT("alpha"), TEXT("arcade"), TEXT("zeta")}, {TEXT("arcade"), TEXT("paper"), TEXT("zeta"), TEXT("alpha")}},
		// The shared base theme alone leaves nothing collected, so every built-in style is offered.
		{{TEXT("base")}, BuiltIn},
		// Only "base" itself is left out; ids repeat nowhere, whatever their letter case.
		{{TEXT("Base"), TEXT("Noir"), TEXT("studio"), TEXT("STUDIO")}, {TEXT("noir"), TEXT("Base"), TEXT("studio")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Join(Case.Compiled, TEXT(","))));
		// Joined, since FString's == ignores letter case.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(ZQThemeIds::Order(Case.Compiled), TEXT(",")))),
			std::string(TCHAR_TO_UTF8(*FString::Join(Case.Offered, TEXT(",")))));
	}
	// This test starts no game, and the full built-in list is expected, the same answer as for an
	// empty list of compiled ids.
	EXPECT_EQ(UTavroSettingsProjectSettings::GetThemeIds(), BuiltIn);
}

// Gives the test below StartGame and StopGame, since it needs a live subsystem and its runtime.
class FTavroThemeIdsGameTest : public FEngineGameTest
{
};

// Checks that GetThemeIds takes its ids from the themes compiled in the running game's runtime, by
// replacing those themes with a known set.
TEST_F(FTavroThemeIdsGameTest, ThemeIdsFollowTheEngineRuntimesCompiledThemes)
{
	StartGame();
	const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
	ASSERT_NE(Subsystem, nullptr);
	FZQRuntime* Runtime = Subsystem->GetRuntime().Get();
	ASSERT_NE(Runtime, nullptr);
	// Without a project style the runtime's own themes are the themes in force.
	Runtime->GetRecipes().ResetStyleSet();
	// Themes compiled at startup are removed, so that the expected list depends only on the three
	// added below.
	Runtime->GetRecipes().GetMutableCompilation().themes.clear();
	// The themes are added in an order that differs from the expected one. "base" is left out,
	// paper moves ahead as a built-in style and studio follows, which gives paper, studio.
	for (const char* Id : {"base", "studio", "paper"})
	{
		zq::Theme Theme;
		Theme.Id = Id;
		Runtime->GetRecipes().GetMutableCompilation().themes.push_back(Theme);
	}
	EXPECT_EQ(UTavroSettingsProjectSettings::GetThemeIds(), TArray<FString>({TEXT("paper"), TEXT("studio")}));
	// Subsystem and Runtime are plain pointers into the running game, so they must not be used
	// after this call.
	StopGame();
}
