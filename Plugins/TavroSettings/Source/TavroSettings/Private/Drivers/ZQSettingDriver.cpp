// The setting-driver interface's default answers and the call context's parameter lookup.
#include "Drivers/ZQSettingDriver.h"

#include "ZQModel.h"
#include "ZQText.h"

// Searches the bind line only, not the options line. A parameter that is present but empty returns
// its empty text; the default is for a missing parameter or a missing setting.
FString FZQDriverContext::GetParam(const FString& Name, const FString& Default) const
{
	if (Setting)
	{
		if (const zq::Parameter* Parameter = Setting->bind.FindParameter(ZQText::ToStdString(Name)))
		{
			return ZQText::ToFString(Parameter->value.text);
		}
	}
	return Default;
}

// A driver that can be missing on some systems must override this together with
// GetUnavailableReason, whose default text is empty.
bool FZQSettingDriver::IsAvailable(const FZQDriverContext&) const
{
	return true;
}

FText FZQSettingDriver::GetUnavailableReason(const FZQDriverContext&) const
{
	return FText::GetEmpty();
}

void FZQSettingDriver::GetOptions(const FZQDriverContext&, TArray<FZQDriverOption>&) const
{
}

bool FZQSettingDriver::RequiresRestart(const FZQDriverContext&, const zq::Value&) const
{
	return false;
}

bool FZQSettingDriver::IsPerPlayer() const
{
	return false;
}

bool FZQSettingDriver::IsEngineSaved() const
{
	return false;
}

bool FZQSettingDriver::NeedsReapply(const FZQDriverContext&, const zq::Value&) const
{
	return false;
}

bool FZQSettingDriver::GetAuxFlag() const
{
	return false;
}

// Nothing to do by default, which suits a driver whose Apply completes its own work.
void FZQSettingDriver::FinishApply(IZQRuntimeServices&)
{
}

void FZQSettingDriver::Attach(IZQRuntimeServices&)
{
}

void FZQSettingDriver::Refresh(IZQRuntimeServices&)
{
}

void FZQSettingDriver::Detach(IZQRuntimeServices&)
{
}
