using UnrealBuildTool;

// The portable core: the recipe and theme languages, the settings model, the state engine and the
// saved documents. It uses the standard library only and depends on no engine module.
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
	}
}
