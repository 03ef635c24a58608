// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pupil/StudentRecord.h"

// The pupil the tests, the benchmarks and the fuzzers write about: every
// field filled in, a girl (Орлова Мария Игоревна) or a boy (Орлов Пётр
// Игоревич) of the same class and school. A test that needs another value
// changes that field where it uses the pupil.
StudentRecord samplePupil(StudentRecord::Sex sex, StudentRecord::Style style = StudentRecord::Style::Draft);
