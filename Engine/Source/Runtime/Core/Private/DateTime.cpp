/*
 * Converts between calendar dates, Unix time, text and a tick count that starts at 0001-01-01, and
 * derives the current time from the virtual clock. The constructor turns a date into ticks and
 * GetDate reverses it; the getters, formatting and FPlatformTime functions build on that pair. The
 * constructor does not check its input, so ParseIso8601 calls Validate first, and other callers
 * with untested values should do the same.
 */
#include "Misc/DateTime.h"

#include "HAL/PlatformTime.h"

namespace
{
	// 2024-01-01T00:00:00Z, the moment the virtual clock's zero stands for.
	FDateTime ClockEpoch()
	{
		return FDateTime(2024, 1, 1);
	}

	int64 UnixEpochTicks()
	{
		return FDateTime(1970, 1, 1).GetTicks();
	}

	// Monday comes first because day 0 of the tick count, 0001-01-01, is a Monday, so days modulo
	// 7 index this table directly.
	const TCHAR* const DayNames[] = {TEXT("Monday"), TEXT("Tuesday"), TEXT("Wednesday"), TEXT("Thursday"), TEXT("Friday"), TEXT("Saturday"), TEXT("Sunday")};
	const TCHAR* const MonthNames[] = {TEXT("January"), TEXT("February"), TEXT("March"), TEXT("April"), TEXT("May"), TEXT("June"), TEXT("July"),
		TEXT("August"), TEXT("September"), TEXT("October"), TEXT("November"), TEXT("December")};
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	int32 TotalDays = 0;
	// Tested before Year and Month are lowered, because it needs the calendar values. The table
	// below holds common-year offsets, so dates from March on in a leap year need one more day.
	if (Month > 2 && IsLeapYear(Year))
	{
		++TotalDays;
	}
	--Year;
	--Month;
	// Counts the days in the full years before this one. For 2024-03-01 that is 738395 + 505 - 20
	// + 5 = 738885; the table adds 59 and the leap day 1, giving day 738945.
	TotalDays += Year * 365 + Year / 4 - Year / 100 + Year / 400;
	static const int32 DaysToMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
	TotalDays += DaysToMonth[Month] + Day - 1;
	Ticks = TotalDays * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute + Second * ETimespan::TicksPerSecond +
		Millisecond * ETimespan::TicksPerMillisecond;
}

FDateTime FDateTime::UtcNow()
{
	return ClockEpoch() + FTimespan::FromSeconds(FPlatformTime::Seconds());
}

FDateTime FDateTime::Now()
{
	// Local time equals UTC here, with no time zone offset.
	return UtcNow();
}

FDateTime FDateTime::Today()
{
	return Now().GetDate();
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	return FDateTime(UnixEpochTicks() + UnixTime * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
	// Integer division drops the fraction towards zero, so half a second before 1970 gives 0, not
	// -1.
	return (Ticks - UnixEpochTicks()) / ETimespan::TicksPerSecond;
}

bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4 == 0) && ((Year % 100 != 0) || (Year % 400 == 0));
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	return (Month == 2 && IsLeapYear(Year)) ? 29 : Days[(Month - 1) % 12];
}

int32 FDateTime::DaysInYear(int32 Year)
{
	return IsLeapYear(Year) ? 366 : 365;
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// The month range is tested before DaysInMonth is called, and short-circuiting keeps a month
	// such as 0 from indexing outside its table.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0 && Hour <= 23 &&
		Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	// Julian day number conversion of the proleptic Gregorian date.
	int32 I, J, K, L, N;
	// 1721426 is the Julian day number of 0001-01-01. For 2024-01-01, day 738885, L becomes
	// 2528880 and N, the count of 400-year cycles, becomes 69. The integer divisions rely on
	// truncation, so the steps must not be merged or reordered.
	L = int32(Ticks / ETimespan::TicksPerDay) + 1721426 + 68569;
	N = 4 * L / 146097;
	L = L - (146097 * N + 3) / 4;
	I = 4000 * (L + 1) / 1461001;
	L = L - 1461 * I / 4 + 31;
	J = 80 * L / 2447;
	K = L - 2447 * J / 80;
	// Months are counted from March up to here, and L is 1 for January and February, which belong
	// to the next calendar year. In the example J is 11, so L is 1, the month is 11 + 2 - 12 = 1
	// and the year is 2000 + 23 + 1 = 2024.
	L = J / 11;
	J = J + 2 - 12 * L;
	I = 100 * (N - 49) + I + L;
	OutYear = I;
	OutMonth = J;
	OutDay = K;
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	for (int32 Index = 1; Index < Month; ++Index)
	{
		// Day starts as the day of the month and gains each earlier month: 2024-03-01 gives 1 + 31
		// + 29 = 61.
		Day += DaysInMonth(Year, Index);
	}
	return Day;
}

int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour();
	// Midnight, hour 0, is shown as 12, noon stays 12 and 13 becomes 1.
	return Hour < 1 ? 12 : (Hour > 12 ? Hour - 12 : Hour);
}

