// SPDX-License-Identifier: GPL-3.0-or-later
// The same library reaching a layer below it compiles.
#include "classes/ClassFile.h"
#include "common/Result.h"
