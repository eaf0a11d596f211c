/* Read ahead of the C library's stdlib.h by the compiler of user C. The
   compiler defines exit() and abort() as macros that end the running call;
   the library declares functions of those names, which the macros would
   turn into calls that do not parse. They are set aside while it is read. */
#pragma push_macro("exit")
#pragma push_macro("abort")
#undef exit
#undef abort
#include_next <stdlib.h>
#pragma pop_macro("abort")
#pragma pop_macro("exit")
