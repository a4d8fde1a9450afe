// Mirrors the engine's Logging/LogCategory.h: FLogCategoryBase, FLogCategory.
#pragma once

#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// A log category; lines above its verbosity are dropped. Categories register themselves so that
// the test harness can restore every category's default verbosity.
struct FLogCategoryBase
{
	FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type DefaultVerbosity, ELogVerbosity::Type CompileTimeVerbosity);
	~FLogCategoryBase();
	// The object's identity matters: a copy would hold its own verbosity, and setting one would
	// not affect the other.
	FLogCategoryBase(const FLogCategoryBase&) = delete;
	FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

	bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		// The mask strips any flag bits, leaving the bare level for the comparisons.
		const ELogVerbosity::Type Level = ELogVerbosity::Type(VerbosityLevel & ELogVerbosity::VerbosityMask);
		// A larger level is more detailed, and a line must be within both limits. With Log and
		// All, a Warning passes and a Verbose line is dropped.
		return Level > Verbosity || Level > CompileTimeVerbosity;
	}
	const FName& GetCategoryName() const { return CategoryFName; }
	ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
	// This may exceed the compile-time limit, but IsSuppressed still applies that limit.
	void SetVerbosity(ELogVerbosity::Type NewVerbosity) { Verbosity = ELogVerbosity::Type(NewVerbosity & ELogVerbosity::VerbosityMask); }
	ELogVerbosity::Type GetDefaultVerbosity() const { return DefaultVerbosity; }
	void ResetToDefault() { Verbosity = DefaultVerbosity; }

private:
	ELogVerbosity::Type Verbosity;
	ELogVerbosity::Type DefaultVerbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
	FName CategoryFName;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	// Hides the base member of the same name, making the limit available as a constant.
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;
	explicit FLogCategory(const TCHAR* CategoryName)
		: FLogCategoryBase(CategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
};
