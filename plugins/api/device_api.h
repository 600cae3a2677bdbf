/*
 * The device plug-in interface: the eight functions every plug-in in the
 * program's Device folder exports, the two records and the callback that cross
 * the boundary.
 *
 * The header is C and compiles as C and as C++. Records are byte-packed,
 * integers little-endian, characters 8-bit. Arguments narrower than 32 bits
 * travel in a full 32-bit slot and only their low byte or word is read, so
 * they are declared here as 32-bit slot types.
 *
 * Ownership: the caller owns every buffer it passes (the info record, the
 * DiSEqC bytes, the two status bytes); the tuning record travels by value; a
 * plug-in keeps nothing of the caller's except a filter callback.
 *
 * THE CONTRACT. Every plug-in keeps it and a caller may rely on nothing more.
 *
 * Order of calls. DVBGetInfo may be called at any time after the library is
 * loaded: before DVBOpen, while open, after a failed DVBOpen and after
 * DVBClose. DVBOpen once; when it fails, nothing else but DVBGetInfo (and
 * the optional DVBGetOpenError below) before the library is freed. When it
 * succeeds, DVBSetTuner, DVBSendDiSEqC, DVBGetTunerStatus, DVBAddFilter and
 * DVBDelFilter any number of times in any order, then DVBClose once, then the
 * library is freed. The caller makes its calls one at a time (from one
 * thread, or one after another); only filter callbacks run beside them. An
 * optional export says itself when it may be called.
 *
 * Results. A caller tests a result against 0 only: a success may be any
 * value the line below allows (one plug-in opens with 1, another with -1).
 *   DVBOpen            non-zero: the device is open; 0: it is not.
 *   DVBSetTuner        0: the card accepted the tuning (lock is read through
 *                      DVBGetTunerStatus); non-zero: refused.
 *   DVBSendDiSEqC      0: sent, or ignored (a card that acts on some
 *                      messages only); non-zero: failed.
 *   DVBAddFilter       a handle greater than 0: the filter delivers; 0: no
 *                      free slot, no callback, or the card refused it.
 *   DVBDelFilter       non-zero: the filter is deleted; 0: the handle is not
 *                      that of an active filter (0, negative, out of range,
 *                      never given out, already deleted) and nothing changed.
 *   DVBGetTunerStatus  non-zero: locked; 0: not locked or no reading. Writes
 *                      both bytes on every call (0 when there is no reading).
 *   DVBGetInfo         writes Signature 16, a Name terminated within its 256
 *                      bytes (nothing written after the terminator), the three
 *                      counts; FrontendType may be 0 until DVBOpen learned it.
 *
 * Filters. At most FilterCount filters are active at once: the
 * (FilterCount + 1)-th DVBAddFilter without a DVBDelFilter between returns 0.
 * Handles are FilterCount consecutive numbers of the plug-in's own, never 0;
 * a handle stays valid until DVBDelFilter or DVBClose and may then be given
 * out again.
 *
 * Callbacks. A filter's callback runs on a thread of the plug-in or of its
 * card layer, never inside an export on the caller's thread, and may run
 * beside the caller and beside other filters' callbacks. It should return
 * quickly: a card may deliver to every filter from one thread.
 *   When DVBDelFilter(Handle), called from outside any callback, has
 *   returned non-zero, no callback of that filter is running and none will
 *   run; when DVBClose has returned, none of any filter. A delivery under way
 *   ends before the call returns, so the caller may free what the callback
 *   uses as soon as it has.
 *   A callback may call one export: DVBDelFilter with its own Handle. That
 *   call returns non-zero at once, without waiting for the callback; the
 *   filter delivers nothing after the callback has returned, and its slot is
 *   free for a DVBAddFilter from then on (which may wait for that callback to
 *   return). A callback calls no other export.
 */
#ifndef KORVANE_DEVICE_API_H
#define KORVANE_DEVICE_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The calling convention of every export and of the filter callback: the
 * standard convention of 32-bit Windows libraries there, the platform's own C
 * convention everywhere else. */
#if defined(_WIN32) && !defined(_WIN64)
#define KV_CALL __stdcall
#else
#define KV_CALL
#endif

