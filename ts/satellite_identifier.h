#pragma once
// Which satellite a transport stream comes from, from its tables: the
// orbital position in the satellite delivery descriptor of this transport
// stream's entry in the network information table of its own network (NIT
// actual), with the network's name, the ids, this stream's delivery entry
// and the providers of its services. Without such a descriptor, the
// original_network_id may give a probable position (original_network_ids.h).
// The tables of other networks (NIT other) never set the position.
//
// A stream may carry more than one NIT actual: tables of two network ids,
// two tables that take turns with their versions, or sections with the same
// numbers and other contents. Each is held as a table of its own, and when
// they name different satellites for this stream there is no position but
// a disagreement, whatever came first.

#include "ts/psi_tables.h"

#include <bitset>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvane::ts {

enum class PositionSource {
  None,              // no position known
  Nit,               // a satellite delivery descriptor of the NIT actual
  OriginalNetworkId, // the registered position of the original_network_id: probable
};

constexpr size_t kMostProviders = 5;

struct Identification {
  std::optional<int> positionTenthsEast;
  PositionSource source = PositionSource::None;
  // The NIT actual's entries name more than one position; the position is
  // this stream's own entry's (or the most named, while the stream's id is
  // not known).
  bool entriesDisagree = false;
  std::optional<uint16_t> networkId;
  std::string networkName;
  std::optional<uint16_t> originalNetworkId;
  std::optional<uint16_t> transportStreamId;
  std::optional<SatelliteDelivery> delivery; // this stream's entry in the NIT actual
  std::vector<std::string> providers;        // distinct, in the SDT's order, at most 5
  // Empty, or the positions of different satellites that the NIT actual
  // tables of this stream name for it, in the order the tables came: the
  // tables disagree, and no position is given.
  std::vector<int> disagreeingPositions;

  bool patSeen = false;
  bool nitSeen = false;     // a section of the NIT actual
  bool sdtSeen = false;     // a section of the SDT actual
  bool nitComplete = false; // every section of each NIT actual's current version
  bool sdtComplete = false;
  // Every section of each NIT actual came a second time: the PID has come
  // round once, so another table on it would have shown by now.
  bool nitRepeated = false;

  // Both tables whole and the NIT come round: nothing more will come.
  bool complete() const { return nitComplete && nitRepeated && sdtComplete; }
  bool tablesDisagree() const { return !disagreeingPositions.empty(); }
  bool operator==(const Identification &) const = default;
};

class SatelliteIdentifier {
public:
  // One whole section with a good CRC, as it came on `pid`. Sections of
  // other tables, of a version not yet current, or that cannot be read are
  // passed over (the last reason is kept).
  void addSection(uint16_t pid, std::span<const uint8_t> section);
  // Forgets every table (a new tune).
  void reset();

  const Identification &result() const { return result_; }
  // Counts every change of the result, so a caller sees whether to redraw.
  uint64_t revision() const { return revision_; }
  const std::string &lastError() const { return lastError_; }
  uint64_t unreadableSections() const { return unreadable_; }

  // At most this many NIT actual tables are held at once; sections that
  // would start another are passed over.
  static constexpr size_t kMostNitTables = 4;

private:
  // One NIT actual as held: the sections of one version, by number, each
  // with its CRC (which tells a repetition from another section with the
  // same numbers), and what its entries say, worked out when it changes.
  struct NitTable {
    struct Held {
      uint32_t crc = 0;
      bool repeated = false;
      NitSection content;
    };
    NitTable() = default;
    NitTable(const NitTable &) = delete; // `own` points into sections
    NitTable &operator=(const NitTable &) = delete;

    uint16_t networkId = 0;
    uint8_t version = 0;
    uint8_t lastSection = 0;
    // The version this network's table had before this one replaced it.
    std::optional<uint8_t> previousVersion;
    std::map<uint8_t, Held> sections;
    std::optional<std::string> networkName;
    std::optional<int> mostNamed; // the position most entries name, the first of equals
    bool entriesDisagree = false;

    bool complete() const { return sections.size() == size_t(lastSection) + 1; }
    bool repeated() const;
    void derive();
    // The first entry of the stream `streamId`, or null; looked up again
    // only when the table or the id has changed since.
    const NitTransport *ownEntry(std::optional<uint16_t> streamId);

  private:
    bool ownLookedUp = false;
    std::optional<uint16_t> ownFor;
    const NitTransport *own = nullptr;
  };

  // The sections of one table's current version, by section number.
  template <class T> struct Table {
    std::optional<uint16_t> extension;
    uint8_t version = 0;
    uint8_t lastSection = 0;
    std::map<uint8_t, T> sections;
    bool complete() const { return extension && sections.size() == size_t(lastSection) + 1; }
    // Takes a section; false when it is one already held.
    bool take(const SectionHeader &h, T content);
  };

  // Places a NIT actual section; true when a table changed.
  bool takeNit(const SectionHeader &h, uint32_t crc, NitSection content);
  void recompute();

  std::optional<uint16_t> patStreamId_;
  std::list<NitTable> nits_; // in the order the tables came; a list, so none moves
  Table<SdtSection> sdt_;
  Identification result_;
  uint64_t revision_ = 0;
  uint64_t unreadable_ = 0;
  std::string lastError_;
};

} // namespace korvane::ts
