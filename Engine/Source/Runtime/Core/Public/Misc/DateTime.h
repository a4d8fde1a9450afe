// Mirrors the engine's Misc/DateTime.h: FDateTime.
#pragma once

#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"
#include "Templates/TypeHash.h"

// A point in time in 100-nanosecond ticks since 0001-01-01T00:00:00.
struct FDateTime
{
	constexpr FDateTime() = default;
	explicit constexpr FDateTime(int64 InTicks) : Ticks(InTicks) {}
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	// The virtual clock's time (the stand-in has no time zone: local time is UTC).
	static FDateTime UtcNow();
	static FDateTime Now();
	static FDateTime Today();
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }
	static FDateTime FromUnixTimestamp(int64 UnixTime);
	static bool IsLeapYear(int32 Year);
	static int32 DaysInMonth(int32 Year, int32 Month);
	static int32 DaysInYear(int32 Year);
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
	// "yyyy-mm-ddThh:mm:ss[.mmm][Z]".
	static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);

	constexpr int64 GetTicks() const { return Ticks; }
	int64 ToUnixTimestamp() const;
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	int32 GetDay() const;
	int32 GetDayOfYear() const;
	int32 GetHour() const { return int32((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetHour12() const;
	int32 GetMinute() const { return int32((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSecond() const { return int32((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return int32((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	FDateTime GetDate() const { return FDateTime(Ticks - (Ticks % ETimespan::TicksPerDay)); }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }

	// "%Y-%m-%dT%H:%M:%S.%sZ".
	FString ToIso8601() const;
	// "%Y.%m.%d-%H.%M.%S".
	FString ToString() const;
	// %a %A %w %y %Y %b %B %m %d %e %j %l %I %H %h %M %S %s %p %%; anything else stays as written.
	FString ToString(const TCHAR* Format) const;

	constexpr FDateTime operator+(const FTimespan& Other) const { return FDateTime(Ticks + Other.GetTicks()); }
	constexpr FDateTime operator-(const FTimespan& Other) const { return FDateTime(Ticks - Other.GetTicks()); }
	constexpr FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Other) { Ticks += Other.GetTicks(); return *this; }
	FDateTime& operator-=(const FTimespan& Other) { Ticks -= Other.GetTicks(); return *this; }
	constexpr auto operator<=>(const FDateTime& Other) const = default;

	friend uint32 GetTypeHash(const FDateTime& DateTime) { return GetTypeHash(DateTime.Ticks); }

private:
	int64 Ticks = 0;
};
