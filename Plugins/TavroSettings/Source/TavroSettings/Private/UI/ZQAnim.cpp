// The frame step of widget animations.
#include "UI/ZQAnim.h"

#include "Misc/App.h"

namespace ZQAnim
{
	float StepDelta(double& LastTime, float MaxStep)
	{
		const double Now = FApp::GetCurrentTime();
		if (Now == LastTime)
		{
			return 0.0f;
		}
		double Step = FApp::GetDeltaTime();
		if (LastTime >= 0.0 && Now - LastTime <= double(MaxStep))
		{
			Step = Now - LastTime;
		}
		LastTime = Now;
		return float(FMath::Clamp(Step, 0.0, double(MaxStep)));
	}
}
