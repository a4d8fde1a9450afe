// Class default objects filled from their configuration sections, and default-config saving.

#include "CoreGlobals.h"
#include "EngineTestHarness.h"
#include "Misc/ConfigCacheIni.h"
#include "ReflectionTestSupport.h"
#include "SampleProjectSettings.h"
#include "SampleSettings.h"

class FReflectionConfigTest : public FEngineTest
{
protected:
	// A value of the game configuration in force; empty when the key is not there.
	static FString GameConfigValue(const TCHAR* Section, const TCHAR* Key)
	{
		FString Value;
		// The success result is dropped, so a key with an empty value looks the same as a missing
		// one.
		GConfig->GetString(Section, Key, Value, GGameIni);
		return Value;
	}
};

TEST_F(FReflectionConfigTest, DefaultObjectIsFilledFromItsSection)
{
	// Written before the first GetDefault, because the section is read when the default object is
	// made. The second section repeats Theme for another class, so reading keys without regard to
	// their section would give "wrong".
	WriteProjectFile(TEXT("Config/DefaultGame.ini"),
		TEXT("[/Script/ReflectionSample.SampleSettings]\n"
			 "Theme=ocean\n"
			 "MaxToasts=5\n"
			 "Scale=1.25\n"
			 "bEnabled=False\n"
			 "Quality=Low\n"
			 "+HiddenPages=audio\n"
			 "+HiddenPages=video\n"
			 "Entry=(Label=\"Main\",Count=7,Quality=Epic,Tags=(\"a\",\"b\"))\n"
			 "Palette=((\"Accent\",(R=1.0,G=0.0,B=0.0,A=1.0)))\n"
			 "Sound=/Game/Audio/Click.Click\n"
			 "PresenterClass=/Script/ReflectionSample.SampleObject\n"
			 "Title=NSLOCTEXT(\"Sample\", \"Title\", \"My Game\")\n"
			 "Size=(X=1280.0,Y=720.0)\n"
			 "NotConfig=99\n"
			 "\n"
			 "[/Script/ReflectionSample.OtherClass]\n"
			 "Theme=wrong\n"));

	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Expected;
	};
	// Expected texts are in exported form, which can differ from the file: the two +HiddenPages
	// lines become one array, and Palette gains a space after its key.
	const FCase Cases[] = {
		{TEXT("Theme"), TEXT("ocean")},
		{TEXT("MaxToasts"), TEXT("5")},
		{TEXT("Scale"), TEXT("1.25")},
		{TEXT("bEnabled"), TEXT("False")},
		{TEXT("Quality"), TEXT("Low")},
		{TEXT("HiddenPages"), TEXT("(\"audio\",\"video\")")},
		{TEXT("Entry"), TEXT("(Label=\"Main\",Count=7,Quality=Epic,Tags=(\"a\",\"b\"))")},
		{TEXT("Palette"), TEXT("((\"Accent\", (R=1.0,G=0.0,B=0.0,A=1.0)))")},
		{TEXT("Sound"), TEXT("/Game/Audio/Click.Click")},
		{TEXT("PresenterClass"), TEXT("/Script/ReflectionSample.SampleObject")},
		{TEXT("Title"), TEXT("NSLOCTEXT(\"Sample\", \"Title\", \"My Game\")")},
		{TEXT("Size"), TEXT("(X=1280.0,Y=720.0)")},
		// Only properties marked Config are read.
		{TEXT("NotConfig"), TEXT("5")},
	};
	const USampleSettings* Defaults = GetDefault<USampleSettings>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Property));
		EXPECT_EQ(ExportOf(Defaults, Case.Property), FString(Case.Expected));
	}
	// Beyond the exported path, the soft pointer must resolve to the class itself.
	EXPECT_EQ(Defaults->PresenterClass.Get(), USampleObject::StaticClass());
	EXPECT_EQ(Defaults->Title.ToString(), FString(TEXT("My Game")));
	// An empty log shows that every value was readable and that the NotConfig key was passed over
	// without a message.
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FReflectionConfigTest, MissingAndUnreadableKeysKeepTheClassDefaults)
{
	// Two kinds of gap are covered: MaxToasts and Quality hold text that does not parse, while
	// Theme and Size are not mentioned at all. Both kinds must end at the initializers in the
	// class.
	WriteProjectFile(TEXT("Config/DefaultGame.ini"),
		TEXT("[/Script/ReflectionSample.SampleSettings]\n"
			 "MaxToasts=lots\n"
			 "Quality=Ultra\n"
			 "Entry=(Label=\"Half\",Quality=Ultra)\n"));
	const USampleSettings* Defaults = GetDefault<USampleSettings>();
	EXPECT_EQ(Defaults->Theme, FString(TEXT("noir")));
	EXPECT_EQ(Defaults->MaxToasts, 3);
	EXPECT_EQ(Defaults->Quality, ESampleQuality::High);
	EXPECT_EQ(Defaults->Size, FVector2D(1920.0, 1080.0));
	EXPECT_EQ(CountLogLinesContaining(TEXT("cannot read 'lots' as MaxToasts")), 1) << TCHAR_TO_UTF8(*DescribeLog());
	EXPECT_EQ(CountLogLinesContaining(TEXT("cannot read 'Ultra' as Quality")), 1) << TCHAR_TO_UTF8(*DescribeLog());
	// A struct that fails on one field keeps every field, also those read before it.
	EXPECT_EQ(Defaults->Entry.Label, FString());
	// Medium is the initializer inside FSampleEntry; the High checked above belongs to the
	// separate Quality property of USampleSettings.
	EXPECT_EQ(Defaults->Entry.Quality, ESampleQuality::Medium);
	EXPECT_EQ(CountLogLinesContaining(TEXT("as Entry")), 1) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FReflectionConfigTest, NewObjectsStartWithTheConfiguredValues)
{
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), TEXT("[/Script/ReflectionSample.SampleSettings]\nTheme=ocean\n+HiddenPages=audio\n"));
	// No GetDefault call comes first: creating an instance must be enough to have the configured
	// defaults made and copied into it.
	USampleSettings* Settings = NewObject<USampleSettings>();
	EXPECT_EQ(Settings->Theme, FString(TEXT("ocean")));
	EXPECT_EQ(Settings->HiddenPages, TArray<FString>({TEXT("audio")}));
	// The copy is its own: changing the instance leaves the defaults alone.
	Settings->Theme = TEXT("amber");
	EXPECT_EQ(GetDefault<USampleSettings>()->Theme, FString(TEXT("ocean")));
}

