// The screen presenter's defaults: decline every screen and ignore dismissals.
#include "TavroScreenPresenter.h"

bool UTavroScreenPresenter::PresentScreen_Implementation(const FTavroScreenRequest& /*Request*/)
{
	return false;
}

void UTavroScreenPresenter::DismissScreen_Implementation(const FTavroScreenRequest& /*Request*/)
{
}
