#pragma once
#include "support/LogCapture.h"

namespace TextTests {
using ::LogCapture;
}