TEST_F(FReflectionConfigTest, SubclassSectionsOverrideTheirBasesSection)
{
	// The keys cover the three combinations. Theme is in both sections and the subclass's wins,
	// MaxToasts is only in the base section and is inherited, and Flavour is only in the
	// subclass's section.
	WriteProjectFile(TEXT("Config/DefaultGame.ini"),
		TEXT("[/Script/ReflectionSample.SampleSettings]\n"
			 "Theme=ocean\n"
			 "MaxToasts=4\n"
			 "\n"
			 "[/Script/ReflectionSample.SampleDerivedSettings]\n"
			 "Theme=forest\n"
			 "Flavour=Spicy\n"));
	const USampleDerivedSettings* Derived = GetDefault<USampleDerivedSettings>();
	EXPECT_EQ(Derived->Theme, FString(TEXT("forest")));
	EXPECT_EQ(Derived->MaxToasts, 4);
	EXPECT_EQ(Derived->Flavour, FName(TEXT("Spicy")));
	// The override must not travel upwards: the base class keeps the value of its own section.
	EXPECT_EQ(GetDefault<USampleSettings>()->Theme, FString(TEXT("ocean")));
}

TEST_F(FReflectionConfigTest, ResetWorldMakesTheDefaultsAgainFromTheConfigurationInForce)
{
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), TEXT("[/Script/ReflectionSample.SampleSettings]\nTheme=ocean\n"));
	// More than a check: this call makes the default object from the first file, so the rewrite
	// below comes too late for it.
	EXPECT_EQ(GetDefault<USampleSettings>()->Theme, FString(TEXT("ocean")));
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), TEXT("[/Script/ReflectionSample.SampleSettings]\nTheme=desert\n"));
	// Already made: the defaults do not follow the file by themselves.
	EXPECT_EQ(GetDefault<USampleSettings>()->Theme, FString(TEXT("ocean")));
	// Drops the default object already made, so the next GetDefault builds a new one from the
	// rewritten file.
	StandIn::ResetWorld();
	EXPECT_EQ(GetDefault<USampleSettings>()->Theme, FString(TEXT("desert")));
}

