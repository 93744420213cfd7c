#pragma once
#include "support/LogCapture.h"
