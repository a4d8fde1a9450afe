// What the runtime's tests share.
#include "RuntimeTestFixtures.h"

#include "Drivers/ZQDriverAdapter.h"
#include "ITavroSettingsDriver.h"
#include "TavroSettingsSubsystem.h"
#include "ZQCompile.h"
#include "ZQText.h"

void URuntimeTestSettingRecorder::Record(FString SettingId, const FTavroSettingsValue& Value, int32 LocalPlayerIndex)
{
	static const TCHAR* const TypeNames[] = {TEXT("none"), TEXT("bool"), TEXT("number"), TEXT("string")};
	Lines.Add(FString::Printf(TEXT("%s %s %s player=%d"), *SettingId, TypeNames[uint8(Value.Type)], *Value.String, LocalPlayerIndex));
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

bool FTavroRuntimeTest::UseRecipe(FZQRuntime& Runtime, const std::string& Text)
{
	zq::SourceSet Sources;
	Sources.sources.push_back({"test.zqset", Text});
	Runtime.SharedStore.Reset();
	Runtime.Compilation = zq::Compilation();
	const bool bCompiled = Sources.Compile(Runtime.Compilation, zq::CompileOptions());
	for (const zq::Diagnostic& Diagnostic : Runtime.Compilation.diagnostics)
	{
		if (Diagnostic.severity == zq::Severity::Error)
		{
			ADD_FAILURE() << Diagnostic.ToText();
		}
	}
	Runtime.SharedStore = MakeUnique<zq::Store>(Runtime.Compilation.model);
	Runtime.SharedStore->Host = &Runtime;
	return bCompiled;
}

UTavroSettingsSubsystem* FTavroRuntimeTest::GetSubsystem()
{
	return UTavroSettingsSubsystem::Get();
}

FZQRuntime* FTavroRuntimeTest::GetEngineRuntime()
{
	UTavroSettingsSubsystem* Subsystem = GetSubsystem();
	return Subsystem ? Subsystem->GetRuntime().Get() : nullptr;
}
