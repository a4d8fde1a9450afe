using UnrealBuildTool;

// The portable core: the recipe and theme languages, the settings model, the state engine and the
// saved documents. Its sources use the standard library only; the module's registration
// (Module/) is its one file that needs the engine, through Core.
public class TavroSettingsCore : ModuleRules
{
	public TavroSettingsCore(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.NoPCHs;
		bUseRTTI = false;
		bEnableExceptions = false;
		CppStandard = CppStandardVersion.Cpp20;
		PublicIncludePaths.Add(System.IO.Path.Combine(ModuleDirectory, "Public"));
		PrivateIncludePaths.Add(System.IO.Path.Combine(ModuleDirectory, "Private"));
		PrivateDependencyModuleNames.Add("Core");
	}
}
