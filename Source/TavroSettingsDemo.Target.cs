using UnrealBuildTool;

// The demo game.
public class TavroSettingsDemoTarget : TargetRules
{
	public TavroSettingsDemoTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Game;
		DefaultBuildSettings = BuildSettingsVersion.Latest;
		IncludeOrderVersion = EngineIncludeOrderVersion.Latest;
		ExtraModuleNames.Add("TavroSettingsDemo");
	}
}
