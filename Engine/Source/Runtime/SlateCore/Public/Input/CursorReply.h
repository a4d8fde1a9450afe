// Mirrors the engine's Input/CursorReply.h: FCursorReply, a widget's answer to a cursor query.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/ICursor.h"

// The cursor a widget asks for, or unhandled to let the next widget answer.
class FCursorReply
{
public:
	static FCursorReply Unhandled() { return FCursorReply(); }
	static FCursorReply Cursor(EMouseCursor::Type InCursor) { return FCursorReply(InCursor); }

	bool IsEventHandled() const { return bIsHandled; }
	EMouseCursor::Type GetCursorType() const { return MouseCursor; }

private:
	FCursorReply() = default;
	explicit FCursorReply(EMouseCursor::Type InCursor) : MouseCursor(InCursor), bIsHandled(true) {}

	EMouseCursor::Type MouseCursor = EMouseCursor::Default;
	bool bIsHandled = false;
};
