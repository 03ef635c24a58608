// SPDX-License-Identifier: GPL-3.0-or-later
// Planted on purpose: a class file library that includes the printed
// document's header must not compile (see CMakeLists.txt beside this file).
#include "document/DocumentFile.h"
