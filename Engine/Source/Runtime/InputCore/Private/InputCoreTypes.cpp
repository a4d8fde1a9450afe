#include "InputCoreTypes.h"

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
