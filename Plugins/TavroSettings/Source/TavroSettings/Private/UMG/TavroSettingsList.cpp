// The settings list. Until page views serve it, it builds no rows.
#include "TavroSettingsList.h"

UTavroSettingWidget* UTavroSettingsList::FindRow(FString /*SettingId*/) const
{
	return nullptr;
}

TArray<FString> UTavroSettingsList::GetPageIdOptions() const
{
	return {};
}

void UTavroSettingsList::Rebuild()
{
}

void UTavroSettingsList::SetPage(FString NewPageId)
{
	PageId = NewPageId;
	Rebuild();
}
