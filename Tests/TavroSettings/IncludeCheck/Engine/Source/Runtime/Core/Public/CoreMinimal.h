// The fixture engine's one public header.
#pragma once
