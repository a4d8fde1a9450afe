// Mirrors the engine's Input/CursorReply.h: FCursorReply, a widget's answer to a cursor query.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/ICursor.h"
#include "Input/ReplyBase.h"

// The cursor a widget asks for, or unhandled to let the next widget answer.
class FCursorReply : public TReplyBase<FCursorReply>
{
public:
	static FCursorReply Unhandled() { return FCursorReply(); }
	static FCursorReply Cursor(EMouseCursor::Type InCursor) { return FCursorReply(InCursor); }

	EMouseCursor::Type GetCursorType() const { return MouseCursor; }

private:
	FCursorReply() : TReplyBase<FCursorReply>(false) {}
	explicit FCursorReply(EMouseCursor::Type InCursor) : TReplyBase<FCursorReply>(true), MouseCursor(InCursor) {}

	EMouseCursor::Type MouseCursor = EMouseCursor::Default;
};
