/*
 * Host version of the print hook, writing to standard output.
 */
#include <stdio.h>

void fxp_print(const char* text)
{
    fputs(text, stdout);
}
