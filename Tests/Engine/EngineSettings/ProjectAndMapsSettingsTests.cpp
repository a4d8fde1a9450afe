// The project's general and maps settings come from the sections the engine reads them from.

#include "EngineTestHarness.h"
#include "GameMapsSettings.h"
#include "GeneralProjectSettings.h"

// Writes project configuration files, then reads the values back through the settings classes'
// default objects and getters, so the section names, property names and conversions are tested
// together.
class FProjectAndMapsSettingsTest : public FEngineTest
{
};

TEST_F(FProjectAndMapsSettingsTest, MapsComeFromTheEngineConfiguration)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Config;
		const TCHAR* DefaultMap;
		const TCHAR* TransitionMap;
	};
	// The default map comes back as a package name, so Menu.Menu is cut to Menu, while the
	// transition map keeps its full object path.
	const FCase Cases[] = {
		{"both maps", TEXT("GameDefaultMap=/Game/Maps/Menu.Menu\nTransitionMap=/Game/Maps/Transit.Transit\n"), TEXT("/Game/Maps/Menu"), TEXT("/Game/Maps/Transit.Transit")},
		{"no transition map", TEXT("GameDefaultMap=/Game/Maps/Menu.Menu\n"), TEXT("/Game/Maps/Menu"), TEXT("")},
		{"nothing set", TEXT(""), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Drops what the row before had loaded. The second row has no TransitionMap line, and the
		// first row's value must not linger.
		StandIn::ResetWorld();
		WriteProjectFile(TEXT("Config/DefaultEngine.ini"), FString(TEXT("[/Script/EngineSettings.GameMapsSettings]\n")) + Case.Config);
		EXPECT_FSTREQ(UGameMapsSettings::GetGameDefaultMap(), Case.DefaultMap);
		EXPECT_FSTREQ(GetDefault<UGameMapsSettings>()->TransitionMap.ToString(), Case.TransitionMap);
	}
}

TEST_F(FProjectAndMapsSettingsTest, TheDisplayedTitleComesFromTheGameConfiguration)
{
	WriteProjectFile(TEXT("Config/DefaultGame.ini"),
		TEXT("[/Script/EngineSettings.GeneralProjectSettings]\n"
			 "ProjectName=TavroSettingsDemo\n"
			 "ProjectDisplayedTitle=NSLOCTEXT(\"[/Script/EngineSettings]\", \"Title\", \"Tavro Demo\")\n"));
	const UGeneralProjectSettings* Settings = GetDefault<UGeneralProjectSettings>();
	EXPECT_FSTREQ(Settings->ProjectName, TEXT("TavroSettingsDemo"));
	EXPECT_FSTREQ(Settings->ProjectDisplayedTitle.ToString(), TEXT("Tavro Demo"));
	// The file above doesn't set a version, so this is the class's own default.
	EXPECT_FSTREQ(Settings->ProjectVersion, TEXT("1.0.0.0"));
}
