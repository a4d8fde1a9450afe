using UnrealBuildTool;

// The plugin's engine module: the reflected types, the project settings, the runtime object with its
// engine subsystem, and the drivers that carry setting values into the engine.
public class TavroSettings : ModuleRules
{
	public TavroSettings(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp20;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
			"DeveloperSettings",
			"InputCore",
			"SlateCore",
			"Slate",
			"UMG",
			"EnhancedInput",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"TavroSettingsCore",
			"ApplicationCore",
			"EngineSettings",
			"Projects",
			"RenderCore",
			"RHI",
			"TavroSettingsLaunch",
			"AudioMixer",
			"AudioMixerCore",
		});
	}
}
