#pragma once

// The local HTTPS stand-in of the service, shared with the stand-in program.
#include "standin/HttpsStandIn.h"
