// The display and graphics drivers' fixture: a running game with a configured runtime, its
// drivers reached through the driver interface, and settings bound to them.
#pragma once

#include "Drivers/ZQDisplayDrivers.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "Runtime/ZQRuntime.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/GameUserSettingsStandIn.h"
#include "ZQModel.h"

namespace ZQDisplayTest
{
	inline zq::Setting SettingBoundTo(const char* Key, zq::SettingKind Kind = zq::SettingKind::Choice)
	{
		zq::Setting Setting;
		Setting.id = "test.setting";
		Setting.kind = Kind;
		Setting.bind.kind = 1;
		Setting.bind.name = Key;
		return Setting;
	}

	inline zq::Value Text(const char* Value)
	{
		return zq::Value::FromString(Value);
	}

	inline FString TextOf(const zq::Value& Value)
	{
		return Value.kind == zq::ValueKind::None ? FString(TEXT("<none>")) : FString(UTF8_TO_TCHAR(Value.ToText().c_str()));
	}

	inline IConsoleVariable* Variable(const TCHAR* Name)
	{
		IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(Name);
		check(Found);
		return Found;
	}

	inline uint32 PriorityOf(const TCHAR* Name)
	{
		return uint32(Variable(Name)->GetFlags()) & ECVF_SetByMask;
	}
}

class FZQDisplayDriverTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		// Each test is a fresh process as far as the frame-time budget is concerned.
		ZQDrivers::ResetFrameTimeBudgetState();
		StartGame(1);
		Runtime = MakeRuntime();
		StandIn::ClearGameUserSettingsCalls(Settings());
	}

	void TearDown() override
	{
		Runtime.Reset();
		FTavroRuntimeTest::TearDown();
	}

	static UGameUserSettings* Settings() { return GEngine->GetGameUserSettings(); }
	static StandIn::FGameUserSettingsCalls Calls() { return StandIn::GetGameUserSettingsCalls(Settings()); }

	FZQSettingDriver& Driver(const zq::Setting& Setting) const
	{
		FZQSettingDriver* Found = Runtime->FindDriverByName(FName(Setting.bind.name.c_str()));
		check(Found);
		return *Found;
	}

	FZQDriverContext Context(const zq::Setting& Setting) const { return FZQDriverContext{Runtime.Get(), &Setting, nullptr}; }

	bool Apply(const zq::Setting& Setting, const zq::Value& Value) const { return Driver(Setting).Apply(Context(Setting), Value); }
	zq::Value Read(const zq::Setting& Setting) const { return Driver(Setting).Read(Context(Setting)); }
	// The end of the batch, as the runtime calls it for a touched driver.
	void Finish(const zq::Setting& Setting) const { Driver(Setting).FinishApply(*Runtime); }

	TArray<FZQDriverOption> Options(const zq::Setting& Setting) const
	{
		TArray<FZQDriverOption> Rows;
		Driver(Setting).GetOptions(Context(Setting), Rows);
		return Rows;
	}

	static FString Ids(const TArray<FZQDriverOption>& Rows)
	{
		TArray<FString> Parts;
		for (const FZQDriverOption& Row : Rows)
		{
			Parts.Add(Row.Id);
		}
		return FString::Join(Parts, TEXT(","));
	}

	static FString Labels(const TArray<FZQDriverOption>& Rows)
	{
		TArray<FString> Parts;
		for (const FZQDriverOption& Row : Rows)
		{
			Parts.Add(Row.Label.ToString());
		}
		return FString::Join(Parts, TEXT("|"));
	}

	// Three monitors: two share a friendly name, one has no id, one has no friendly name.
	static void UseThreeMonitors()
	{
		StandIn::SetMonitors({StandIn::MakeMonitorInfo(TEXT("MON-A"), TEXT("Dell"), FPlatformRect(0, 0, 1920, 1080), true, 1),
			StandIn::MakeMonitorInfo(TEXT(""), TEXT("Dell"), FPlatformRect(1920, 0, 4480, 1440), false, 2),
			StandIn::MakeMonitorInfo(TEXT("MON-C"), TEXT(""), FPlatformRect(-1280, 0, 0, 1024), false, 3)});
	}

	TSharedPtr<FZQRuntime> Runtime;
};
