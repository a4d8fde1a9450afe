#pragma once

// Ends the region that AllowWindowsPlatformTypes.h began.
