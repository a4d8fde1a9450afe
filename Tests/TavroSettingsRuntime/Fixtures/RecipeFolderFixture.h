// A runtime test over temporary recipe folders: the plugin manager's TavroSettings plugin lives in
// a temporary folder, the project's recipe folder and a host folder beside it.
#pragma once

#include "RuntimeTestFixtures.h"

class UTavroSettingsProjectSettings;

class FTavroRecipeFolderTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Absolute paths of the temporary folders, each ending in "/".
	FString PluginDir() const;
	FString ResourcesDir() const { return PluginDir() + TEXT("Resources/TavroSettings/"); }
	FString ProjectRecipeDir() const;
	FString HostDir() const;

	// Writes the bytes (UTF-8 text) to the absolute path, making folders as needed.
	static void WriteFile(const FString& Path, const std::string& Bytes);
	// The path with the world's root folder cut off, for readable expectations.
	FString Relative(const FString& Path) const;
	// A game runtime over the folders; the host folder only when asked for.
	TSharedRef<FZQRuntime> MakeFolderRuntime(bool bWithHostFolder = false, bool bIgnoreProject = false) const;

	static UTavroSettingsProjectSettings& ProjectSettings();
};
