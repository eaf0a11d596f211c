// The C library's headers a user's program includes, each with a statement
// that calls into it and the value it leaves in an int x: for the blocks
// that compile user C, which wrap the statement in a program of their own.
#pragma once

#include <vector>

namespace HubTest
{

struct StandardHeaderProgram
{
    const char* header;
    const char* statement;
    int value;
};

inline const std::vector<StandardHeaderProgram>& standardHeaderPrograms()
{
    static const std::vector<StandardHeaderProgram> programs = {
        {"stdlib.h", "x = abs(-3) + atoi(\"40\");", 43},
        {"stdio.h", "char b[8]; snprintf(b, sizeof b, \"%d\", 52); x = atoi_digits(b);", 52},
        {"string.h", "x = (int)strlen(\"hello\") + (strcmp(\"a\", \"b\") < 0);", 6},
        {"math.h", "volatile double sixteen = 16.0; x = (int)(sqrt(sixteen) + floor(2.5));", 6},
        {"stdint.h", "int32_t v = INT32_MAX; uint8_t u = 255; x = (v == 2147483647) + u;", 256},
        {"stdbool.h", "bool b = true; x = b ? 3 : 0;", 3},
        {"assert.h", "assert(x == 0); x = 5;", 5},
    };
    return programs;
}

// Defined ahead of the statement: the digits of a text as a number, so that
// stdio's formatting is seen without another header.
inline const char* standardHeaderHelpers()
{
    return "static int atoi_digits(const char* s) { int n = 0; while (*s >= '0' && *s <= '9') "
           "n = n * 10 + (*s++ - '0'); return n; }\n";
}

} // namespace HubTest
