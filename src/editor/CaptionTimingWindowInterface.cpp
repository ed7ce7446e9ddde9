#include "editor/CaptionTimingWindowInterface.h"
