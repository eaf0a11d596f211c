/* Read ahead of the C library's assert.h by the compiler of user C. The
   compiler defines assert() as a macro that ends the running call with the
   failed expression; the library's own definition is read and dropped, so
   that it neither clashes with nor replaces the compiler's. */
#pragma push_macro("assert")
#undef assert
#include_next <assert.h>
#undef assert
#pragma pop_macro("assert")