/* Marks a function as one of the plug-in's exports, undecorated. */
#if defined(_WIN32)
#define KV_EXPORT __declspec(dllexport)
#else
#define KV_EXPORT __attribute__((visibility("default")))
#endif

/* A byte argument in its 32-bit slot: only the low 8 bits are read. */
typedef uint32_t TByteArg;
/* A 16-bit argument in its 32-bit slot: only the low 16 bits are read. */
typedef uint32_t TWordArg;

#pragma pack(push, 1)

/* Filled by DVBGetInfo; 260 bytes, allocated by the caller. */
typedef struct TDeviceInfo {
  uint8_t Signature;    /* always 16 */
  char Name[256];       /* zero-terminated device name, at most 255 characters */
  uint8_t DeviceCount;  /* cards the plug-in can see */
  uint8_t FrontendType; /* 0 unknown, 1 satellite, 2 cable, 3 terrestrial */
  uint8_t FilterCount;  /* filter slots the plug-in offers */
} TDeviceInfo;

/* Passed to DVBSetTuner by value; 25 bytes. */
typedef struct TTunerParams {
  uint32_t Frequency;  /* transponder frequency, kHz */
  uint8_t Mode;        /* always 2 from the program */
  uint32_t SymbolRate; /* symbols per second */
  uint32_t LOF;        /* local oscillator of the LNB in use, kHz */
  int32_t Tone22k;     /* 0 tone off, anything else on (the program sends -1) */
  uint8_t Voltage;     /* 13, 18, or 0 for supply off */
  uint8_t FEC;         /* code rate code, 0 automatic */
  uint8_t Modulation;  /* cable frontends only */
  uint8_t Bandwidth;   /* terrestrial (and, for the library plug-ins, cable) */
  int32_t Aux;         /* terrestrial frontends only */
} TTunerParams;

#pragma pack(pop)

/* Delivers filtered data: Data is valid only during the call, Size may be 0,
 * Handle is the one DVBAddFilter returned. Runs on a plug-in's thread (see
 * the contract above for what it may call). */
typedef int32_t(KV_CALL *TFilterCallback)(const uint8_t *Data, int32_t Size, int32_t Handle);

/* The eight exports, as function types. */
typedef int32_t(KV_CALL *TDVBOpen)(int32_t DeviceIndex);
typedef void(KV_CALL *TDVBClose)(void);
typedef void(KV_CALL *TDVBGetInfo)(TDeviceInfo *Info);
typedef int32_t(KV_CALL *TDVBSetTuner)(TTunerParams Params);
typedef int32_t(KV_CALL *TDVBSendDiSEqC)(const uint8_t *Message, TByteArg Length, TByteArg Option);
typedef int32_t(KV_CALL *TDVBAddFilter)(TWordArg PID, TFilterCallback Callback, TByteArg FilterType,
                                        uint8_t *FilterArg1, uint8_t *FilterArg2, TByteArg FilterArg3);
typedef int32_t(KV_CALL *TDVBDelFilter)(int32_t Handle);
typedef int32_t(KV_CALL *TDVBGetTunerStatus)(uint8_t *Level, uint8_t *Quality);

/* An optional export beside the eight: why the last DVBOpen failed, in words
 * the user can act on ("no /dev/dvb/adapter0: is the card plugged in and its
 * driver loaded?"). It writes the text, UTF-8 and zero-terminated, into Text
 * (Size bytes, owned by the caller; a longer text is cut to Size - 1 bytes)
 * and returns the whole text's length in bytes, without the terminator, as
 * snprintf does; Text may be null when Size is 0. It returns 0 and writes an
 * empty text when the last DVBOpen succeeded or none was made. Call it from
 * the thread that calls DVBOpen, before any other export.
 *
 * A plug-in need not offer it: the program looks it up by name
 * (KV_OPEN_ERROR_EXPORT) after binding the eight, and a plug-in without it is
 * loaded and used as before, its failed open told without a reason of its
 * own. DVBOpen's result keeps its meaning. */
typedef int32_t(KV_CALL *TDVBGetOpenError)(char *Text, int32_t Size);
#define KV_OPEN_ERROR_EXPORT "DVBGetOpenError"

/* The signature every plug-in writes into TDeviceInfo.Signature. */
#define KV_DEVICE_SIGNATURE 16

