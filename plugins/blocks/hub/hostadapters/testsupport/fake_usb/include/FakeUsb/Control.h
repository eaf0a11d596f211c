/* The control entries that each stand-in USB adapter library (aardvark.so,
 * cheetah.so, libft4222.so) exports besides the vendor's calls: a test sets
 * the attached devices, scripts results and values, queues the bytes the
 * device sends and reads the log of every call. */
#ifndef FAKE_USB_CONTROL_H
#define FAKE_USB_CONTROL_H

#ifdef __cplusplus
extern "C"
{
#endif

    /* Forgets devices, scripts, bytes and log lines. */
    typedef void (*FakeUsbReset)(void);
    /* The attached devices: port numbers (bit 0x8000: in use) and unique ids. */
    typedef void (*FakeUsbSetDevices)(const unsigned long* ports, const unsigned long* ids,
                                      unsigned long count);
    /* Every later call of the function returns the result instead of its own. */
    typedef void (*FakeUsbSetResult)(const char* function, long result);
    /* A value the library reports through an out argument ("clock",
     * "max_transfer_size"). */
    typedef void (*FakeUsbSetValue)(const char* name, long value);
    /* Bytes the device sends next; zeros once they are used up. */
    typedef void (*FakeUsbQueueIn)(const char* bytes, unsigned long count);
    /* Later transfers move at most count bytes. */
    typedef void (*FakeUsbLimit)(unsigned long count);
    /* Copies up to size bytes of the call log, one "name arg arg" line per
     * call (bytes as [hex]); returns the log's whole length. */
    typedef unsigned long (*FakeUsbCallLog)(char* buffer, unsigned long size);

#ifdef __cplusplus
}
#endif

#endif