TEST_F(FReflectionConfigTest, DefaultConfigSavingWritesTheProjectFileAndReadsBack)
{
	// The class default object itself is edited, so it would hold the new values even if nothing
	// were saved. Only the reset further down makes the later checks prove anything about the
	// file.
	USampleSettings* Defaults = GetMutableDefault<USampleSettings>();
	Defaults->Theme = TEXT("ocean");
	Defaults->HiddenPages = {TEXT("audio"), TEXT("video")};
	// The comma sits inside a struct's text, where commas also separate fields, so reading it back
	// whole depends on the label being quoted.
	Defaults->Entry.Label = TEXT("Saved, with a comma");
	Defaults->NotConfig = 42; // not saved: shows below that the defaults were made again
	ASSERT_TRUE(Defaults->TryUpdateDefaultConfigFile());

	const FString Text = ReadProjectFile(TEXT("Config/DefaultGame.ini"));
	EXPECT_TRUE(Text.Contains(TEXT("[/Script/ReflectionSample.SampleSettings]"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("Theme=ocean"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("audio"))) << TCHAR_TO_UTF8(*Text);

	// A fresh start reads the saved values back.
	StandIn::ResetWorld();
	const USampleSettings* Reloaded = GetDefault<USampleSettings>();
	// 5 rather than 42 proves that this is a newly made object, so the values checked next came
	// from the file and not from memory.
	EXPECT_EQ(Reloaded->NotConfig, 5);
	EXPECT_EQ(Reloaded->Theme, FString(TEXT("ocean")));
	EXPECT_EQ(Reloaded->HiddenPages, TArray<FString>({TEXT("audio"), TEXT("video")}));
	EXPECT_EQ(Reloaded->Entry.Label, FString(TEXT("Saved, with a comma")));
	// Never edited above, so the class default must survive the round trip.
	EXPECT_EQ(Reloaded->MaxToasts, 3);
}

TEST_F(FReflectionConfigTest, SaveConfigWritesTheGameConfigurationAndTheDefaults)
{
	USampleSettings* Settings = NewObject<USampleSettings>();
	Settings->Theme = TEXT("amber");
	Settings->MaxToasts = 4;
	// Called on an ordinary instance. Unlike TryUpdateDefaultConfigFile, which writes
	// Config/DefaultGame.ini, this changes the configuration in force and writes Game.ini under
	// Saved.
	Settings->SaveConfig();
	EXPECT_EQ(GameConfigValue(TEXT("/Script/ReflectionSample.SampleSettings"), TEXT("Theme")), FString(TEXT("amber")));
	const FString Text = ReadProjectFile(TEXT("Saved/Config/Windows/Game.ini"));
	EXPECT_TRUE(Text.Contains(TEXT("MaxToasts=4"))) << TCHAR_TO_UTF8(*Text);
	// The class defaults follow what was saved.
	EXPECT_EQ(GetDefault<USampleSettings>()->Theme, FString(TEXT("amber")));
}

TEST_F(FReflectionConfigTest, DeveloperSettingsNameTheirPlaceAndReadTheirSection)
{
	// PauseKeys and PresenterClass are left out, so the first must keep the constructor's list and
	// the second must stay null.
	WriteProjectFile(TEXT("Config/DefaultGame.ini"),
		TEXT("[/Script/ReflectionSample.SampleProjectSettings]\n"
			 "Theme=ocean\n"
			 "TitleImage=/Game/UI/Title.Title\n"));
	const USampleProjectSettings* Settings = USampleProjectSettings::Get();
	ASSERT_NE(Settings, nullptr);
	EXPECT_TRUE(Settings->IsA<UDeveloperSettings>());
	EXPECT_EQ(Settings->GetContainerName(), FName(TEXT("Project")));
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Settings->GetSectionName(), FName(TEXT("Sample")));
	EXPECT_EQ(Settings->Theme, FString(TEXT("ocean")));
	// The constructor's defaults stand where the section says nothing.
	EXPECT_EQ(Settings->PauseKeys, TArray<FName>({TEXT("Escape"), TEXT("Gamepad_Special_Right")}));
	// The package name drops the object part after the dot: /Game/UI/Title.Title gives
	// /Game/UI/Title.
	EXPECT_EQ(Settings->TitleImage.ToSoftObjectPath().GetLongPackageName(), FString(TEXT("/Game/UI/Title")));
	EXPECT_TRUE(Settings->PresenterClass.IsNull());
	EXPECT_TRUE(UDeveloperSettings::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_TRUE(USampleProjectSettings::StaticClass()->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig));
	EXPECT_EQ(USampleProjectSettings::StaticClass()->GetConfigName(), FName(TEXT("Game")));

	// This class overrides none of the name functions, so the values below are the base class's
	// answers. The section name is the class name without its U prefix, and the section text is
	// that name split into words.
	const USamplePlainSettings* Plain = GetDefault<USamplePlainSettings>();
	EXPECT_EQ(Plain->GetContainerName(), FName(TEXT("Project")));
	EXPECT_EQ(Plain->GetCategoryName(), FName(TEXT("General")));
	EXPECT_EQ(Plain->GetSectionName(), FName(TEXT("SamplePlainSettings")));
	EXPECT_EQ(Plain->GetSectionText().ToString(), FString(TEXT("Sample Plain Settings")));
}

TEST_F(FReflectionConfigTest, WithoutAConfigurationSystemTheDefaultsAreTheClasses)
{
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), TEXT("[/Script/ReflectionSample.SampleSettings]\nTheme=ocean\n"));
	// GConfig is a global, so the pointer is kept and put back. The default object has to be made
	// between the two assignments, while the pointer is null; made earlier or later, it would read
	// "ocean" from the file.
	FConfigCacheIni* Saved = GConfig;
	GConfig = nullptr;
	const USampleSettings* Defaults = GetDefault<USampleSettings>();
	GConfig = Saved;
	EXPECT_EQ(Defaults->Theme, FString(TEXT("noir")));
}

