// The owner of a part.
#pragma once

class FPart;