FString FDateTime::ToIso8601() const
{
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (!Format)
	{
		return Result;
	}
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	const int32 DayOfWeek = int32((Ticks / ETimespan::TicksPerDay) % 7);
	for (; *Format; ++Format)
	{
		// A percent sign at the very end has no specifier after it and is copied as text, which
		// also keeps the step below from passing the terminator.
		if (*Format != TEXT('%') || !Format[1])
		{
			Result.AppendChar(*Format);
			continue;
		}
		++Format;
		switch (*Format)
		{
		case TEXT('a'): Result += FString(DayNames[DayOfWeek]).Left(3); break;
		case TEXT('A'): Result += DayNames[DayOfWeek]; break;
		case TEXT('w'): Result += FString::Printf(TEXT("%d"), DayOfWeek); break;
		case TEXT('y'): Result += FString::Printf(TEXT("%02d"), Year % 100); break;
		case TEXT('Y'): Result += FString::Printf(TEXT("%04d"), Year); break;
		case TEXT('b'): Result += FString(MonthNames[Month - 1]).Left(3); break;
		case TEXT('B'): Result += MonthNames[Month - 1]; break;
		case TEXT('m'): Result += FString::Printf(TEXT("%02d"), Month); break;
		case TEXT('d'): Result += FString::Printf(TEXT("%02d"), Day); break;
		case TEXT('e'): Result += FString::Printf(TEXT("%d"), Day); break;
		case TEXT('j'): Result += FString::Printf(TEXT("%03d"), GetDayOfYear()); break;
		case TEXT('l'): Result += FString::Printf(TEXT("%d"), GetHour12()); break;
		case TEXT('I'): Result += FString::Printf(TEXT("%02d"), GetHour12()); break;
		case TEXT('H'): Result += FString::Printf(TEXT("%02d"), GetHour()); break;
		case TEXT('h'): Result += FString::Printf(TEXT("%d"), GetHour()); break;
		case TEXT('M'): Result += FString::Printf(TEXT("%02d"), GetMinute()); break;
		case TEXT('S'): Result += FString::Printf(TEXT("%02d"), GetSecond()); break;
		case TEXT('s'): Result += FString::Printf(TEXT("%03d"), GetMillisecond()); break;
		case TEXT('p'): Result += GetHour() < 12 ? TEXT("AM") : TEXT("PM"); break;
		case TEXT('P'): Result += GetHour() < 12 ? TEXT("am") : TEXT("pm"); break;
		case TEXT('%'): Result.AppendChar(TEXT('%')); break;
		default:
			Result.AppendChar(TEXT('%'));
			Result.AppendChar(*Format);
			break;
		}
	}
	return Result;
}

// Reads up to seven fixed-width fields, of which the date is required and missing time fields stay
// 0. OutDateTime is written only on success.
bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	if (!DateTimeString)
	{
		return false;
	}
	const FString Text(DateTimeString);
	int32 Values[7] = {0, 0, 0, 0, 0, 0, 0};
	const int32 Lengths[7] = {4, 2, 2, 2, 2, 2, 3};
	const TCHAR Separators[7] = {TEXT('-'), TEXT('-'), TEXT('T'), TEXT(':'), TEXT(':'), TEXT('.'), 0};
	int32 Cursor = 0;
	int32 Field = 0;
	for (; Field < 7; ++Field)
	{
		if (Cursor + Lengths[Field] > Text.Len())
		{
			break;
		}
		for (int32 Index = 0; Index < Lengths[Field]; ++Index)
		{
			const TCHAR Char = Text[Cursor + Index];
			if (!FChar::IsDigit(Char))
			{
				return false;
			}
			Values[Field] = Values[Field] * 10 + (Char - TEXT('0'));
		}
		Cursor += Lengths[Field];
		// Stops after a field that ends the text or is not followed by its separator. Field is
		// raised first so that it counts the completed fields: "2024-01-01" leaves it at 3, just
		// enough for the check below.
		if (Cursor >= Text.Len() || Separators[Field] == 0 || Text[Cursor] != Separators[Field])
		{
			++Field;
			break;
		}
		++Cursor;
	}
	if (Field < 3)
	{
		return false;
	}
	// Text left over must begin with Z, so an offset such as +02:00 is refused, as is a fraction
	// of fewer than three digits.
	if (Cursor < Text.Len() && Text[Cursor] != TEXT('Z'))
	{
		return false;
	}
	if (!Validate(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5], Values[6]))
	{
		return false;
	}
	OutDateTime = FDateTime(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5], Values[6]);
	return true;
}

void FPlatformTime::SystemTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec)
{
	UtcTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
}

void FPlatformTime::UtcTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec)
{
	const FDateTime Now = FDateTime::UtcNow();
	Now.GetDate(Year, Month, Day);
	// Here Sunday is 0 and Monday 1, hence the added day; ToString counts from Monday as 0.
	DayOfWeek = int32(((Now.GetTicks() / ETimespan::TicksPerDay) + 1) % 7);
	Hour = Now.GetHour();
	Min = Now.GetMinute();
	Sec = Now.GetSecond();
	MSec = Now.GetMillisecond();
}
