#pragma once
// The filter graph manager and the filter interface as far as the card
// plug-ins use them: a graph that hosts filters, and a filter that can be
// asked for its other interfaces.

#include "com_base.h"

class IFilterGraph;

class IBaseFilter : public IUnknown {
public:
  // Told by a graph when the filter joins it (graph set) or leaves it (null).
  virtual HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph *graph, const wchar_t *name) = 0;

protected:
  ~IBaseFilter() = default;
};

class IFilterGraph : public IUnknown {
public:
  // Adds `filter` (held until the graph goes away); `name` may be null.
  virtual HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter *filter, const wchar_t *name) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter *filter) = 0;

protected:
  ~IFilterGraph() = default;
};

class IGraphBuilder : public IFilterGraph {
protected:
  ~IGraphBuilder() = default;
};

constexpr CLSID CLSID_FilterGraph = {0xE436EBB3, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr IID IID_IGraphBuilder = {0x56A868A9, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr IID IID_IFilterGraph = {0x56A8689F, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr IID IID_IBaseFilter = {0x56A86895, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
