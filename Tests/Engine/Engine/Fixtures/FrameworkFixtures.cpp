/*
 * Records each view reaching a modifier in one shared list, before the modifier overrides its
 * field of view.
 */
#include "FrameworkFixtures.h"

TArray<FString>& URecordingCameraModifier::Seen()
{
	static TArray<FString> Entries;
	return Entries;
}

bool URecordingCameraModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	(void)DeltaTime;
	Seen().Add(FString::Printf(TEXT("%s %g"), *Label, InOutPOV.FOV));
	LastView = InOutPOV;
	if (NewFOV > 0.0f)
	{
		InOutPOV.FOV = NewFOV;
	}
	return bStop;
}
