// What the runtime's tests share.
#include "RuntimeTestFixtures.h"

#include "Drivers/ZQDriverAdapter.h"
#include "InputAction.h"
#include "ITavroSettingsDriver.h"
#include "TavroSettingsSubsystem.h"
#include "ZQCompile.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cstdlib>

// Turns broadcasts into text lines that tests can compare, and gives tests a configured runtime, a
// compiled recipe and direct access to a setting's driver. Recipe text goes through UseRecipe into
// a runtime; ApplySetting and ReadSetting then look the setting up in that runtime's model, so a
// recipe has to be in place first. Helpers that return a reference abort when they have nothing to
// refer to.
void URuntimeTestSettingRecorder::Record(FString SettingId, const FTavroSettingsValue& Value, int32 LocalPlayerIndex)
{
	// Indexed by the numeric value of Type, so the names must keep the enum's order and cover each
	// of its values.
	static const TCHAR* const TypeNames[] = {TEXT("none"), TEXT("bool"), TEXT("number"), TEXT("string")};
	Lines.Add(FString::Printf(TEXT("%s %s %s player=%d"), *SettingId, TypeNames[uint8(Value.Type)], *Value.String, LocalPlayerIndex));
}

void URuntimeTestSettingRecorder::RecordRow(FString SettingId, const FTavroSettingsValue& Value)
{
	// Record ends the line with " player=-1", which is then cut: "a.b bool true player=-1" becomes
	// "a.b bool true".
	Record(SettingId, Value, -1);
	Lines.Last().RemoveFromEnd(TEXT(" player=-1"));
}

void URuntimeTestSettingRecorder::RecordEvent(FString EventName, FString SettingId)
{
	Lines.Add(EventName + TEXT(" ") + SettingId);
}

void FTavroRuntimeTest::TearDown()
{
	// The process-wide drivers outlive every runtime; each test starts without any.
	ZQProcessWideDrivers::Get().Empty();
	FEngineGameTest::TearDown();
}

TSharedRef<FZQRuntime> FTavroRuntimeTest::MakeRuntime(const FZQRuntimeOptions& Options)
{
	TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
	Runtime->Configure(Options);
	return Runtime;
}

bool FTavroRuntimeTest::UseRecipe(FZQRuntime& Runtime, const std::string& Text, bool bKeepPlayerValues)
{
	zq::SourceSet Sources;
	Sources.sources.push_back({"test.zqset", Text});
	zq::Compilation Compilation;
	const bool bCompiled = Sources.Compile(Compilation, zq::CompileOptions());
	for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
	{
		// Only errors fail the test; milder diagnostics pass silently. The loop has to run before
		// the compilation is moved into the runtime.
		if (Diagnostic.severity == zq::Severity::Error)
		{
			ADD_FAILURE() << Diagnostic.ToText();
		}
	}
	// Player stores sit on the shared store: they are rebuilt over the new one, as a compile does.
	Runtime.UseCompilation(MoveTemp(Compilation), bKeepPlayerValues);
	return bCompiled;
}

FZQRuntime& FTavroRuntimeTest::StartGameWithRecipe(int32 NumPlayers, const std::string& Text)
{
	StartGame(NumPlayers);
	FZQRuntime& Runtime = RequireEngineRuntime();
	// A recipe that does not compile marks the test failed, but the runtime is still returned.
	EXPECT_TRUE(UseRecipe(Runtime, Text));
	return Runtime;
}

FZQDriverContext FTavroRuntimeTest::SettingContext(FZQRuntime& Runtime, const char* SettingId)
{
	const zq::Setting* Setting = Runtime.GetModel().FindSetting(SettingId);
	EXPECT_NE(Setting, nullptr) << SettingId;
	return FZQDriverContext{&Runtime, Setting, nullptr};
}

FZQSettingDriver& FTavroRuntimeTest::SettingDriver(FZQRuntime& Runtime, const char* SettingId)
{
	const zq::Setting* Setting = Runtime.GetModel().FindSetting(SettingId);
	FZQSettingDriver* Driver = Setting ? Runtime.FindDriver(*Setting) : nullptr;
	// A test without its driver cannot go on.
	if (!Driver)
	{
		ADD_FAILURE() << "no driver for " << SettingId;
		// The return type is a reference, so there is no null to hand back. Aborting ends the
		// whole test process, not just this test.
		std::abort();
	}
	return *Driver;
}

bool FTavroRuntimeTest::ApplySetting(FZQRuntime& Runtime, const char* SettingId, const zq::Value& Value)
{
	// The driver is looked up before the context is built, so an unknown id aborts there.
	return SettingDriver(Runtime, SettingId).Apply(SettingContext(Runtime, SettingId), Value);
}

zq::Value FTavroRuntimeTest::ReadSetting(FZQRuntime& Runtime, const char* SettingId)
{
	return SettingDriver(Runtime, SettingId).Read(SettingContext(Runtime, SettingId));
}

UTavroSettingsSubsystem* FTavroRuntimeTest::GetSubsystem()
{
	return UTavroSettingsSubsystem::Get();
}

FZQRuntime* FTavroRuntimeTest::GetEngineRuntime()
{
	UTavroSettingsSubsystem* Subsystem = GetSubsystem();
	// The raw pointer does not keep the runtime alive.
	return Subsystem ? Subsystem->GetRuntime().Get() : nullptr;
}

FZQRuntime& FTavroRuntimeTest::RequireEngineRuntime()
{
	FZQRuntime* Runtime = GetEngineRuntime();
	if (!Runtime)
	{
		ADD_FAILURE() << "the engine has no settings runtime";
		std::abort();
	}
	return *Runtime;
}

void URuntimeTestCaptureRecorder::Record(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot, bool bBound, FKey NewKey)
{
	// A line reads like "IA_Jump 1 0 bound SpaceBar"; a null action is written as "none" and an
	// invalid key as "-".
	Lines.Add(FString::Printf(TEXT("%s %d %d %s %s"), Action ? *Action->GetName() : TEXT("none"), int32(Device), KeySlot, bBound ? TEXT("bound") : TEXT("not bound"),
		NewKey.IsValid() ? *NewKey.GetFName().ToString() : TEXT("-")));
}

void URuntimeTestCaptureRecorder::RecordRebound(FKey NewKey)
{
	// Validity is not checked here, so an empty key is written by its name, as "rebound None".
	Lines.Add(TEXT("rebound ") + NewKey.GetFName().ToString());
}
