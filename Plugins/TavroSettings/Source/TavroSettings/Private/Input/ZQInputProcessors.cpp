// The Slate input pre-processors the engine subsystem installs. What they do with key events
// arrives with the menus' input handling; until then they let every event through.
#include "Input/ZQInputProcessors.h"

void FZQPadAcceptProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

FZQDebugKeyProcessor::FZQDebugKeyProcessor(const FKey& InKey, TWeakObjectPtr<UTavroSettingsSubsystem> InSubsystem)
	: Key(InKey), Subsystem(MoveTemp(InSubsystem))
{
}

void FZQDebugKeyProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}
