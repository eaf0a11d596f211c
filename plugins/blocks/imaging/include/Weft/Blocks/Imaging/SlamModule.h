/* The C interface of a pose-estimation (SLAM) module, the library that the
 * imaging block FilterImagingSLAM loads by path. Module authors include this
 * header; it compiles as C and as C++.
 *
 * A module exports five functions by these names, with C linkage and default
 * visibility: create, version, loadSettings, computeRelativePose, destroy.
 * It is opened with RTLD_NOW | RTLD_LOCAL from the path the user gives, and
 * the library search path is left alone: a module that needs libraries of its
 * own placed beside it must link them with the run path $ORIGIN, for example
 *   gcc -shared -fPIC -o mymodule.so mymodule.c -L. -lhelper -Wl,-rpath,'$ORIGIN'
 * A module runs in the application's process: only load modules you trust.
 */
#ifndef WEFT_BLOCKS_IMAGING_SLAM_MODULE_H
#define WEFT_BLOCKS_IMAGING_SLAM_MODULE_H

#include <stddef.h>
#include <stdint.h>

/* C declarations, not indented inside the linkage block. */
/* clang-format off */
#ifdef __cplusplus
extern "C" {
#endif

/* One image; fields in this order with the compiler's natural alignment. */
typedef struct SlamInput
{
    /* The first pixel byte; the rows follow each other without gaps, each of
     * width * channels bytes. */
    const unsigned char* data;
    int32_t width;
    int32_t height;
    int32_t channels;    /* 1 to 512 */
    int32_t isRectified; /* 0 or 1 */
    double fieldOfView;  /* degrees */
} SlamInput;

/* The pose found; the block clears the record before each call. */
typedef struct SlamOutput
{
    int32_t valid; /* non-zero when a pose was found */
    double position[3];
    double rotation[9]; /* 3 x 3, row after row */
    double positionError;
    double angleError;
} SlamOutput;

typedef void* (*SlamCreateFunction)(void);
typedef int (*SlamVersionFunction)(void);
/* Non-zero when the settings file was accepted. */
typedef int (*SlamLoadSettingsFunction)(void* instance, const char* path);
typedef void (*SlamComputeRelativePoseFunction)(void* instance, const SlamInput* input,
                                                SlamOutput* output);
typedef void (*SlamDestroyFunction)(void* instance);

#ifdef __cplusplus
}
/* clang-format on */

static_assert(sizeof(SlamOutput) == 120, "the output record is 120 bytes");
static_assert(offsetof(SlamOutput, position) == 8 && offsetof(SlamOutput, rotation) == 32 &&
                  offsetof(SlamOutput, positionError) == 104 &&
                  offsetof(SlamOutput, angleError) == 112,
              "the output record's fields lie where modules expect them");
#endif

#endif
