using UnrealBuildTool;

// The demo game's module: the demo subsystem with its style overlay and input pre-processor.
public class TavroSettingsDemo : ModuleRules
{
	public TavroSettingsDemo(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp20;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
			"InputCore",
			"SlateCore",
			"Slate",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"TavroSettings",
			"Projects",
		});
	}
}
