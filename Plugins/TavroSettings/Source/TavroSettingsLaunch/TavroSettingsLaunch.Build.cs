using UnrealBuildTool;

// The early-loading module that applies the launch plan before the renderer starts: console
// variables read at renderer start-up and the swap-chain providers the plan rules out.
public class TavroSettingsLaunch : ModuleRules
{
	public TavroSettingsLaunch(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp20;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"Projects",
			"RHI",
		});
	}
}
