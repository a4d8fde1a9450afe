#pragma once

#include "Application/SlateApplicationBase.h"
#include "CoreMinimal.h"

class FSlateUser;
class IInputProcessor;

// The Slate application the game runs. It exists between Create and Shutdown; the stand-in's
// world reset shuts it down.
class FSlateApplication : public FSlateApplicationBase
{
public:
	static bool IsInitialized() { return CurrentApplication.IsValid(); }
	static FSlateApplication& Get() { return *CurrentApplication; }

	// Makes the application with user 0 (keyboard and mouse); returns the existing one when made.
	static TSharedRef<FSlateApplication> Create();
	static void Shutdown(bool bShutdownPlatform = true);

	// Pre-processors see input in list order. Index INDEX_NONE (or beyond the end) appends;
	// otherwise the processor is inserted there. False for a null or already registered processor.
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index = INDEX_NONE);
	void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	// The processor's place in the list, or INDEX_NONE.
	int32 FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const;

	TSharedPtr<FSlateUser> GetUser(int32 UserIndex) const;
	TSharedRef<FSlateUser> GetCursorUser() const;
	// The user of that index, made when missing.
	TSharedRef<FSlateUser> RegisterNewUser(int32 UserIndex, bool bIsVirtual = false);
	void UnregisterUser(int32 UserIndex);
	int32 GetNumUsers() const;

	~FSlateApplication() override;

private:
	FSlateApplication();

	friend struct FSlateApplicationAccess;
	static TSharedPtr<FSlateApplication> CurrentApplication;

	TArray<TSharedPtr<IInputProcessor>> InputPreProcessors;
	TArray<TSharedPtr<FSlateUser>> Users;
};
