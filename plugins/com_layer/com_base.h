#pragma once
// The little of COM that the card plug-ins use: identifiers, status codes,
// IUnknown and the class factory, initialisation, and creation of an
// in-process object by class identifier. Our runtime (libkvcom) finds the
// library that serves a class in the class table Device/com_classes.cfg
// ("{class identifier} = library file", one line each), loads it from the
// Device folder and asks its exported DllGetClassObject for a factory.

#include "device_api.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#define KV_COM_API __attribute__((visibility("default")))
#define STDMETHODCALLTYPE KV_CALL

typedef int32_t HRESULT;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// Creation contexts: an in-process server or handler.
constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;
constexpr uint32_t CLSCTX_INPROC_HANDLER = 0x2;

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  friend bool operator==(const GUID &a, const GUID &b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
};
static_assert(sizeof(GUID) == 16, "16-byte identifier");
typedef GUID IID;
typedef GUID CLSID;

// The registry form of an identifier: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
inline std::string guidText(const GUID &g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
public:
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(const IID &iid, void **object) = 0;
  virtual uint32_t STDMETHODCALLTYPE AddRef() = 0;
  virtual uint32_t STDMETHODCALLTYPE Release() = 0;

protected:
  ~IUnknown() = default; // objects go away through Release
};

class IClassFactory : public IUnknown {
public:
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, const IID &iid, void **object) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(int32_t lock) = 0;

protected:
  ~IClassFactory() = default;
};

// What an in-process server library exports.
typedef HRESULT(KV_CALL *TDllGetClassObject)(const CLSID &clsid, const IID &iid, void **object);

extern "C" {
// Initialises COM for the process; S_OK the first time, S_FALSE when already
// initialised. Each call is matched by one CoUninitialize.
KV_COM_API HRESULT KV_CALL CoInitialize(void *reserved);
// The last one unloads the server libraries loaded meanwhile.
KV_COM_API void KV_CALL CoUninitialize(void);
KV_COM_API HRESULT KV_CALL CoCreateInstance(const CLSID &clsid, IUnknown *outer, uint32_t context, const IID &iid,
                                            void **object);
}
