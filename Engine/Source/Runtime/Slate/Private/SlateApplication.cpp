#include "Framework/Application/SlateApplication.h"

#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateUser.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "Widgets/Layout/SSafeZone.h"

TSharedPtr<FSlateApplication> FSlateApplication::CurrentApplication;

namespace
{
	TOptional<float> GlobalSafeZoneScale;

	struct FSlateReset
	{
		FSlateReset()
		{
			StandIn::RegisterWorldReset(TEXT("Slate"), 40, []() {
				FSlateApplication::Shutdown();
				GlobalSafeZoneScale.Reset();
			});
		}
	};
	const FSlateReset SlateReset;
}

struct FSlateApplicationAccess
{
	static TArray<TSharedPtr<IInputProcessor>> InputPreProcessors()
	{
		return FSlateApplication::IsInitialized() ? FSlateApplication::Get().InputPreProcessors : TArray<TSharedPtr<IInputProcessor>>();
	}
};

FSlateApplication::FSlateApplication() = default;

FSlateApplication::~FSlateApplication() = default;

TSharedRef<FSlateApplication> FSlateApplication::Create()
{
	if (!CurrentApplication.IsValid())
	{
		CurrentApplication = TSharedPtr<FSlateApplication>(new FSlateApplication());
		CurrentBaseApplication = CurrentApplication;
		CurrentApplication->RegisterNewUser(0);
	}
	return CurrentApplication.ToSharedRef();
}

void FSlateApplication::Shutdown(bool bShutdownPlatform)
{
	(void)bShutdownPlatform;
	CurrentBaseApplication.Reset();
	CurrentApplication.Reset();
}

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index)
{
	if (!InputProcessor.IsValid() || InputPreProcessors.Contains(InputProcessor))
	{
		return false;
	}
	if (Index == INDEX_NONE || Index < 0 || Index >= InputPreProcessors.Num())
	{
		InputPreProcessors.Add(InputProcessor);
	}
	else
	{
		InputPreProcessors.Insert(InputProcessor, Index);
	}
	return true;
}

void FSlateApplication::UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
	InputPreProcessors.Remove(InputProcessor);
}

int32 FSlateApplication::FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const
{
	return InputPreProcessors.IndexOfByKey(InputProcessor);
}

TSharedPtr<FSlateUser> FSlateApplication::GetUser(int32 UserIndex) const
{
	for (const TSharedPtr<FSlateUser>& User : Users)
	{
		if (User->GetUserIndex() == UserIndex)
		{
			return User;
		}
	}
	return nullptr;
}

TSharedRef<FSlateUser> FSlateApplication::GetCursorUser() const
{
	return GetUser(0).ToSharedRef();
}

TSharedRef<FSlateUser> FSlateApplication::RegisterNewUser(int32 UserIndex, bool bIsVirtual)
{
	if (TSharedPtr<FSlateUser> Existing = GetUser(UserIndex))
	{
		return Existing.ToSharedRef();
	}
	TSharedRef<FSlateUser> User = MakeShared<FSlateUser>(UserIndex, bIsVirtual);
	Users.Add(User);
	return User;
}

void FSlateApplication::UnregisterUser(int32 UserIndex)
{
	// The cursor user stays while the application lives.
	if (UserIndex != 0)
	{
		Users.RemoveAll([UserIndex](const TSharedPtr<FSlateUser>& User) { return User->GetUserIndex() == UserIndex; });
	}
}

int32 FSlateApplication::GetNumUsers() const
{
	return Users.Num();
}

void SSafeZone::SetGlobalSafeZoneScale(TOptional<float> InScale)
{
	GlobalSafeZoneScale = InScale;
}

TOptional<float> SSafeZone::GetGlobalSafeZoneScale()
{
	return GlobalSafeZoneScale;
}

TArray<TSharedPtr<IInputProcessor>> StandIn::GetInputPreProcessors()
{
	return FSlateApplicationAccess::InputPreProcessors();
}
