#include "ViewerHost.h"

ViewerHost::~ViewerHost() = default;