/* Declarations a plug-in's sources include to define the exports. */
#ifdef KV_DEFINE_EXPORTS
KV_EXPORT int32_t KV_CALL DVBOpen(int32_t DeviceIndex);
KV_EXPORT void KV_CALL DVBClose(void);
KV_EXPORT void KV_CALL DVBGetInfo(TDeviceInfo *Info);
KV_EXPORT int32_t KV_CALL DVBSetTuner(TTunerParams Params);
KV_EXPORT int32_t KV_CALL DVBSendDiSEqC(const uint8_t *Message, TByteArg Length, TByteArg Option);
KV_EXPORT int32_t KV_CALL DVBAddFilter(TWordArg PID, TFilterCallback Callback, TByteArg FilterType, uint8_t *FilterArg1,
                                       uint8_t *FilterArg2, TByteArg FilterArg3);
KV_EXPORT int32_t KV_CALL DVBDelFilter(int32_t Handle);
KV_EXPORT int32_t KV_CALL DVBGetTunerStatus(uint8_t *Level, uint8_t *Quality);
/* Optional; see TDVBGetOpenError. */
KV_EXPORT int32_t KV_CALL DVBGetOpenError(char *Text, int32_t Size);
#endif

/* What DVBGetOpenError does with the plug-in's reason (null or empty when
 * there is none): the text into Text, cut to fit, and its whole length. */
static inline int32_t KvCopyOpenError(const char *Reason, char *Text, int32_t Size) {
  size_t length = 0, copied;
  while (Reason != NULL && Reason[length] != '\0')
    ++length;
  if (Text != NULL && Size > 0) {
    copied = length < (size_t)Size - 1 ? length : (size_t)Size - 1;
    for (size_t i = 0; i < copied; ++i)
      Text[i] = Reason[i];
    Text[copied] = '\0';
  }
  return length > INT32_MAX ? INT32_MAX : (int32_t)length;
}

/* The record layouts, proven where the compiler can. */
#if defined(__cplusplus)
#define KV_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define KV_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
KV_STATIC_ASSERT(sizeof(TDeviceInfo) == 260, "TDeviceInfo is 260 bytes");
KV_STATIC_ASSERT(offsetof(TDeviceInfo, Signature) == 0, "Signature at 0");
KV_STATIC_ASSERT(offsetof(TDeviceInfo, Name) == 1, "Name at 1");
KV_STATIC_ASSERT(offsetof(TDeviceInfo, DeviceCount) == 257, "DeviceCount at 257");
KV_STATIC_ASSERT(offsetof(TDeviceInfo, FrontendType) == 258, "FrontendType at 258");
KV_STATIC_ASSERT(offsetof(TDeviceInfo, FilterCount) == 259, "FilterCount at 259");
KV_STATIC_ASSERT(sizeof(TTunerParams) == 25, "TTunerParams is 25 bytes");
KV_STATIC_ASSERT(offsetof(TTunerParams, Frequency) == 0, "Frequency at 0");
KV_STATIC_ASSERT(offsetof(TTunerParams, Mode) == 4, "Mode at 4");
KV_STATIC_ASSERT(offsetof(TTunerParams, SymbolRate) == 5, "SymbolRate at 5");
KV_STATIC_ASSERT(offsetof(TTunerParams, LOF) == 9, "LOF at 9");
KV_STATIC_ASSERT(offsetof(TTunerParams, Tone22k) == 13, "Tone22k at 13");
KV_STATIC_ASSERT(offsetof(TTunerParams, Voltage) == 17, "Voltage at 17");
KV_STATIC_ASSERT(offsetof(TTunerParams, FEC) == 18, "FEC at 18");
KV_STATIC_ASSERT(offsetof(TTunerParams, Modulation) == 19, "Modulation at 19");
KV_STATIC_ASSERT(offsetof(TTunerParams, Bandwidth) == 20, "Bandwidth at 20");
KV_STATIC_ASSERT(offsetof(TTunerParams, Aux) == 21, "Aux at 21");
KV_STATIC_ASSERT(sizeof(TByteArg) == 4 && sizeof(TWordArg) == 4, "narrow arguments take a 32-bit slot");
#undef KV_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif /* KORVANE_DEVICE_API_H */
