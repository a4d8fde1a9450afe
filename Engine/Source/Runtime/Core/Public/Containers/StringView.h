// Mirrors the engine's Containers/StringView.h: FStringView.
#pragma once

#include "HAL/Platform.h"
#include "Misc/CString.h"

#include <string_view>

// Wraps a standard UTF-16 view with int32 lengths and slicing that clamps its counts instead of
// failing. Slices point into the same text and copy nothing, so the underlying buffer must outlive
// them all.
class FString;

// A non-owning view of TCHAR text; not null-terminated in general.
class FStringView
{
public:
	using ElementType = TCHAR;

	constexpr FStringView() = default;
	// A null pointer becomes an empty view, since the standard view must not be built from null.
	FStringView(const TCHAR* String) : View(String ? std::u16string_view(String) : std::u16string_view()) {}
	// Length must not be negative, as the cast would turn it into a huge size; no terminator is
	// looked for.
	constexpr FStringView(const TCHAR* String, int32 Length) : View(String, static_cast<std::size_t>(Length)) {}
	FStringView(const FString& String);

	const TCHAR* GetData() const { return View.data(); }
	int32 Len() const { return static_cast<int32>(View.size()); }
	bool IsEmpty() const { return View.empty(); }
	const TCHAR& operator[](int32 Index) const { return View[static_cast<std::size_t>(Index)]; }
	FStringView Left(int32 Count) const { return FStringView(View.substr(0, Clamp(Count))); }
	FStringView Right(int32 Count) const
	{
		const std::size_t N = Clamp(Count);
		return FStringView(View.substr(View.size() - N));
	}
	// Start is clamped first because substr throws when it lies past the end; substr itself
	// shortens a long count. On "abcdef", Mid(4, 10) gives "ef" and Mid(9) gives an empty view.
	FStringView Mid(int32 Start, int32 Count = MAX_int32) const
	{
		const std::size_t S = Clamp(Start);
		return FStringView(View.substr(S, Count < 0 ? 0 : static_cast<std::size_t>(Count)));
	}
	FStringView RightChop(int32 Count) const { return FStringView(View.substr(Clamp(Count))); }
	FStringView LeftChop(int32 Count) const { return FStringView(View.substr(0, View.size() - Clamp(Count))); }
	bool Equals(FStringView Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	bool StartsWith(FStringView Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(FStringView Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// Ignores case, unlike Equals with its default argument.
	bool operator==(FStringView Other) const { return Equals(Other, ESearchCase::IgnoreCase); }

	const TCHAR* begin() const { return View.data(); }
	const TCHAR* end() const { return View.data() + View.size(); }

private:
	explicit constexpr FStringView(std::u16string_view InView) : View(InView) {}
	// Limits a count to 0 through the view's length, testing for negatives before the unsigned
	// cast; this also keeps the subtractions in Right and LeftChop from wrapping.
	std::size_t Clamp(int32 Count) const
	{
		return Count <= 0 ? 0 : (static_cast<std::size_t>(Count) > View.size() ? View.size() : static_cast<std::size_t>(Count));
	}

	std::u16string_view View;
};
