/* What the offset calibration's two sources share. Private to the library. */
#ifndef RLS_CALIBRATION_INTERNAL_H
#define RLS_CALIBRATION_INTERNAL_H

/* The diagonal of a cleared fit and the threshold state of accuracy 0. */
#define RLS_CAL_D_RESET 500000

#endif
