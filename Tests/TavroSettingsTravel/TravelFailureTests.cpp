// The engine's network and travel failures sorted into the four categories the player is told
// about, which failures concern the game at all, and the four messages.
#include "EngineTestHarness.h"
#include "Flow/ZQTravelFailures.h"

using ZQTravelFailures::ECategory;

namespace
{
	// Checks the rules that turn an engine failure into a message for the player, each as a table
	// of cases. Classify sorts a failure into a category, GetFailureText gives that category's key
	// and English text, and IsReported decides whether a network failure concerns the game at all.
	// The tests call these functions directly, with no world or net driver. KeyOf chains category
	// and text, so the first test compares readable keys rather than enum numbers.
	const TCHAR* KeyOf(ECategory Category)
	{
		return ZQTravelFailures::GetFailureText(Category).Key;
	}
}

class FTravelFailureTest : public FEngineTest
{
};

TEST_F(FTravelFailureTest, EveryFailureTypeHasItsCategory)
{
	// Network and travel failures are separate engine enums whose numbers overlap, so each has its
	// own table and goes to Classify as its own type.
	const struct
	{
		ENetworkFailure::Type Type;
		const TCHAR* Key;
	} Network[] = {
		{ENetworkFailure::NetDriverAlreadyExists, TEXT("connection_join")},
		{ENetworkFailure::NetDriverCreateFailure, TEXT("connection_join")},
		{ENetworkFailure::NetDriverListenFailure, TEXT("connection_join")},
		{ENetworkFailure::PendingConnectionFailure, TEXT("connection_join")},
		{ENetworkFailure::OutdatedClient, TEXT("connection_version")},
		{ENetworkFailure::OutdatedServer, TEXT("connection_version")},
		{ENetworkFailure::NetGuidMismatch, TEXT("connection_version")},
		{ENetworkFailure::NetChecksumMismatch, TEXT("connection_version")},
		{ENetworkFailure::ConnectionLost, TEXT("connection_lost")},
		{ENetworkFailure::ConnectionTimeout, TEXT("connection_lost")},
		{ENetworkFailure::FailureReceived, TEXT("connection_lost")},
		// A value past the known ones, within the type's range.
		{ENetworkFailure::Type(15), TEXT("connection_lost")},
	};
	for (const auto& Case : Network)
	{
		// The enum's number is printed on a mismatch, which tells apart rows that expect the same
		// key.
		EXPECT_FSTREQ(KeyOf(ZQTravelFailures::Classify(Case.Type)), Case.Key) << int32(Case.Type);
	}
	// Package problems count as a version mismatch and a pending net game that cannot be created
	// as a failed join; the remaining rows are a level that did not open.
	const struct
	{
		ETravelFailure::Type Type;
		const TCHAR* Key;
	} Travel[] = {
		{ETravelFailure::PackageMissing, TEXT("connection_version")},
		{ETravelFailure::PackageVersion, TEXT("connection_version")},
		{ETravelFailure::NoDownload, TEXT("connection_version")},
		{ETravelFailure::PendingNetGameCreateFailure, TEXT("connection_join")},
		{ETravelFailure::NoLevel, TEXT("travel_failed")},
		{ETravelFailure::LoadMapFailure, TEXT("travel_failed")},
		{ETravelFailure::InvalidURL, TEXT("travel_failed")},
		{ETravelFailure::TravelFailure, TEXT("travel_failed")},
		{ETravelFailure::CheatCommands, TEXT("travel_failed")},
		{ETravelFailure::CloudSaveFailure, TEXT("travel_failed")},
		{ETravelFailure::ServerTravelFailure, TEXT("travel_failed")},
		{ETravelFailure::ClientTravelFailure, TEXT("travel_failed")},
	};
	for (const auto& Case : Travel)
	{
		EXPECT_FSTREQ(KeyOf(ZQTravelFailures::Classify(Case.Type)), Case.Key) << int32(Case.Type);
	}
}

TEST_F(FTravelFailureTest, OnlyTheGamesDriversCountAndALostConnectionOnlyOnAClient)
{
	// The beacon's timeout row differs from the first row in the driver's name alone, so the name
	// by itself must turn the answer from true to false.
	const FName Beacon(TEXT("BeaconNetDriver"));
	// On a server a timeout, a lost connection or a checksum mismatch is not reported, while a
	// failure to listen or an outdated client is. The client flag therefore matters only together
	// with the failure type.
	const struct
	{
		const char* Name;
		FName Driver;
		bool bClient;
		ENetworkFailure::Type Type;
		bool bReported;
	} Cases[] = {
		{"a client's timeout", NAME_GameNetDriver, true, ENetworkFailure::ConnectionTimeout, true},
		{"a listen server's own timeout", NAME_GameNetDriver, false, ENetworkFailure::ConnectionTimeout, false},
		{"a listen server's lost connection", NAME_GameNetDriver, false, ENetworkFailure::ConnectionLost, false},
		{"a listen server's checksum mismatch", NAME_GameNetDriver, false, ENetworkFailure::NetChecksumMismatch, false},
		{"a listen server that cannot listen", NAME_GameNetDriver, false, ENetworkFailure::NetDriverListenFailure, true},
		{"an outdated client seen by the server", NAME_GameNetDriver, false, ENetworkFailure::OutdatedClient, true},
		{"a join that fails", NAME_PendingNetDriver, true, ENetworkFailure::PendingConnectionFailure, true},
		{"a beacon's timeout", Beacon, true, ENetworkFailure::ConnectionTimeout, false},
		{"a beacon's failure", Beacon, true, ENetworkFailure::FailureReceived, false},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQTravelFailures::IsReported(Case.Driver, Case.bClient, Case.Type), Case.bReported) << Case.Name;
	}
}

TEST_F(FTravelFailureTest, EachCategoryHasItsKeyAndEnglishText)
{
	const struct
	{
		ECategory Category;
		uint8 Kind;
		const TCHAR* Key;
		const TCHAR* English;
	} Cases[] = {
		{ECategory::ConnectionLost, 0, TEXT("connection_lost"), TEXT("The connection to the game was lost. Check your connection, then join again.")},
		{ECategory::VersionMismatch, 1, TEXT("connection_version"), TEXT("Your game version does not match the host's. Update the game, then join again.")},
		{ECategory::JoinFailed, 2, TEXT("connection_join"), TEXT("The game could not be joined. Check your connection, then try again.")},
		{ECategory::TravelFailed, 3, TEXT("travel_failed"), TEXT("The level could not be opened. Try again; if it fails again, verify the game files.")},
	};
	for (const auto& Case : Cases)
	{
		// The enumerators' numbers are part of the contract: reordering ECategory fails here even
		// if each text still matches.
		EXPECT_EQ(uint8(Case.Category), Case.Kind);
		const ZQTravelFailures::FFailureText Text = ZQTravelFailures::GetFailureText(Case.Category);
		EXPECT_FSTREQ(Text.Key, Case.Key);
		// The wording is compared exactly, so a change to a message has to be made in this table
		// as well, and in the travel flow tests that repeat the same sentences.
		EXPECT_FSTREQ(Text.English, Case.English);
	}
}
