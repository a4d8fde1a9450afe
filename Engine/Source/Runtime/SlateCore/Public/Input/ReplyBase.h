// Mirrors the engine's Input/ReplyBase.h: FReplyBase and TReplyBase, what every reply to an event shares.
#pragma once

#include "CoreMinimal.h"

class SWidget;

// Whether a widget handled an event, and which widget did.
class FReplyBase
{
public:
	explicit FReplyBase(bool InIsHandled) : bIsHandled(InIsHandled) {}
	virtual ~FReplyBase() = default;

	bool IsEventHandled() const { return bIsHandled; }
	const TSharedPtr<SWidget> GetHandler() const { return EventHandler; }

protected:
	bool bIsHandled;
	TSharedPtr<SWidget> EventHandler;
};

// The reply type's own chaining on top of the base.
template <typename ReplyType>
class TReplyBase : public FReplyBase
{
public:
	explicit TReplyBase(bool bIsHandled) : FReplyBase(bIsHandled) {}

	ReplyType& SetHandler(const TSharedRef<SWidget>& InHandler)
	{
		EventHandler = InHandler;
		return Me();
	}

protected:
	ReplyType& Me() { return static_cast<ReplyType&>(*this); }
};
