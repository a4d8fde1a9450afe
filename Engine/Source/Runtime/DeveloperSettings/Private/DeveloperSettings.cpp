/*
 * Decides where a settings object appears in the settings viewer: an explicit category or section
 * name wins, and otherwise the answer comes from a default or the class itself.
 */
#include "Engine/DeveloperSettings.h"

UDeveloperSettings::UDeveloperSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

FName UDeveloperSettings::GetContainerName() const
{
	static const FName Editor(TEXT("Editor"));
	static const FName Project(TEXT("Project"));
	// Classes saved per user and project count as editor settings too; other configuration names
	// land in Project.
	return GetClass()->ClassConfigName == Editor || GetClass()->ClassConfigName == FName(TEXT("EditorPerProjectUserSettings")) ? Editor : Project;
}

FName UDeveloperSettings::GetCategoryName() const
{
	static const FName General(TEXT("General"));
	return CategoryName.IsNone() ? General : CategoryName;
}

FName UDeveloperSettings::GetSectionName() const
{
	return SectionName.IsNone() ? GetClass()->GetFName() : SectionName;
}

FText UDeveloperSettings::GetSectionText() const
{
	return FText::FromString(FName::NameToDisplayString(GetSectionName().ToString(), false));
}

FText UDeveloperSettings::GetSectionDescription() const
{
	return FText();
}
