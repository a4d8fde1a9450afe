// The menu flow's travel record: marking a return to the main menu.

#include "Flow/ZQTravelFlags.h"
#include "gtest/gtest.h"

#include <cstddef>
#include <string>

namespace
{
	// The set fields by name, in declaration order, then the failure kind: "begun return kind=2".
	std::string Describe(const FZQTravelFlags& Flags)
	{
		std::string Text;
		// Appends a name only for a set flag, and a space only when something is already there, so
		// the text never starts with a blank.
		const auto Add = [&Text](bool bSet, const char* Name)
		{
			if (bSet)
			{
				Text += Text.empty() ? "" : " ";
				Text += Name;
			}
		};
		Add(Flags.bWorldBegun, "begun");
		Add(Flags.bReturnToMainMenu, "return");
		Add(Flags.bPlayTravel, "play");
		Add(Flags.bTravelStarted, "started");
		Add(Flags.bFailurePending, "failure");
		// The kind is printed even when it is 0, so a clear record reads "kind=0" and not an empty
		// string.
		return Text + (Text.empty() ? "" : " ") + "kind=" + std::to_string(Flags.FailureKind);
	}

	// The arguments follow the field order. Five of them are bools, so swapping two would still
	// compile.
	FZQTravelFlags Make(bool bWorldBegun, bool bReturn, bool bPlay, bool bStarted, bool bFailure, uint8 Kind)
	{
		FZQTravelFlags Flags;
		Flags.bWorldBegun = bWorldBegun;
		Flags.bReturnToMainMenu = bReturn;
		Flags.bPlayTravel = bPlay;
		Flags.bTravelStarted = bStarted;
		Flags.bFailurePending = bFailure;
		Flags.FailureKind = Kind;
		return Flags;
	}
}

TEST(TravelFlags, AFreshRecordHasEveryFieldClearInItsOwnByte)
{
	EXPECT_EQ(Describe(FZQTravelFlags()), "kind=0");
	// Size and offsets together rule out padding and reordering, and a violation stops the build.
	static_assert(sizeof(FZQTravelFlags) == 6, "six one-byte fields");
	static_assert(offsetof(FZQTravelFlags, bWorldBegun) == 0 && offsetof(FZQTravelFlags, bReturnToMainMenu) == 1
			&& offsetof(FZQTravelFlags, bPlayTravel) == 2 && offsetof(FZQTravelFlags, bTravelStarted) == 3
			&& offsetof(FZQTravelFlags, bFailurePending) == 4 && offsetof(FZQTravelFlags, FailureKind) == 5,
		"fields in order");
}

// Set turns the return flag on and the play flag off and keeps the other fields, including an old
// failure kind.
TEST(TravelFlags, SetMarksAReturnAndLeavesTheRestAsItWas)
{
	struct FCase
	{
		const char* What;
		FZQTravelFlags Before;
		const char* After;
	};
	const FCase Cases[] = {
		{"fresh record", Make(false, false, false, false, false, 0), "return kind=0"},
		{"after a play travel was marked", Make(true, false, true, false, false, 0), "begun return kind=0"},
		{"already marked", Make(true, true, false, false, false, 0), "begun return kind=0"},
		{"failure pending", Make(true, true, false, false, true, 2), "begun return failure kind=2"},
		{"travel started, old failure kind", Make(true, false, false, true, false, 3), "begun return started kind=3"},
		{"every field set but return", Make(true, false, true, true, true, 1), "begun return started failure kind=1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// Works on a copy, so the second run below starts from the same record.
		FZQTravelFlags Once = Case.Before;
		Once.Set();
		EXPECT_EQ(Describe(Once), Case.After);
		// A return and a play travel exclude each other after Set.
		EXPECT_FALSE(Once.bReturnToMainMenu && Once.bPlayTravel);

		FZQTravelFlags Twice = Case.Before;
		Twice.Set();
		Twice.Set();
		// A second call must change nothing more.
		EXPECT_EQ(Describe(Twice), Describe(Once));
	}
}
