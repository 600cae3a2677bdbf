/*
 * An optional export beside the eight of the device interface: the
 * frontend's own readings behind the level and quality, for a caller that
 * shows them (the command-line meter).
 *
 *   int32_t DVBGetSignalDetails(TSignalDetails *Details);
 *
 * A plug-in may export it or not; a caller looks it up with dlsym after
 * binding the eight, and a plug-in without it simply has no details.
 *
 * Fills *Details (the caller owns it) with what the last DVBGetTunerStatus
 * read, so that a caller asking for both on one tick gets one reading: the
 * level and quality here are the ones that call wrote. When there has been no
 * status read since DVBOpen or the last DVBSetTuner, it reads the frontend
 * itself, as DVBGetTunerStatus would (which may switch the delivery system
 * of a transponder that does not lock). Returns non-zero when the device is
 * open; returns 0 and leaves *Details zeroed when it is not, or does nothing
 * and returns 0 when Details is null. Called like the other exports: by the
 * caller, one call at a time, never from a filter callback.
 *
 * C header, usable from C and C++.
 */
#ifndef KORVANE_DEVICE_SIGNAL_DETAILS_H
#define KORVANE_DEVICE_SIGNAL_DETAILS_H

#include "device_api.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of TSignalDetails.Status, as the frontend reports them. */
#define KV_DVB_HAS_SIGNAL 0x01  /* something above the noise */
#define KV_DVB_HAS_CARRIER 0x02 /* a carrier found */
#define KV_DVB_HAS_VITERBI 0x04 /* the inner code is stable */
#define KV_DVB_HAS_SYNC 0x08    /* transport stream sync found */
#define KV_DVB_HAS_LOCK 0x10    /* everything locked */
#define KV_DVB_TIMEDOUT 0x20    /* no lock within the frontend's own time limit */

typedef struct TSignalDetails {
  uint32_t Status;         /* the bits above */
  int32_t Locked;          /* non-zero when Status has KV_DVB_HAS_LOCK */
  int32_t HasSignalDbm;    /* non-zero when SignalDbm holds a reading */
  double SignalDbm;        /* signal strength at the input, dBm */
  int32_t HasCnrDb;        /* non-zero when CnrDb holds a reading */
  double CnrDb;            /* carrier-to-noise ratio, dB */
  uint8_t Level;           /* as DVBGetTunerStatus writes it, 0..100 */
  uint8_t Quality;         /* as DVBGetTunerStatus writes it, 0..100 */
  uint32_t DeliverySystem; /* tuned system: 5 DVB-S, 6 DVB-S2, 0 not tuned */
} TSignalDetails;

/* The export's name, for dlsym, and its type. */
#define KV_SIGNAL_DETAILS_EXPORT "DVBGetSignalDetails"
typedef int32_t(KV_CALL *TDVBGetSignalDetails)(TSignalDetails *Details);

#ifdef KV_DEFINE_EXPORTS
KV_EXPORT int32_t KV_CALL DVBGetSignalDetails(TSignalDetails *Details);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVANE_DEVICE_SIGNAL_DETAILS_H */
