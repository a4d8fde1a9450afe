// A runtime test over temporary recipe folders.
#include "RecipeFolderFixture.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandIn/PluginStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/SoftObjectPtr.h"
#include "ZQText.h"

void FTavroRecipeFolderTest::SetUp()
{
	FTavroRuntimeTest::SetUp();
	IFileManager::Get().MakeDirectory(*PluginDir(), true);
	StandIn::AddPlugin(TEXT("TavroSettings"), PluginDir().LeftChop(1));
}

void FTavroRecipeFolderTest::TearDown()
{
	// The project settings object outlives the test's world.
	UTavroSettingsProjectSettings& Settings = ProjectSettings();
	// Only these four fields are reset here, so a test that edits another one has to restore it
	// itself.
	Settings.Recipes.Empty();
	Settings.Theme = TEXT("noir");
	Settings.StyleEdits = FTavroStyleEdits();
	Settings.PaletteOverrides.Empty();
	FTavroRuntimeTest::TearDown();
}

FString FTavroRecipeFolderTest::PluginDir() const
{
	return GetRootDir() + TEXT("Plugin/TavroSettings/");
}

FString FTavroRecipeFolderTest::ProjectRecipeDir() const
{
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectConfigDir()) + TEXT("TavroSettings/");
}

FString FTavroRecipeFolderTest::HostDir() const
{
	return GetRootDir() + TEXT("Host/");
}

void FTavroRecipeFolderTest::WriteFile(const FString& Path, const std::string& Bytes)
{
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
	TArray<uint8> Data;
	Data.Append(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
	// A failed assertion returns from this helper only; the calling test goes on.
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Data, *Path)) << Bytes;
}

FString FTavroRecipeFolderTest::Relative(const FString& Path) const
{
	// With root "/T/", "/T/Host/a.zqset" becomes "Host/a.zqset"; a path outside the root comes
	// back unchanged.
	return Path.StartsWith(GetRootDir()) ? Path.RightChop(GetRootDir().Len()) : Path;
}

TSharedRef<FZQRuntime> FTavroRecipeFolderTest::MakeFolderRuntime(bool bWithHostFolder, bool bIgnoreProject) const
{
	FZQRuntimeOptions Options;
	Options.RecipeFolder = bWithHostFolder ? HostDir() : FString();
	Options.bIgnoreProject = bIgnoreProject;
	return MakeRuntime(Options);
}

UTavroSettingsProjectSettings& FTavroRecipeFolderTest::ProjectSettings()
{
	return *GetMutableDefault<UTavroSettingsProjectSettings>();
}
