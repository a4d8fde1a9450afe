#pragma once

class FString;
class FStringView;
