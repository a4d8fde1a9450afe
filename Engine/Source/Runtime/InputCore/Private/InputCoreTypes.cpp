// Keys: their text form and the named constants.
#include "InputCoreTypes.h"

#include "Misc/Char.h"

const FKey EKeys::Invalid;
const FKey EKeys::MouseX(TEXT("MouseX"));
const FKey EKeys::MouseY(TEXT("MouseY"));
const FKey EKeys::Mouse2D(TEXT("Mouse2D"));
const FKey EKeys::LeftMouseButton(TEXT("LeftMouseButton"));
const FKey EKeys::RightMouseButton(TEXT("RightMouseButton"));
const FKey EKeys::Escape(TEXT("Escape"));
const FKey EKeys::Enter(TEXT("Enter"));
const FKey EKeys::SpaceBar(TEXT("SpaceBar"));
const FKey EKeys::Gamepad_Special_Right(TEXT("Gamepad_Special_Right"));
const FKey EKeys::Gamepad_FaceButton_Bottom(TEXT("Gamepad_FaceButton_Bottom"));

bool FKey::ExportTextItem(FString& ValueStr, FKey const& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	(void)DefaultValue;
	(void)Parent;
	(void)PortFlags;
	(void)ExportRootScope;
	ValueStr += KeyName.ToString();
	return true;
}

bool FKey::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	(void)PortFlags;
	(void)Parent;
	(void)ErrorText;
	// A key name is one token: letters, digits and underscores, or a quoted name.
	const TCHAR* Cursor = Buffer;
	while (*Cursor == TCHAR(' ') || *Cursor == TCHAR('\t'))
	{
		++Cursor;
	}
	FString Name;
	if (*Cursor == TCHAR('"'))
	{
		++Cursor;
		while (*Cursor && *Cursor != TCHAR('"'))
		{
			Name.AppendChar(*Cursor++);
		}
		if (*Cursor != TCHAR('"'))
		{
			return false;
		}
		++Cursor;
	}
	else
	{
		while (FChar::IsAlnum(*Cursor) || *Cursor == TCHAR('_'))
		{
			Name.AppendChar(*Cursor++);
		}
	}
	if (Name.IsEmpty())
	{
		return false;
	}
	KeyName = FName(*Name);
	Buffer = Cursor;
	return true;
}
