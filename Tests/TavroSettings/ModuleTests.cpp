// The module registers itself under its name and loads once.
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

TEST(TavroSettingsModule, LoadsByName)
{
	FModuleManager& Manager = FModuleManager::Get();
	ASSERT_TRUE(Manager.ModuleExists(TEXT("TavroSettings")));
	IModuleInterface* Module = Manager.LoadModule(FName(TEXT("TavroSettings")));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Manager.IsModuleLoaded(FName(TEXT("TavroSettings"))));
	EXPECT_EQ(Manager.LoadModule(FName(TEXT("TavroSettings"))), Module);
}
