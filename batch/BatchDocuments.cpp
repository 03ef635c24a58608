// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BatchDocuments.h"

// Defined out of line, giving this otherwise abstract class a source file.
BatchDocuments::~BatchDocuments() = default;
