// The recorder's lines.
#include "TravelTestTypes.h"

// Turns each menu event into one line of text, kept in order of arrival for tests to compare.
void UTravelTestRecorder::Visible(bool bVisible)
{
	Journal.Add(bVisible ? TEXT("visible true") : TEXT("visible false"));
}

void UTravelTestRecorder::TravelStarted(bool bSeamless)
{
	Journal.Add(bSeamless ? TEXT("travel seamless") : TEXT("travel map"));
}

void UTravelTestRecorder::ConnectionLost(const FText& Reason)
{
	Journal.Add(TEXT("lost ") + Reason.ToString());
}
