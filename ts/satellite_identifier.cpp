#include "ts/satellite_identifier.h"

#include "ts/original_network_ids.h"

#include <algorithm>
#include <array>

namespace korvane::ts {

template <class T> bool SatelliteIdentifier::Table<T>::take(const SectionHeader &h, T content) {
  if (extension != h.extension || version != h.version || lastSection != h.lastSectionNumber) {
    // A new version (or another table) replaces what was held.
    extension = h.extension;
    version = h.version;
    lastSection = h.lastSectionNumber;
    sections.clear();
  }
  return sections.emplace(h.sectionNumber, std::move(content)).second;
}

void SatelliteIdentifier::reset() {
  patStreamId_.reset();
  nit_ = {};
  sdt_ = {};
  unreadable_ = 0;
  lastError_.clear();
  if (!(result_ == Identification{})) {
    result_ = {};
    ++revision_;
  }
}

void SatelliteIdentifier::addSection(uint16_t pid, std::span<const uint8_t> section) {
  if (section.empty() || !tableBelongsToPid(pid, section[0]))
    return;
  const uint8_t table = section[0];
  bool changed = false;
  std::string error;
  if (table == kPatTable) {
    const auto pat = parsePat(section);
    if (!pat)
      error = pat.error;
    else if (pat.value->header.current) {
      changed = patStreamId_ != pat.value->header.extension;
      patStreamId_ = pat.value->header.extension;
      changed = changed || !result_.patSeen;
    }
  } else if (table == kNitActualTable) {
    auto nit = parseNit(section);
    if (!nit)
      error = nit.error;
    else if (nit.value->header.current) {
      const SectionHeader header = nit.value->header;
      nit.value->header.body = {}; // the section's bytes are not kept
      changed = nit_.take(header, std::move(*nit.value));
    }
  } else if (table == kSdtActualTable) {
    auto sdt = parseSdt(section);
    if (!sdt)
      error = sdt.error;
    else if (sdt.value->header.current) {
      const SectionHeader header = sdt.value->header;
      sdt.value->header.body = {};
      changed = sdt_.take(header, std::move(*sdt.value));
    }
  }
  // Other tables (NIT other, SDT other, bouquets) say nothing of this stream.
  if (!error.empty()) {
    ++unreadable_;
    lastError_ = std::move(error);
  }
  if (changed)
    recompute();
}

void SatelliteIdentifier::recompute() {
  Identification r;
  r.patSeen = patStreamId_.has_value();
  r.nitSeen = !nit_.sections.empty();
  r.sdtSeen = !sdt_.sections.empty();
  r.nitComplete = nit_.complete();
  r.sdtComplete = sdt_.complete();
  r.transportStreamId = patStreamId_ ? patStreamId_ : sdt_.extension;

  std::vector<const NitTransport *> entries;
  for (const auto &[number, section] : nit_.sections) {
    if (!r.networkId)
      r.networkId = section.header.extension;
    if (r.networkName.empty() && section.networkName)
      r.networkName = *section.networkName;
    for (const NitTransport &entry : section.transports)
      entries.push_back(&entry);
  }

  // The positions the entries name, with how often, in the order met. A
  // table may hold thousands of entries naming as many positions, and it is
  // counted again with each section that changes it: each entry finds its
  // position's count by the position itself, never by a walk of those met.
  // A delivery's position lies within -1799 to 1800 (the descriptor's reader
  // refuses others).
  std::vector<std::pair<int, int>> named;
  std::array<uint16_t, 2 * 1800 + 1> namedAt{}; // position + 1800 to 1 + its place in named; 0: not met
  const NitTransport *own = nullptr;
  for (const NitTransport *entry : entries) {
    if (r.transportStreamId && entry->transportStreamId == *r.transportStreamId && !own)
      own = entry;
    if (!entry->delivery)
      continue;
    const int position = entry->delivery->positionTenthsEast;
    if (position < -1800 || position > 1800)
      continue;
    uint16_t &at = namedAt[static_cast<size_t>(position + 1800)];
    if (at == 0) {
      named.emplace_back(position, 1);
      at = static_cast<uint16_t>(named.size());
    } else {
      ++named[at - 1].second;
    }
  }
  r.entriesDisagree = named.size() > 1;
  if (own && own->delivery) {
    r.delivery = own->delivery;
    r.positionTenthsEast = own->delivery->positionTenthsEast;
  } else if (!named.empty()) {
    // No entry of this stream's own (or its id not known yet): the
    // position most entries name, the first of equals.
    r.positionTenthsEast = std::max_element(named.begin(), named.end(), [](const auto &a, const auto &b) {
                             return a.second < b.second;
                           })->first;
  }
  if (r.positionTenthsEast)
    r.source = PositionSource::Nit;

  if (!sdt_.sections.empty())
    r.originalNetworkId = sdt_.sections.begin()->second.originalNetworkId;
  else if (own)
    r.originalNetworkId = own->originalNetworkId;
  if (!r.positionTenthsEast && r.originalNetworkId) {
    r.positionTenthsEast = registeredPosition(*r.originalNetworkId);
    if (r.positionTenthsEast)
      r.source = PositionSource::OriginalNetworkId;
  }

  for (const auto &[number, section] : sdt_.sections)
    for (const SdtService &service : section.services)
      if (r.providers.size() < kMostProviders && !service.providerName.empty() &&
          std::find(r.providers.begin(), r.providers.end(), service.providerName) == r.providers.end())
        r.providers.push_back(service.providerName);

  if (!(r == result_)) {
    result_ = std::move(r);
    ++revision_;
  }
}

} // namespace korvane::ts
