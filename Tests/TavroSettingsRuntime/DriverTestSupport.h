// What the driver tests share: engine strings as UTF-8 for exact comparisons (FString's own
// comparison ignores case), and a driver that counts the runtime's calls.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/LocalPlayer.h"
#include "Runtime/ZQRuntime.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <gtest/gtest.h>

#include <string>

inline std::string U8(const FString& Text)
{
	return ZQText::ToStdString(Text);
}

// A driver that counts what the runtime asks of it: every Apply as "<player> <value>" ("-" for the
// shared call, "p<local player index>" for a player), every FinishApply, and what it answers to
// Read. Refuse makes Apply answer false and keep its engine value.
class FCountingDriver final : public FZQSettingDriver
{
public:
	FCountingDriver(const TCHAR* InKey, bool bInPerPlayer) : Key(InKey), bPerPlayer(bInPerPlayer) {}

	FName GetKey() const override { return Key; }
	bool IsPerPlayer() const override { return bPerPlayer; }
	bool IsAvailable(const FZQDriverContext&) const override { return bAvailable; }
	zq::Value Read(const FZQDriverContext&) const override { return EngineValue; }
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		Applies.Add(PlayerName(Context.Player) + TEXT(" ") + ZQText::ToFString(Value.ToText()));
		if (bRefuse)
		{
			return false;
		}
		EngineValue = Value;
		return true;
	}
	void GetOptions(const FZQDriverContext&, TArray<FZQDriverOption>& OutOptions) const override { OutOptions.Append(Options); }
	void FinishApply(IZQRuntimeServices&) override { ++Finishes; }

	static FString PlayerName(const ULocalPlayer* Player);

	FName Key;
	bool bPerPlayer = false;
	bool bAvailable = true;
	bool bRefuse = false;
	zq::Value EngineValue;
	TArray<FZQDriverOption> Options;
	TArray<FString> Applies;
	int32 Finishes = 0;
};

inline FString FCountingDriver::PlayerName(const ULocalPlayer* Player)
{
	return Player ? FString::Printf(TEXT("p%d"), Player->GetLocalPlayerIndex()) : FString(TEXT("-"));
}

// The runtime's value events while it lives: each OnSettingChanged as "<id> <player>" (see
// FCountingDriver::PlayerName), and counts of OnValuesChanged and OnDisplayConfirmationChanged.
class FValueEventLog
{
public:
	explicit FValueEventLog(FZQRuntime& InRuntime) : Runtime(InRuntime.AsWeak())
	{
		SettingHandle = InRuntime.OnSettingChanged().AddLambda([this](const FString& Id, ULocalPlayer* Player) { Settings.Add(Id + TEXT(" ") + FCountingDriver::PlayerName(Player)); });
		ValuesHandle = InRuntime.OnValuesChanged().AddLambda([this] { ++ValuesChanged; });
		ConfirmationHandle = InRuntime.OnDisplayConfirmationChanged().AddLambda([this] { ++ConfirmationChanged; });
	}
	// The runtime may have gone first, with the game that held it.
	~FValueEventLog()
	{
		if (const TSharedPtr<FZQRuntime> Live = Runtime.Pin())
		{
			Live->OnSettingChanged().Remove(SettingHandle);
			Live->OnValuesChanged().Remove(ValuesHandle);
			Live->OnDisplayConfirmationChanged().Remove(ConfirmationHandle);
		}
	}
	FValueEventLog(const FValueEventLog&) = delete;
	FValueEventLog& operator=(const FValueEventLog&) = delete;

	FString Joined() const { return FString::Join(Settings, TEXT(", ")); }

	TArray<FString> Settings;
	int32 ValuesChanged = 0;
	int32 ConfirmationChanged = 0;

private:
	TWeakPtr<FZQRuntime> Runtime;
	FDelegateHandle SettingHandle;
	FDelegateHandle ValuesHandle;
	FDelegateHandle ConfirmationHandle;
};

// "none" for a value of kind none, else its text.
inline std::string ShownValue(const zq::Value& Value)
{
	return Value.kind == zq::ValueKind::None ? "none" : Value.ToText();
}

// "saved <v>, current <v>, pending <v>" of the entry that serves the id in that store.
inline std::string StoreEntryText(const zq::Store& Store, const std::string& Id)
{
	const zq::StoreEntry* Entry = Store.FindEntry(Id);
	if (!Entry)
	{
		return "no entry";
	}
	return "saved " + ShownValue(Entry->Saved) + ", current " + ShownValue(Entry->Current) + ", pending " + ShownValue(Entry->Pending);
}
