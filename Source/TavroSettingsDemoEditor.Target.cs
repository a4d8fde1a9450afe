using UnrealBuildTool;

// The demo game in the editor.
public class TavroSettingsDemoEditorTarget : TargetRules
{
	public TavroSettingsDemoEditorTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Editor;
		DefaultBuildSettings = BuildSettingsVersion.Latest;
		IncludeOrderVersion = EngineIncludeOrderVersion.Latest;
		ExtraModuleNames.Add("TavroSettingsDemo");
	}
}
