// The display changes that await the player's answer, and the countdown's state.
#include "Runtime/ZQDisplayConfirmation.h"

#include "HAL/PlatformTime.h"

FZQDisplayConfirmation::~FZQDisplayConfirmation()
{
	// The core ticker outlives this object, so the tick must be removed or it would go on being
	// called.
	FTSTicker::RemoveTicker(Ticker);
}

zq::Value FZQDisplayConfirmation::FindPreviousValue(const std::string& SettingId) const
{
	const auto Found = PreviousValues.find(SettingId);
	return Found != PreviousValues.end() ? Found->second : zq::Value();
}

bool FZQDisplayConfirmation::RememberPreviousValue(const std::string& SettingId, const zq::Value& Value)
{
	// emplace leaves an existing entry alone: with 1 remembered, a later call with 2 returns false
	// and 1 stays the value to go back to.
	return PreviousValues.emplace(SettingId, Value).second;
}

void FZQDisplayConfirmation::Join(const std::vector<std::string>& Ids, double InCountdownSeconds)
{
	for (const std::string& Id : Ids)
	{
		SettingIds.AddUnique(Id);
	}
	// Every display change gives the player the whole countdown again.
	CountdownSeconds = InCountdownSeconds;
	// One deadline serves the whole list: joining at second 100 with 15 gives 115, and another
	// join at 110 moves it to 125 for all.
	Deadline = FPlatformTime::Seconds() + CountdownSeconds;
}

bool FZQDisplayConfirmation::Remove(const std::string& SettingId)
{
	SettingIds.Remove(SettingId);
	PreviousValues.erase(SettingId);
	return SettingIds.Num() == 0;
}

void FZQDisplayConfirmation::Clear()
{
	FTSTicker::RemoveTicker(Ticker);
	Ticker.Reset();
	SettingIds.Reset();
	PreviousValues.clear();
}

void FZQDisplayConfirmation::ArmTicker(TFunction<bool(float)> Tick)
{
	// While a ticker is armed, a newly passed function is dropped. The zero delay runs the tick
	// every frame.
	if (!Ticker.IsValid())
	{
		Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.DisplayConfirmation"), 0.0f, MoveTemp(Tick));
	}
}
