#include "inspector/VoiceoverCapture.h"