// Per-object configuration: every named object of the class has a section of its own.
class FReflectionPerObjectConfigTest : public FReflectionConfigTest
{
protected:
	void SetUp() override
	{
		// The base set-up runs first, and the file is written before any test body makes a profile
		// or its defaults.
		FReflectionConfigTest::SetUp();
		// Alice's section sets every property, including a Revision that must be ignored, while
		// Bob's sets only Favourites. Slot.Two does not follow the "<ObjectName> SampleProfile"
		// pattern and is reached only through the override in USampleSlotProfile.
		WriteProjectFile(TEXT("Config/DefaultGame.ini"),
			TEXT("[/Script/ReflectionSample.SampleProfile]\n"
				 "PlayerName=Class\n"
				 "Sensitivity=0.5\n"
				 "Revision=7\n"
				 "\n"
				 "[Alice SampleProfile]\n"
				 "PlayerName=Alice\n"
				 "Sensitivity=2.5\n"
				 "+Favourites=Harbour\n"
				 "Revision=99\n"
				 "\n"
				 "[Bob SampleProfile]\n"
				 "+Favourites=Canyon\n"
				 "+Favourites=Dunes\n"
				 "\n"
				 "[Slot.Two]\n"
				 "PlayerName=Second slot\n"));
	}

	static USampleProfile* MakeProfile(const TCHAR* Name, UClass* Class = USampleProfile::StaticClass())
	{
		// The object's name selects its section, so it must be given at creation: "Alice" reads
		// [Alice SampleProfile].
		return NewObject<USampleProfile>(GetTransientPackage(), Class, FName(Name));
	}
};

