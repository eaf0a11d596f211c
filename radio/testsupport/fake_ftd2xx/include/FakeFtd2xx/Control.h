/* The control entries of the stand-in FTDI device library: a test sets the
 * attached devices, queues what a device sends, limits what it takes, forces
 * a status on an entry point, puts a device model behind a device and reads
 * the log of every call. */
#ifndef FAKE_FTD2XX_CONTROL_H
#define FAKE_FTD2XX_CONTROL_H

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct FakeFtd2xxDevice
    {
        const char* serialNumber; /* may be empty: listed without a serial number */
        const char* description;
        unsigned long flags; /* bit 0: held open by another program */
        unsigned long type;
        unsigned long id;
        unsigned long locationId;
    } FakeFtd2xxDevice;

    /* Replaces the devices and forgets every handle, forced status, byte and log line. */
    typedef void (*FakeFtd2xxConfigure)(const FakeFtd2xxDevice* devices, unsigned long count);
    /* Every later call of the entry point returns the status (0 undoes it). */
    typedef void (*FakeFtd2xxFail)(const char* entryPoint, unsigned long status);
    /* Bytes the device sends next. */
    typedef void (*FakeFtd2xxQueueRead)(const char* serialNumber, const char* bytes,
                                        unsigned long count);
    /* Later writes take at most count bytes, as a device whose write time-out expires. */
    typedef void (*FakeFtd2xxLimitWrite)(const char* serialNumber, unsigned long count);
    /* Copies up to size written bytes; returns how many were written in all. */
    typedef unsigned long (*FakeFtd2xxWritten)(const char* serialNumber, char* buffer,
                                               unsigned long size);
    /* Copies up to size bytes of the call log, one "FT_Name arg arg" line per call;
     * returns the log's whole length. */
    typedef unsigned long (*FakeFtd2xxCallLog)(char* buffer, unsigned long size);
    typedef void (*FakeFtd2xxClearLog)(void);
    /* A device model behind a device: called after every accepted write with the
     * bytes taken, without the library's lock, so that it may queue its answer. */
    typedef void (*FakeFtd2xxPeer)(void* context, const char* bytes, unsigned long count);
    typedef void (*FakeFtd2xxSetPeer)(const char* serialNumber, FakeFtd2xxPeer peer, void* context);

#ifdef __cplusplus
}
#endif

#endif
