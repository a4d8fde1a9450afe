// The plugin manager: plugins with their folders and descriptors, and the loading phases.

#include "EngineTestHarness.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "StandIn/PluginStandIn.h"

class FPluginManagerTest : public FEngineTest
{
};

TEST_F(FPluginManagerTest, TheFrameworksPluginIsKnownWithItsDescriptor)
{
	// The name is given in lower case on purpose: the lookup ignores case, while GetName returns
	// the plugin's own spelling.
	TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("tavrosettings"));
	ASSERT_TRUE(Plugin.IsValid());
	EXPECT_EQ(Plugin->GetName(), FString(TEXT("TavroSettings")));
	EXPECT_TRUE(Plugin->IsEnabled());
	// The folder comes without a trailing slash, so code that adds "/" and a file name gets no
	// double slash.
	EXPECT_FALSE(Plugin->GetBaseDir().EndsWith(TEXT("/")));
	EXPECT_TRUE(FPaths::FileExists(Plugin->GetBaseDir() / TEXT("TavroSettings.uplugin")));
	EXPECT_EQ(Plugin->GetDescriptorFileName(), Plugin->GetBaseDir() / TEXT("TavroSettings.uplugin"));
	EXPECT_EQ(Plugin->GetFriendlyName(), FString(TEXT("Tavro Settings")));
	EXPECT_FALSE(Plugin->GetDescriptor().VersionName.IsEmpty());
	EXPECT_TRUE(Plugin->GetDescriptor().bCanContainContent);
	// Fatal, because the first module is read next. More modules may follow, but TavroSettingsCore
	// has to stay first.
	ASSERT_GE(Plugin->GetDescriptor().Modules.Num(), 1);
	EXPECT_EQ(Plugin->GetDescriptor().Modules[0].Name, FName(TEXT("TavroSettingsCore")));
	EXPECT_EQ(Plugin->GetDescriptor().Modules[0].LoadingPhase, ELoadingPhase::PreDefault);
	EXPECT_EQ(Plugin->GetType(), EPluginType::Project);

	// Enhanced Input is an enabled engine plugin, as in a new project.
	TSharedPtr<IPlugin> EnhancedInput = IPluginManager::Get().FindEnabledPlugin(TEXT("EnhancedInput"));
	ASSERT_TRUE(EnhancedInput.IsValid());
	EXPECT_EQ(EnhancedInput->GetType(), EPluginType::Engine);
	EXPECT_EQ(EnhancedInput->GetLoadedFrom(), EPluginLoadedFrom::Engine);
	EXPECT_EQ(EnhancedInput->GetFriendlyName(), FString(TEXT("Enhanced Input")));
	ASSERT_EQ(EnhancedInput->GetDescriptor().Modules.Num(), 1);
	EXPECT_EQ(EnhancedInput->GetDescriptor().Modules[0].Name, FName(TEXT("EnhancedInput")));
	// The two are TavroSettings and EnhancedInput; another plugin enabled by default would change
	// this number.
	EXPECT_EQ(IPluginManager::Get().GetEnabledPlugins().Num(), 2);
}

