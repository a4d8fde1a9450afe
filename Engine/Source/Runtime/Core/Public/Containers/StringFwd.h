// Mirrors the engine's Containers/StringFwd.h.
#pragma once

class FString;
class FStringView;
