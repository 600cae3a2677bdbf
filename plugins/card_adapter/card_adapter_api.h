#pragma once
// The card vendor's adapter object as the COM card plug-in uses it: its class
// identifier and its two interfaces, known by their identifiers. Each
// operation sits at a fixed slot of its interface's table of operations
// (slots 0 to 2 are QueryInterface, AddRef and Release); slots the plug-in
// does not use are reserved. Every operation returns a COM status code.

#include "directshow.h"

constexpr CLSID CLSID_CardAdapter = {0xE82536A0, 0x94DA, 0x11D2, {0xA4, 0x63, 0x00, 0xA0, 0xC9, 0x5D, 0x30, 0x8D}};
constexpr IID IID_AdapterData = {0xB5AFA7F3, 0x2FBC, 0x4D66, {0xAD, 0x9C, 0xFF, 0x86, 0x16, 0x14, 0x1C, 0x26}};
constexpr IID IID_AdapterTuner = {0x4B39EB78, 0xD3CD, 0x4223, {0xB6, 0x82, 0x46, 0xAE, 0x66, 0x96, 0x81, 0x18}};

// Receives every passed packet: its PID (low 16 bits) and the 188 bytes of
// the transport-stream packet, valid only during the call. Returns 0.
typedef int32_t(KV_CALL *TPacketHandler)(uint32_t pid, const uint8_t *packet);

// The capability record: 56 bytes; the frontend kind (0 satellite, 1 cable,
// 2 terrestrial) in the word at byte 0, the reading flags in the word at 40.
constexpr uint32_t kCapabilitySize = 56;
constexpr uint32_t kCapBitErrorRate = 0x01;
constexpr uint32_t kCapQuality = 0x20;
constexpr uint32_t kCapLevel = 0x40;

#define KV_RESERVED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE Reserved##n() = 0

class IAdapterTuner : public IUnknown {
public:
  KV_RESERVED_SLOT(3);
  virtual HRESULT STDMETHODCALLTYPE SetSymbolRate(uint32_t ksps) = 0;                     // 4
  virtual HRESULT STDMETHODCALLTYPE SetLnbFrequency(uint32_t mhz) = 0;                    // 5
  virtual HRESULT STDMETHODCALLTYPE SetFecRate(uint32_t code) = 0;                        // 6: 1..5, 6 automatic
  virtual HRESULT STDMETHODCALLTYPE SetLnbSupply(uint32_t code) = 0;                      // 7: 1 13 V, 0 18 V, 10 off
  virtual HRESULT STDMETHODCALLTYPE SetTone(uint32_t on) = 0;                             // 8
  virtual HRESULT STDMETHODCALLTYPE SetDiseqc(uint32_t code) = 0;                         // 9: 0 none, 3..6 ports A..D
  virtual HRESULT STDMETHODCALLTYPE SetModulation(uint32_t code) = 0;                     // 10
  virtual HRESULT STDMETHODCALLTYPE Initialize() = 0;                                     // 11
  virtual HRESULT STDMETHODCALLTYPE Apply() = 0;                                          // 12
  virtual HRESULT STDMETHODCALLTYPE CheckLock() = 0;                                      // 13: success when locked
  virtual HRESULT STDMETHODCALLTYPE GetCapabilities(uint8_t *record, uint32_t *size) = 0; // 14
  KV_RESERVED_SLOT(15);
  KV_RESERVED_SLOT(16);
  KV_RESERVED_SLOT(17);
  virtual HRESULT STDMETHODCALLTYPE GetSignalQuality(uint32_t *quality) = 0; // 18
  KV_RESERVED_SLOT(19);
  KV_RESERVED_SLOT(20);
  virtual HRESULT STDMETHODCALLTYPE GetBitErrorRate(float *ber, int32_t count) = 0; // 21
  KV_RESERVED_SLOT(22);
  KV_RESERVED_SLOT(23);
  KV_RESERVED_SLOT(24);
  KV_RESERVED_SLOT(25);
  KV_RESERVED_SLOT(26);
  virtual HRESULT STDMETHODCALLTYPE SetFrequency(uint32_t khz) = 0;       // 27
  virtual HRESULT STDMETHODCALLTYPE SetTerrestrialMode(int32_t step) = 0; // 28
  KV_RESERVED_SLOT(29);
  KV_RESERVED_SLOT(30);
  KV_RESERVED_SLOT(31);
  KV_RESERVED_SLOT(32);
  KV_RESERVED_SLOT(33);
  KV_RESERVED_SLOT(34);
  KV_RESERVED_SLOT(35);
  virtual HRESULT STDMETHODCALLTYPE GetSignalLevel(uint32_t *level) = 0; // 36
  virtual HRESULT STDMETHODCALLTYPE SetBandwidth(uint32_t mhz) = 0;      // 37

protected:
  ~IAdapterTuner() = default;
};

class IAdapterData : public IUnknown {
public:
  KV_RESERVED_SLOT(3);
  KV_RESERVED_SLOT(4);
  KV_RESERVED_SLOT(5);
  KV_RESERVED_SLOT(6);
  KV_RESERVED_SLOT(7);
  KV_RESERVED_SLOT(8);
  KV_RESERVED_SLOT(9);
  KV_RESERVED_SLOT(10);
  KV_RESERVED_SLOT(11);
  KV_RESERVED_SLOT(12);
  KV_RESERVED_SLOT(13);
  KV_RESERVED_SLOT(14);
  KV_RESERVED_SLOT(15);
  KV_RESERVED_SLOT(16);
  virtual HRESULT STDMETHODCALLTYPE AddPid(uint32_t count, const int32_t *pids) = 0;    // 17
  virtual HRESULT STDMETHODCALLTYPE DeletePid(uint32_t count, const int32_t *pids) = 0; // 18
  KV_RESERVED_SLOT(19);
  KV_RESERVED_SLOT(20);
  KV_RESERVED_SLOT(21);
  KV_RESERVED_SLOT(22);
  KV_RESERVED_SLOT(23);
  KV_RESERVED_SLOT(24);
  KV_RESERVED_SLOT(25);
  KV_RESERVED_SLOT(26);
  KV_RESERVED_SLOT(27);
  KV_RESERVED_SLOT(28);
  KV_RESERVED_SLOT(29);
  KV_RESERVED_SLOT(30);
  KV_RESERVED_SLOT(31);
  KV_RESERVED_SLOT(32);
  KV_RESERVED_SLOT(33);
  KV_RESERVED_SLOT(34);
  KV_RESERVED_SLOT(35);
  virtual HRESULT STDMETHODCALLTYPE SetPacketHandler(TPacketHandler handler) = 0; // 36

protected:
  ~IAdapterData() = default;
};

#undef KV_RESERVED_SLOT
