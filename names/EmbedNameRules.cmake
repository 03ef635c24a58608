# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ source that holds the bytes of INPUT, the rules for
# declining Russian names, so that the program needs no file of its own.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
set(lines "")
foreach(offset RANGE 0 ${hexLength} 48)
    string(SUBSTRING "${hex}" ${offset} 48 chunk)
    if(chunk STREQUAL "")
        break()
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chunk "${chunk}")
    string(APPEND lines "    ${chunk}\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Made from the petrovich package's rules.json (MIT licence).
#include \"names/NameDecliner.h\"

namespace {
const char nameRules[] = {
${lines}};
} // namespace

QByteArray NameDecliner::builtInRules()
{
    return QByteArray::fromRawData(nameRules, ${size});
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
