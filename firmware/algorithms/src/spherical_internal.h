/* Shared by the fusion's update steps. */
#ifndef SPHERICAL_INTERNAL_H
#define SPHERICAL_INTERNAL_H

#include <stdint.h>

/* Corrections iterate this often on their first use, once afterwards. */
#define SPHERICAL_FIRST_ITERATIONS 5

/* Counts up to the first iterations and stays there, so that the counter
 * cannot overflow over a long run. */
static inline void sphericalCountIteration(int32_t* counter)
{
    if (*counter < SPHERICAL_FIRST_ITERATIONS)
        ++*counter;
}

#endif
