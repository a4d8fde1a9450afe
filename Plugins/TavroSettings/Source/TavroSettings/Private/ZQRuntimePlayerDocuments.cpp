// The document calls of the player entries, until the storage part of the runtime serves them:
// loading reads nothing, saving writes nothing and succeeds, and a scheduled save only marks the
// values dirty.
#include "ZQRuntime.h"

void FZQRuntime::LoadPlayerDocument(FZQPlayerEntry&)
{
}

bool FZQRuntime::SavePlayerDocument(FZQPlayerEntry&)
{
	return true;
}

void FZQRuntime::ScheduleSave(float)
{
	if (!(Options.bCommandlet && !HasStorageFolder()))
	{
		bDirty = true;
	}
}
