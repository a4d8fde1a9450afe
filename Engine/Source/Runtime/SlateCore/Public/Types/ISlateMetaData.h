// Mirrors the engine's Types/ISlateMetaData.h: widget metadata found by type, and FTagMetaData.
#pragma once

#include "CoreMinimal.h"

// Declares a metadata type: its id is the type's name, and it is also of its base's type.
#define SLATE_METADATA_TYPE(TYPE, BASE) \
	static const FName& GetTypeId() \
	{ \
		static const FName Type(TEXT(#TYPE)); \
		return Type; \
	} \
	virtual bool IsOfTypeImpl(const FName& Type) const override { return GetTypeId() == Type || BASE::IsOfTypeImpl(Type); }

// Data of any kind a widget carries for others to find by type.
class ISlateMetaData
{
public:
	virtual ~ISlateMetaData() = default;

	template <class WidgetMetaDataType>
	bool IsOfType() const
	{
		return IsOfTypeImpl(WidgetMetaDataType::GetTypeId());
	}

protected:
	virtual bool IsOfTypeImpl(const FName& Type) const
	{
		(void)Type;
		return false;
	}
};

// A name a widget is known by.
class FTagMetaData : public ISlateMetaData
{
public:
	SLATE_METADATA_TYPE(FTagMetaData, ISlateMetaData)

	explicit FTagMetaData(FName InTag) : Tag(InTag) {}

	FName Tag;
};