TEST_F(FReflectionPerObjectConfigTest, ObjectsReadTheirOwnSectionOverTheDefaults)
{
	struct FCase
	{
		const TCHAR* Object;
		const TCHAR* PlayerName;
		float Sensitivity;
		TArray<FName> Favourites;
	};
	// Carol has no section at all, so everything she holds comes from the class section or the
	// class initializers.
	const FCase Cases[] = {
		{TEXT("Alice"), TEXT("Alice"), 2.5f, {TEXT("Harbour")}},
		// What a section leaves out comes from the class default object.
		{TEXT("Bob"), TEXT("Class"), 0.5f, {TEXT("Canyon"), TEXT("Dunes")}},
		{TEXT("Carol"), TEXT("Class"), 0.5f, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Object));
		const USampleProfile* Profile = MakeProfile(Case.Object);
		EXPECT_EQ(Profile->PlayerName, FString(Case.PlayerName));
		// Exact comparison works here because 2.5 and 0.5 have exact float representations.
		EXPECT_EQ(Profile->Sensitivity, Case.Sensitivity);
		EXPECT_EQ(Profile->Favourites, Case.Favourites);
		// A global config value is the class's: an object's section cannot change it.
		EXPECT_EQ(Profile->Revision, 7);
	}
	// The default object reads the class section only.
	const USampleProfile* Defaults = GetDefault<USampleProfile>();
	EXPECT_EQ(Defaults->PlayerName, FString(TEXT("Class")));
	EXPECT_TRUE(Defaults->Favourites.IsEmpty());
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FReflectionPerObjectConfigTest, SaveConfigWritesOnlyTheObjectsSection)
{
	USampleProfile* Alice = MakeProfile(TEXT("Alice"));
	Alice->PlayerName = TEXT("Ally");
	Alice->Favourites = {TEXT("Summit")};
	// Revision is a GlobalConfig property, so this value must not be written to the object's
	// section; the check for "Revision=12" below relies on it.
	Alice->Revision = 12;
	Alice->SaveConfig();

	EXPECT_EQ(GameConfigValue(TEXT("Alice SampleProfile"), TEXT("PlayerName")), FString(TEXT("Ally")));
	const FString Text = ReadProjectFile(TEXT("Saved/Config/Windows/Game.ini"));
	EXPECT_TRUE(Text.Contains(TEXT("[Alice SampleProfile]"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("Summit"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_FALSE(Text.Contains(TEXT("Revision=12"))) << TCHAR_TO_UTF8(*Text);

	// Neither the class defaults nor other objects take over one object's values.
	EXPECT_EQ(GetDefault<USampleProfile>()->PlayerName, FString(TEXT("Class")));
	// Carol and Bob are created after Alice is saved, so any of her values that had reached the
	// class defaults would show up in them.
	EXPECT_EQ(MakeProfile(TEXT("Carol"))->PlayerName, FString(TEXT("Class")));
	EXPECT_EQ(MakeProfile(TEXT("Bob"))->Favourites, TArray<FName>({TEXT("Canyon"), TEXT("Dunes")}));

	// LoadConfig reads the section again over values changed in memory.
	Alice->PlayerName = TEXT("Changed");
	Alice->LoadConfig();
	// "Ally" is the saved value. Getting "Alice" would mean that the reload had gone back to
	// DefaultGame.ini and missed the configuration in force.
	EXPECT_EQ(Alice->PlayerName, FString(TEXT("Ally")));
	EXPECT_EQ(Alice->Favourites, TArray<FName>({TEXT("Summit")}));
}

TEST_F(FReflectionPerObjectConfigTest, AnObjectMayNameItsSection)
{
	// The subclass builds its section name from the object's name, so "Two" reads [Slot.Two].
	USampleProfile* Two = MakeProfile(TEXT("Two"), USampleSlotProfile::StaticClass());
	EXPECT_EQ(Two->PlayerName, FString(TEXT("Second slot")));
	Two->Sensitivity = 3.0f;
	Two->SaveConfig();
	// Saving must use the overridden name as well as loading. Only the key's presence is checked,
	// so the text form of the float does not matter, and the section with the usual per-object
	// name must stay absent.
	EXPECT_FALSE(GameConfigValue(TEXT("Slot.Two"), TEXT("Sensitivity")).IsEmpty());
	EXPECT_TRUE(GameConfigValue(TEXT("Two SampleSlotProfile"), TEXT("Sensitivity")).IsEmpty());
}
