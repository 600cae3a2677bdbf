#pragma once
// The card libraries' interface as the two library card plug-ins use it: the
// records, the classes and the free function of the full-featured card's
// library (ttdvbacc) and the budget card's library (ttlcdacc). Both libraries
// declare the same classes; BootARM and GetBEVersion exist only in the
// full-featured card's library, ResetInit only in the budget card's.
//
// Objects are allocated and constructed by the caller. DVB_ERROR 0 means
// success.

#include <cstddef>
#include <cstdint>
#include <string>

#define KV_CARD_API __attribute__((visibility("default")))

enum DVB_ERROR : int32_t { DVB_ERR_NONE = 0, DVB_ERR_FAILED = 1 };

enum _FRONTEND_TYPE : int32_t { FE_UNKNOWN = 0, FE_SATELLITE = 1, FE_CABLE = 2, FE_TERRESTRIAL = 3 };

// The filter kind, passed as a 32-bit value; its codes are the library's own.
typedef uint32_t FILTERTYPE;

// One tuning, seven 32-bit fields. The names are those of a satellite
// channel; cable and terrestrial frontends read fields 3 to 5 differently.
struct _CHANNEL_TYPE {
  uint32_t Frequency;  // kHz
  uint32_t Mode;       //
  uint32_t SymbolRate; // symbols/s (terrestrial: the auxiliary value)
  uint32_t LOF;        // oscillator kHz (cable: modulation, terrestrial: bandwidth)
  uint32_t Tone;       // 22 kHz tone 0 or 1 (cable: bandwidth)
  uint32_t Voltage;    // 13, 18 or 0 for supply off
  uint32_t FEC;        // code rate code, 0 automatic
};
static_assert(sizeof(_CHANNEL_TYPE) == 28, "seven 32-bit fields");

// Signal readings: 24 bytes; the bit error rate at byte 8, the level at 20.
struct _SIGNAL_TYPE {
  uint32_t Strength;
  uint32_t Noise;
  double BER;
  uint32_t Errors;
  uint8_t Level;
  uint8_t Reserved[3];
};
static_assert(sizeof(_SIGNAL_TYPE) == 24, "24-byte signal record");
static_assert(offsetof(_SIGNAL_TYPE, BER) == 8 && offsetof(_SIGNAL_TYPE, Level) == 20, "signal record layout");

// Firmware version: 40 bytes; the high 16 bits of the first field are the
// firmware variant.
struct _BE_VERSION {
  uint32_t Firmware;
  uint32_t Rest[9];
};
static_assert(sizeof(_BE_VERSION) == 40, "40-byte version record");

struct _LOCK_STATE {
  uint32_t Carrier;
  uint32_t Viterbi;
  uint32_t Sync;
};

// A folder path as the library takes it.
class CString {
public:
  explicit CString(std::string text) : text_(std::move(text)) {}
  const char *c_str() const { return text_.c_str(); }

private:
  std::string text_;
};

// Once per process, before any other call.
KV_CARD_API void InitDvbApiDll();

class KV_CARD_API CDVBCommon {
public:
  // Opens card `card`; 0 when there is no such card.
  static int OpenDevice(unsigned short card, const char *name, int flags);
  static void CloseDevice();
  static unsigned short GetNumberOfDevices();
};

class KV_CARD_API CDVBBoardControl {
public:
  CDVBBoardControl();
  // Loads the on-board processor's firmware from `folder` (with a trailing
  // separator).
  DVB_ERROR BootARM(CString *folder);
  DVB_ERROR GetBEVersion(_BE_VERSION &version);
  DVB_ERROR ResetInit();
  DVB_ERROR EnableDataDMA(int on);

private:
  uint32_t storage_;
};

class KV_CARD_API CDVBFrontend {
public:
  CDVBFrontend();
  DVB_ERROR Init();
  _FRONTEND_TYPE GetType();
  DVB_ERROR SetChannel(_CHANNEL_TYPE channel, int flags);
  DVB_ERROR SendDiSEqCMsg(unsigned char *message, unsigned char length, unsigned char option);
  DVB_ERROR GetState(int &lock, _SIGNAL_TYPE *signal, _LOCK_STATE *state);

private:
  uint8_t storage_[216];
};

struct CDVBTSFilterState;

// A packet filter. Once set, the library calls OnDataArrival on a thread of
// its own with each block of received data; a subclass replaces it (and the
// destructor) to take the data.
class KV_CARD_API CDVBTSFilter {
public:
  CDVBTSFilter();
  virtual ~CDVBTSFilter();
  virtual int32_t OnDataArrival(const uint8_t *data, int32_t size);

  DVB_ERROR SetFilter(FILTERTYPE type, unsigned short pid, unsigned char *arg1, unsigned char *arg2,
                      unsigned char arg3);
  DVB_ERROR ResetFilter();

  CDVBTSFilter(const CDVBTSFilter &) = delete;
  CDVBTSFilter &operator=(const CDVBTSFilter &) = delete;

private:
  CDVBTSFilterState *state_;
};