TEST_F(FPluginManagerTest, PluginsCanBeAddedReplacedAndRemoved)
{
	const FString Folder = GetProjectDir() / TEXT("Plugins/Loader");
	// The descriptor must be on disk before AddPlugin is called with its folder. Its text also
	// tests the parser, with escaped quotes in the friendly name and a Plugins list after the
	// modules.
	WriteProjectFile(TEXT("Plugins/Loader/TavroLoadingScreen.uplugin"),
		TEXT("{\n\t\"FileVersion\": 3,\n\t\"Version\": 4,\n\t\"VersionName\": \"2.1\",\n\t\"FriendlyName\": \"Tavro \\\"Loading\\\" Screen\",\n"
			 "\t\"Modules\": [ { \"Name\": \"TavroLoadingScreen\", \"Type\": \"Runtime\", \"LoadingPhase\": \"PreLoadingScreen\" } ],\n"
			 "\t\"Plugins\": [ { \"Name\": \"Other\", \"Enabled\": true } ]\n}\n"));
	// The folder is passed with a trailing slash to show that GetBaseDir returns it without one.
	StandIn::AddPlugin(TEXT("TavroLoadingScreen"), Folder + TEXT("/"));
	TSharedPtr<IPlugin> Loader = IPluginManager::Get().FindPlugin(TEXT("TavroLoadingScreen"));
	ASSERT_TRUE(Loader.IsValid());
	EXPECT_EQ(Loader->GetBaseDir(), Folder);
	EXPECT_EQ(Loader->GetDescriptor().Version, 4);
	EXPECT_EQ(Loader->GetDescriptor().VersionName, FString(TEXT("2.1")));
	EXPECT_EQ(Loader->GetFriendlyName(), FString(TEXT("Tavro \"Loading\" Screen")));
	EXPECT_EQ(Loader->GetDescriptor().Modules[0].LoadingPhase, ELoadingPhase::PreLoadingScreen);

	// Adding a name that is already known replaces the entry. The extra arguments disable the
	// plugin and set its version name, so 3.0 is reported although the file still says 2.1.
	StandIn::AddPlugin(TEXT("TavroLoadingScreen"), Folder, false, TEXT("3.0"));
	EXPECT_EQ(IPluginManager::Get().FindPlugin(TEXT("TavroLoadingScreen"))->GetDescriptor().VersionName, FString(TEXT("3.0")));
	// A disabled plugin is still found by FindPlugin, as the line above relies on, but not by
	// FindEnabledPlugin.
	EXPECT_FALSE(IPluginManager::Get().FindEnabledPlugin(TEXT("TavroLoadingScreen")).IsValid());
	// TavroSettings, EnhancedInput and one TavroLoadingScreen make 3: disabled plugins count, and
	// a replacement adds no second entry.
	EXPECT_EQ(IPluginManager::Get().GetDiscoveredPlugins().Num(), 3);

	StandIn::RemovePlugin(TEXT("TavroSettings"));
	EXPECT_FALSE(IPluginManager::Get().FindPlugin(TEXT("TavroSettings")).IsValid());
	// The reset restores the starting set: the removed plugin is back and the added one is gone.
	StandIn::ResetWorld();
	EXPECT_TRUE(IPluginManager::Get().FindPlugin(TEXT("TavroSettings")).IsValid());
	EXPECT_FALSE(IPluginManager::Get().FindPlugin(TEXT("TavroLoadingScreen")).IsValid());
}

TEST_F(FPluginManagerTest, UnreadableDescriptorsAreReported)
{
	// The bare word three is not a JSON number, so parsing stops at the value of FileVersion.
	WriteProjectFile(TEXT("Plugins/Broken/Broken.uplugin"), TEXT("{ \"FileVersion\": three }"));
	StandIn::AddPlugin(TEXT("Broken"), GetProjectDir() / TEXT("Plugins/Broken"));
	// An unreadable descriptor does not keep the plugin from being added; the problem shows only
	// in the log, in exactly one line.
	EXPECT_TRUE(IPluginManager::Get().FindPlugin(TEXT("Broken")).IsValid());
	EXPECT_EQ(CountLogLinesContaining(TEXT("Cannot read the plugin descriptor: expected a number")), 1) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FPluginManagerTest, LoadingPhasesAreAnnouncedAsTheyComplete)
{
	IPluginManager& Manager = IPluginManager::Get();
	EXPECT_EQ(Manager.GetLastCompletedLoadingPhase(), ELoadingPhase::None);
	TArray<FString> Seen;
	// The lambda holds a reference to Seen, so the array has to outlive each broadcast that can
	// reach it.
	Manager.OnLoadingPhaseComplete().AddLambda([&Seen](ELoadingPhase::Type Phase, bool bSuccess) {
		Seen.Add(FString::Printf(TEXT("%s:%d"), ELoadingPhase::ToString(Phase), bSuccess ? 1 : 0));
	});
	StandIn::CompleteLoadingPhase(ELoadingPhase::PostConfigInit);
	// A failed phase is announced too, with false, and still becomes the last completed phase.
	StandIn::CompleteLoadingPhase(ELoadingPhase::PostSplashScreen, false);
	EXPECT_EQ(Seen, TArray<FString>({TEXT("PostConfigInit:1"), TEXT("PostSplashScreen:0")}));
	EXPECT_EQ(Manager.GetLastCompletedLoadingPhase(), ELoadingPhase::PostSplashScreen);
	// Fixes the number behind the name, so a phase inserted earlier in the enum fails here.
	EXPECT_EQ(static_cast<int32>(ELoadingPhase::PostSplashScreen), 2);
	// A reset forgets the listeners and the phases.
	StandIn::ResetWorld();
	// The phase is recorded again after the reset, but Seen keeps its two entries because the
	// listener is gone.
	StandIn::CompleteLoadingPhase(ELoadingPhase::Default);
	EXPECT_EQ(Seen.Num(), 2);
	EXPECT_EQ(Manager.GetLastCompletedLoadingPhase(), ELoadingPhase::Default);
}
