#include "ts/satellite_identifier.h"

#include "geometry/orbital_position.h"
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

bool SatelliteIdentifier::NitTable::repeated() const {
  return std::all_of(sections.begin(), sections.end(), [](const auto &s) { return s.second.repeated; });
}

const NitTransport *SatelliteIdentifier::NitTable::ownEntry(std::optional<uint16_t> streamId) {
  if (ownLookedUp && ownFor == streamId)
    return own;
  own = nullptr;
  if (streamId)
    for (auto it = sections.begin(); it != sections.end() && !own; ++it)
      for (const NitTransport &entry : it->second.content.transports)
        if (entry.transportStreamId == *streamId) {
          own = &entry;
          break;
        }
  ownLookedUp = true;
  ownFor = streamId;
  return own;
}

void SatelliteIdentifier::NitTable::derive() {
  networkName.reset();
  ownLookedUp = false;
  // The positions the entries name, with how often, in the order met. A
  // table may hold thousands of entries naming as many positions, and it is
  // counted again with each section that changes it: each entry finds its
  // position's count by the position itself, never by a walk of those met.
  // A delivery's position lies within -1799 to 1800 (the descriptor's reader
  // refuses others).
  std::vector<std::pair<int, int>> named;
  std::array<uint16_t, 2 * 1800 + 1> namedAt{}; // position + 1800 to 1 + its place in named; 0: not met
  for (const auto &[number, held] : sections) {
    if ((!networkName || networkName->empty()) && held.content.networkName)
      networkName = held.content.networkName;
    for (const NitTransport &entry : held.content.transports) {
      if (!entry.delivery)
        continue;
      const int position = entry.delivery->positionTenthsEast;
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
  }
  entriesDisagree = named.size() > 1;
  mostNamed.reset();
  if (!named.empty())
    mostNamed = std::max_element(named.begin(), named.end(), [](const auto &a, const auto &b) {
                  return a.second < b.second;
                })->first;
}

void SatelliteIdentifier::reset() {
  patStreamId_.reset();
  nits_.clear();
  sdt_ = {};
  unreadable_ = 0;
  lastError_.clear();
  if (!(result_ == Identification{})) {
    result_ = {};
    ++revision_;
  }
}

bool SatelliteIdentifier::takeNit(const SectionHeader &h, uint32_t crc, NitSection content) {
  // A section goes into every table with its numbers that lacks it or holds
  // the same one (a repetition).
  bool placed = false;
  bool changed = false;
  std::vector<NitTable *> lacking;
  for (NitTable &t : nits_) {
    if (t.networkId != h.extension || t.version != h.version || t.lastSection != h.lastSectionNumber)
      continue;
    const auto it = t.sections.find(h.sectionNumber);
    if (it == t.sections.end()) {
      lacking.push_back(&t);
    } else if (it->second.crc == crc) {
      placed = true;
      changed = changed || !it->second.repeated;
      it->second.repeated = true;
    }
  }
  for (size_t i = 0; i < lacking.size(); ++i) {
    // The content is copied only where more than one table takes it.
    NitTable &t = *lacking[i];
    t.sections.emplace(h.sectionNumber,
                       NitTable::Held{crc, false, i + 1 == lacking.size() ? std::move(content) : content});
    t.derive();
    placed = changed = true;
  }
  if (placed)
    return changed;

  // None took it: a table of another version, another network, or other
  // contents under the same numbers. A new version of a network's table
  // replaces it, unless it is the version that table replaced (two tables
  // taking turns) or one held already (contents that differ).
  const auto ofNetwork = [&](const NitTable &t) { return t.networkId == h.extension; };
  const auto sameVersion = [&](const NitTable &t) { return ofNetwork(t) && t.version == h.version; };
  const auto held = std::find_if(nits_.begin(), nits_.end(), ofNetwork);
  std::optional<uint8_t> previous;
  if (held != nits_.end() && held->previousVersion != h.version &&
      std::none_of(nits_.begin(), nits_.end(), sameVersion)) {
    previous = held->version;
    std::erase_if(nits_, ofNetwork);
  }
  if (nits_.size() >= kMostNitTables)
    return previous.has_value();
  NitTable &t = nits_.emplace_back();
  t.networkId = h.extension;
  t.version = h.version;
  t.lastSection = h.lastSectionNumber;
  t.previousVersion = previous;
  t.sections.emplace(h.sectionNumber, NitTable::Held{crc, false, std::move(content)});
  t.derive();
  return true;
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
      // The CRC's 4 bytes end the section (parseNit has seen them).
      const size_t at = section.size() - 4;
      const uint32_t crc =
          static_cast<uint32_t>(section[at]) << 24 | section[at + 1] << 16 | section[at + 2] << 8 | section[at + 3];
      changed = takeNit(header, crc, std::move(*nit.value));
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
  r.nitSeen = !nits_.empty();
  r.sdtSeen = !sdt_.sections.empty();
  r.nitComplete = r.nitSeen && std::all_of(nits_.begin(), nits_.end(), [](const NitTable &t) { return t.complete(); });
  r.nitRepeated = r.nitSeen && std::all_of(nits_.begin(), nits_.end(), [](const NitTable &t) { return t.repeated(); });
  r.sdtComplete = sdt_.complete();
  r.transportStreamId = patStreamId_ ? patStreamId_ : sdt_.extension;

  // What each table says of this stream: its own entry's position, or, with
  // no entry of its own (or its id not known yet), the position most of the
  // table's entries name.
  struct Says {
    const NitTable *table;
    const NitTransport *own;
    std::optional<int> position;
  };
  std::vector<Says> says;
  for (NitTable &t : nits_) {
    Says s{&t, t.ownEntry(r.transportStreamId), t.mostNamed};
    if (s.own && s.own->delivery)
      s.position = s.own->delivery->positionTenthsEast;
    says.push_back(s);
  }
  for (const Says &s : says)
    if (s.position && std::none_of(r.disagreeingPositions.begin(), r.disagreeingPositions.end(), [&](int p) {
          return sameSatellite(OrbitalPosition::wrapped(p), OrbitalPosition::wrapped(*s.position));
        }))
      r.disagreeingPositions.push_back(*s.position);
  if (r.disagreeingPositions.size() < 2)
    r.disagreeingPositions.clear();

  // The table that answers: the first that names a position, else the first.
  const auto answering = std::find_if(says.begin(), says.end(), [](const Says &s) { return s.position.has_value(); });
  const Says *main = answering != says.end() ? &*answering : says.empty() ? nullptr : &says.front();
  const NitTransport *own = main ? main->own : nullptr;
  if (main) {
    r.networkId = main->table->networkId;
    r.networkName = main->table->networkName.value_or(std::string());
    r.entriesDisagree = main->table->entriesDisagree;
    if (!r.tablesDisagree() && main->position) {
      r.positionTenthsEast = main->position;
      r.source = PositionSource::Nit;
      if (own && own->delivery)
        r.delivery = own->delivery;
    }
  }

  if (!sdt_.sections.empty())
    r.originalNetworkId = sdt_.sections.begin()->second.originalNetworkId;
  else if (own)
    r.originalNetworkId = own->originalNetworkId;
  if (!r.positionTenthsEast && !r.tablesDisagree() && r.originalNetworkId) {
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
