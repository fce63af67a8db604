#pragma once

// The one colour type lives in platform/Color.h (shared by drawing and the UI).
#include "platform/Color.h"
