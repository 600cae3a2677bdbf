// Our COM runtime: process-wide initialisation, creation of in-process objects
// from the libraries the class table names, and the filter graph manager,
// which it serves itself. Every call is recorded for tests.

#include "com_base.h"
#include "directshow.h"

#include "call_log.h"
#include "standin_settings.h"

#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <vector>

using namespace korvane::standin;

namespace {

constexpr char kClassTable[] = "com_classes.cfg";

CallLog gLog;

std::mutex gMutex;
// Counts CoInitialize calls not yet matched by CoUninitialize; it never goes below zero, so an
// unmatched CoUninitialize does nothing.
int gInitCount = 0;
// Holds one entry per successful dlopen, duplicates included. The loader counts opens of the same
// file, so each entry gets its own dlclose at the last CoUninitialize.
std::vector<void *> gServers; // libraries loaded since the first CoInitialize

// The filter graph manager: hosts filters and holds them until it goes away.
class FilterGraph final : public IGraphBuilder {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(const IID &iid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    // IGraphBuilder derives in a single line from IFilterGraph and IUnknown, so one pointer
    // answers all three identifiers.
    if (iid == IID_IUnknown || iid == IID_IFilterGraph || iid == IID_IGraphBuilder) {
      *object = static_cast<IGraphBuilder *>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t STDMETHODCALLTYPE AddRef() override { return ++references_; }
  uint32_t STDMETHODCALLTYPE Release() override {
    const uint32_t left = --references_;
    if (left == 0) {
      gLog.record("FilterGraph.Release(last)");
      delete this;
    }
    return left;
  }

  HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter *filter, const wchar_t *name) override {
    gLog.record(std::string("AddFilter(") + (filter ? "filter" : "null") + "," + (name ? "name" : "null") + ")");
    if (filter == nullptr)
      return E_POINTER;
    // The filter is held only once it has accepted the join; a failed join leaves the graph
    // holding nothing. Adding the same filter twice stores it twice, and each RemoveFilter drops
    // one of the copies.
    const HRESULT joined = filter->JoinFilterGraph(this, name);
    if (FAILED(joined))
      return joined;
    filter->AddRef();
    filters_.push_back(filter);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter *filter) override {
    for (auto it = filters_.begin(); it != filters_.end(); ++it) {
      if (*it == filter) {
        // The entry is erased before the filter is told to leave and is released, so the loop
        // never touches an iterator after the erase.
        filters_.erase(it);
        filter->JoinFilterGraph(nullptr, nullptr);
        filter->Release();
        return S_OK;
      }
    }
    return E_INVALIDARG;
  }

private:
  // Reached only through the last Release; it tells each hosted filter to leave and drops the
  // reference AddFilter took.
  ~FilterGraph() {
    for (IBaseFilter *filter : filters_) {
      filter->JoinFilterGraph(nullptr, nullptr);
      filter->Release();
    }
  }

  // The creator's reference.
  uint32_t references_ = 1;
  std::vector<IBaseFilter *> filters_;
};

class GraphFactory final : public IClassFactory {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(const IID &iid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is a static object that is never deleted, so its count is fixed at 1.
  uint32_t STDMETHODCALLTYPE AddRef() override { return 1; }
  uint32_t STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, const IID &iid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
      return CLASS_E_NOAGGREGATION;
    auto *graph = new FilterGraph;
    // Example: the graph starts at 1 and a successful query raises it to 2, then Release leaves
    // the caller's 1. If the query fails, Release drops the count to 0 and deletes the graph.
    const HRESULT hr = graph->QueryInterface(iid, object);
    graph->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(int32_t) override { return S_OK; }
} gGraphFactory;

// The Device folder's file `name`, as an absolute path.
std::string devicePath(const std::string &name) {
  return (std::filesystem::current_path() / deviceFile(name)).string();
}

} // namespace

KV_STANDIN_LOG_EXPORTS(gLog)

extern "C" {

KV_COM_API HRESULT KV_CALL DllGetClassObject(const CLSID &clsid, const IID &iid, void **object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  // Only the filter graph class is served here; any other class identifier is refused.
  if (!(clsid == CLSID_FilterGraph))
    return CLASS_E_CLASSNOTAVAILABLE;
  return gGraphFactory.QueryInterface(iid, object);
}

KV_COM_API HRESULT KV_CALL CoInitialize(void *) {
  gLog.record("CoInitialize()");
  std::lock_guard<std::mutex> lock(gMutex);
  // The comparison uses the count before the increment, so only the first call sees 0 and returns
  // S_OK.
  return gInitCount++ == 0 ? S_OK : S_FALSE;
}

KV_COM_API void KV_CALL CoUninitialize(void) {
  gLog.record("CoUninitialize()");
  std::lock_guard<std::mutex> lock(gMutex);
  if (gInitCount == 0 || --gInitCount > 0)
    return;
  for (void *server : gServers)
    ::dlclose(server);
  gServers.clear();
}

KV_COM_API HRESULT KV_CALL CoCreateInstance(const CLSID &clsid, IUnknown *outer, uint32_t context, const IID &iid,
                                            void **object) {
  // The call is recorded before any check, so rejected calls appear in the log too.
  gLog.record("CoCreateInstance(" + guidText(clsid) + "," + std::to_string(context) + "," + guidText(iid) + ")");
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  // Exceptions from loading the table, from the path functions or from string allocation become
  // E_FAIL instead of crossing the C interface.
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gInitCount == 0)
      return CO_E_NOTINITIALIZED;
    // At least one in-process bit must be set; a context of 0x4 alone is treated as an
    // unregistered class.
    if ((context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) == 0)
      return REGDB_E_CLASSNOTREG;
    // The table is keyed by the braced upper-case identifier text; a class without an entry yields
    // the empty default.
    const std::string library = StandinSettings::load(deviceFile(kClassTable)).text(guidText(clsid), "");
    if (library.empty())
      return REGDB_E_CLASSNOTREG;
    // Only a regular file is handed to the loader, which would wait on a
    // named pipe for ever.
    const std::string path = devicePath(library);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return REGDB_E_CLASSNOTREG;
    void *server = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (server == nullptr)
      return REGDB_E_CLASSNOTREG;
    // The handle is recorded before the export lookup, so a library without DllGetClassObject is
    // still closed by the last CoUninitialize.
    gServers.push_back(server);
    auto getClassObject = reinterpret_cast<TDllGetClassObject>(::dlsym(server, "DllGetClassObject"));
    if (getClassObject == nullptr)
      return REGDB_E_CLASSNOTREG;
    IClassFactory *factory = nullptr;
    const HRESULT got = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void **>(&factory));
    // A success code that comes with a null factory is reported as E_FAIL.
    if (FAILED(got) || factory == nullptr)
      return FAILED(got) ? got : E_FAIL;
    const HRESULT created = factory->CreateInstance(outer, iid, object);
    // The created object keeps its own reference, so the factory can be released at once.
    factory->Release();
    return created;
  } catch (...) {
    return E_FAIL;
  }
}

} // extern "C"
