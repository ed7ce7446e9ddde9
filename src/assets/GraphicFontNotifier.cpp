#include "GraphicFontNotifier.h"
