/* The recording fixture (tests/fixtures/recording_plugin.c, its calls, logs
 * and status.txt alike) with the optional DVBGetSignalDetails export: a card
 * that can be pulled out. While "gone.txt" lies beside the plug-in, the
 * export answers as for a device that is not open (0, the record zeroed);
 * otherwise it gives the status reading with the lock bits. */
#include "recording_plugin.c"

#include "device_signal_details.h"

static char gGone[4096];

__attribute__((constructor)) static void findGoneMarker(void) {
  char cwd[4000];
  if (getcwd(cwd, sizeof cwd) != NULL)
    snprintf(gGone, sizeof gGone, "%s/gone.txt", cwd);
}

KV_EXPORT int32_t KV_CALL DVBGetSignalDetails(TSignalDetails *Details) {
  uint8_t level = 0, quality = 0;
  int32_t locked;
  FILE *f;
  if (Details == NULL)
    return 0;
  memset(Details, 0, sizeof *Details);
  f = gGone[0] ? fopen(gGone, "r") : NULL;
  if (f != NULL) {
    fclose(f);
    return 0;
  }
  locked = DVBGetTunerStatus(&level, &quality);
  Details->Status =
      locked ? KV_DVB_HAS_SIGNAL | KV_DVB_HAS_CARRIER | KV_DVB_HAS_VITERBI | KV_DVB_HAS_SYNC | KV_DVB_HAS_LOCK
             : KV_DVB_HAS_SIGNAL;
  Details->Locked = locked != 0;
  Details->Level = level;
  Details->Quality = quality;
  Details->DeliverySystem = 5;
  return 1;
}
