// Mirrors the engine's Misc/Timespan.h: FTimespan.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

namespace ETimespan
{
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerSecond = 10000000;
	inline constexpr int64 TicksPerMinute = 600000000;
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	// A plain 365-day year; leap days are not counted.
	inline constexpr int64 TicksPerYear = 365 * TicksPerDay;
}

// A duration in 100-nanosecond ticks.
struct FTimespan
{
	constexpr FTimespan() = default;
	explicit constexpr FTimespan(int64 InTicks) : Ticks(InTicks) {}
	// The 64-bit tick constants widen each product, so large hour counts do not overflow 32 bits.
	// Parts need not be in clock range: (0, 90, 0) is one hour and thirty minutes.
	constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond)
	{
	}
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond)
	{
	}

	// The cast truncates toward zero, so half a tick is first added away from zero to round to
	// nearest: 1.6 ticks becomes 2.1 and gives 2, and -1.6 becomes -2.1 and gives -2. The other
	// From functions convert to seconds and share this rounding.
	static FTimespan FromSeconds(double Seconds) { return FTimespan(int64(Seconds * ETimespan::TicksPerSecond + (Seconds >= 0 ? 0.5 : -0.5))); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FromSeconds(Milliseconds / 1000.0); }
	static FTimespan FromMinutes(double Minutes) { return FromSeconds(Minutes * 60.0); }
	static FTimespan FromHours(double Hours) { return FromSeconds(Hours * 3600.0); }
	static FTimespan FromDays(double Days) { return FromSeconds(Days * 86400.0); }
	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MinValue() { return FTimespan(MIN_int64); }
	static constexpr FTimespan MaxValue() { return FTimespan(MAX_int64); }

	constexpr int64 GetTicks() const { return Ticks; }
	double GetTotalSeconds() const { return double(Ticks) / ETimespan::TicksPerSecond; }
	double GetTotalMilliseconds() const { return double(Ticks) / ETimespan::TicksPerMillisecond; }
	// Converting to double before dividing keeps the fraction: 90 seconds gives 1.5, where
	// GetMinutes gives 1.
	double GetTotalMinutes() const { return double(Ticks) / ETimespan::TicksPerMinute; }
	double GetTotalHours() const { return double(Ticks) / ETimespan::TicksPerHour; }
	double GetTotalDays() const { return double(Ticks) / ETimespan::TicksPerDay; }
	// Whole days, truncated toward zero: both 36 hours and -36 hours lose their half day, giving 1
	// and -1.
	int32 GetDays() const { return int32(Ticks / ETimespan::TicksPerDay); }
	// The hours left after whole days, not the total: 25 hours gives 1. Negative spans give
	// negative parts, so -90 minutes reads as -1 hour here and -30 from GetMinutes.
	int32 GetHours() const { return int32((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetMinutes() const { return int32((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSeconds() const { return int32((Ticks / ETimespan::TicksPerSecond) % 60); }
	// Drops whole seconds first, then anything below a millisecond: 1.2509 seconds gives 250.
	int32 GetFractionMilli() const { return int32((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
	bool IsZero() const { return Ticks == 0; }

	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan& operator+=(const FTimespan& Other) { Ticks += Other.Ticks; return *this; }
	FTimespan& operator-=(const FTimespan& Other) { Ticks -= Other.Ticks; return *this; }
	// Compares Ticks; defaulting this operator also supplies ==.
	constexpr auto operator<=>(const FTimespan& Other) const = default;

private:
	int64 Ticks = 0;
};
