// The display changes of the shared values that await the player's answer: the settings, the
// value each had in force before its first unconfirmed change, and the keep-display countdown.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "ZQValue.h"

#include <map>
#include <string>
#include <vector>

class FZQDisplayConfirmation
{
public:
	FZQDisplayConfirmation() = default;
	~FZQDisplayConfirmation();
	FZQDisplayConfirmation(const FZQDisplayConfirmation&) = delete;
	FZQDisplayConfirmation& operator=(const FZQDisplayConfirmation&) = delete;

	bool IsWaiting() const { return SettingIds.Num() > 0; }
	bool Contains(const std::string& SettingId) const { return SettingIds.Contains(SettingId); }
	// In the order they joined.
	const TArray<std::string>& GetSettingIds() const { return SettingIds; }

	// The value in force before the setting's first unconfirmed change; none when not remembered.
	zq::Value FindPreviousValue(const std::string& SettingId) const;
	bool HasPreviousValue(const std::string& SettingId) const { return PreviousValues.count(SettingId) > 0; }
	const std::map<std::string, zq::Value>& GetPreviousValues() const { return PreviousValues; }
	// Keeps the value unless one is remembered already; true when it was newly remembered.
	bool RememberPreviousValue(const std::string& SettingId, const zq::Value& Value);
	void ForgetPreviousValue(const std::string& SettingId) { PreviousValues.erase(SettingId); }

	// The settings join the list, each once, and the countdown starts anew with that length.
	void Join(const std::vector<std::string>& Ids, double CountdownSeconds);
	// The setting leaves the list with its previous value; true when nothing awaits an answer then.
	bool Remove(const std::string& SettingId);
	// Stops the countdown and forgets the list and the previous values.
	void Clear();

	// The countdown's length and end, in seconds of the high-resolution clock.
	double GetCountdownSeconds() const { return CountdownSeconds; }
	double GetDeadline() const { return Deadline; }
	// The countdown's core ticker: armed once while changes await an answer, with the runtime's tick.
	bool IsTickerArmed() const { return Ticker.IsValid(); }
	void ArmTicker(TFunction<bool(float)> Tick);
	// Forgets the handle of a ticker that unregisters itself.
	void ForgetTicker() { Ticker.Reset(); }

private:
	TArray<std::string> SettingIds;
	std::map<std::string, zq::Value> PreviousValues;
	FTSTicker::FDelegateHandle Ticker;
	double CountdownSeconds = 0.0;
	double Deadline = 0.0;
};
