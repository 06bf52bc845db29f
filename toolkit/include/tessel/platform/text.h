#pragma once
// Lives in the base library, which the toolkit and the application share; kept here so the
// toolkit's own includes stay as they are.

#include "base/text.h"
