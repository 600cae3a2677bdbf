// Every reader of outside input fed the worst cases of 1, 4 and 16 MiB that
// were found for it: long runs of '&', punctuation, quotes, commas, digits
// and nesting, lines of one kind by the hundred thousand, and transport
// streams whose tables change with every section. Each reader must take time
// in proportion to its input: the time per MiB (the s_per_MiB column, and
// the inverse of bytes_per_second) stays the same from 1 to 16 MiB.
//
// The inputs are made in memory and read as the readers get them from a file
// or a filter: a list as its text (with the format guess the import makes
// first), a transport stream in the simulated device's 4096-byte blocks.

#include "sun/city_table.h"
#include "ts/stream_reader.h"
#include "ts_streams.h"
#include "tuner/dvbv5_table.h"
#include "tuner/ini_profile.h"
#include "tuner/satellites_xml.h"
#include "tuner/transponder_file.h"
#include "tuner/transponder_import.h"
#include "tuner/transponder_list_files.h"
#include "tuner/vdr_channels.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace korvane;
namespace ts = korvane::ts;
namespace streams = korvane::test::ts_streams;

constexpr int64_t kMiB = 1024 * 1024;
constexpr PositionTenths k19E = 192;

// `piece` repeated until the text holds `bytes`, between `head` and `tail`.
std::string filled(size_t bytes, const std::string &head, const std::string &piece, const std::string &tail) {
  std::string out = head;
  out.reserve(bytes + piece.size() + tail.size());
  while (out.size() + tail.size() < bytes)
    out += piece;
  return out + tail;
}

// Reads `make(size)` with `read` as often as the library asks; the bytes
// read per second and the seconds per MiB are reported.
template <typename Make, typename Read> void readerBench(benchmark::State &state, Make make, Read read) {
  const std::string input = make(static_cast<size_t>(state.range(0)));
  for (auto _ : state)
    read(input);
  const auto bytes = static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size());
  state.SetBytesProcessed(bytes);
  state.counters["s_per_MiB"] =
      benchmark::Counter(static_cast<double>(bytes) / kMiB, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The three sizes, and milliseconds for every row.
void sizes(benchmark::internal::Benchmark *b) {
  b->Arg(kMiB)->Arg(4 * kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);
}

// --- transponder lists, as the import reads them ---------------------------

void readXml(const std::string &text) {
  TransponderSet set;
  benchmark::DoNotOptimize(guessListFormat(text));
  benchmark::DoNotOptimize(readSatellitesXml(text, "satellites.xml", k19E, set));
  benchmark::DoNotOptimize(set.take());
}

void readVdr(const std::string &text) {
  TransponderSet set;
  benchmark::DoNotOptimize(guessListFormat(text));
  readVdrChannels(text, "channels.conf", k19E, set);
  benchmark::DoNotOptimize(set.take());
}

void readDvbv5(const std::string &text) {
  TransponderSet set;
  benchmark::DoNotOptimize(guessListFormat(text));
  readDvbv5Table(text, "S19.2E", set);
  benchmark::DoNotOptimize(set.take());
}

const std::string kSatOpen = "<satellites>\n<sat name=\"Astra\" position=\"192\">\n";
const std::string kSatClose = "</sat>\n</satellites>\n";

// One attribute made of '&' without a ';'.
std::string xmlAmpersands(size_t n) {
  return filled(n, kSatOpen + "<transponder frequency=\"", "&", "\"/>\n" + kSatClose);
}
// References that almost end: "&#1234567" and "&amp" without their ';'.
std::string xmlHalfReferences(size_t n) {
  return filled(n, kSatOpen + "<transponder frequency=\"", "&#1234567&amp&", "\"/>\n" + kSatClose);
}
// A transponder of one attribute quoted with '"' and holding every other
// quote, then thousands of attributes in one tag.
std::string xmlQuotes(size_t n) {
  return filled(n, kSatOpen + "<transponder", " a='\"\"' b=\"''\"", "/>\n" + kSatClose);
}
// Elements nested without end, each a <sat> at the position.
std::string xmlNesting(size_t n) { return filled(n, "<satellites>\n", "<sat position=\"192\"><x>", kSatClose); }
// Transponders that are each left out, every one with a warning.
std::string xmlLeftOut(size_t n) {
  return filled(n, kSatOpen, "<transponder frequency=\"1\" symbol_rate=\"2\" polarization=\"9\"/>\n", kSatClose);
}
// Comments, processing instructions and declarations back to back, and
// markup characters in character data.
std::string xmlPunctuation(size_t n) { return filled(n, kSatOpen, "<!-- - -- --><?x ?? ?><!x>]]>>&;&;", kSatClose); }
// A number of a million digits.
std::string xmlDigits(size_t n) { return filled(n, kSatOpen + "<transponder frequency=\"", "9", "\"/>\n" + kSatClose); }

// The parameters field made of '!'.
std::string vdrBangs(size_t n) { return filled(n, "Name:11727:", "!", ":S19.2E:27500:0:0:0:0:0:0:0:0\n"); }
// A line of nothing but ':' after its source.
std::string vdrColons(size_t n) { return filled(n, "Name:11727:HC34S0:S19.2E:27500", ":", "\n"); }
// Parameters of a code rate of a million digits.
std::string vdrDigits(size_t n) { return filled(n, "Name:11727:HC", "3", ":S19.2E:27500:0:0:0:0:0:0:0:0\n"); }
// Letters with numbers, every one of them read.
std::string vdrLetters(size_t n) { return filled(n, "Name:11727:", "H1C34S0M2", ":S19.2E:27500:0:0:0:0:0:0:0:0\n"); }
// Channels of the position that are each left out.
std::string vdrLeftOut(size_t n) { return filled(n, "", "N,a;m:1:!:S19.2E:1:0:0:0:0:0:0:0:0\n", ""); }

// Entries by the hundred thousand, each left out.
std::string dvbv5Entries(size_t n) { return filled(n, "", "[C]\nFREQUENCY = 1\n", ""); }
// A line made of '=' after its key.
std::string dvbv5Equals(size_t n) { return filled(n, "[CHANNEL]\nFREQUENCY", "=", "\n"); }
// A frequency of a million digits.
std::string dvbv5Digits(size_t n) { return filled(n, "[CHANNEL]\nFREQUENCY = ", "1", "\n"); }
// Lines that are no entry: only the first is named.
std::string dvbv5Stray(size_t n) { return filled(n, "[CHANNEL]\n", "[\n==\n#\nFREQUENCY\n", ""); }

BENCHMARK_CAPTURE(readerBench, xml_ampersands, xmlAmpersands, readXml)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, xml_half_references, xmlHalfReferences, readXml)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, xml_quotes, xmlQuotes, readXml)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, xml_nesting, xmlNesting, readXml)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, xml_left_out, xmlLeftOut, readXml)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, xml_punctuation, xmlPunctuation, readXml)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, xml_digits, xmlDigits, readXml)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, vdr_bangs, vdrBangs, readVdr)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, vdr_colons, vdrColons, readVdr)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, vdr_digits, vdrDigits, readVdr)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, vdr_letters, vdrLetters, readVdr)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, vdr_left_out, vdrLeftOut, readVdr)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, dvbv5_entries, dvbv5Entries, readDvbv5)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, dvbv5_equals, dvbv5Equals, readDvbv5)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, dvbv5_digits, dvbv5Digits, readDvbv5)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, dvbv5_stray, dvbv5Stray, readDvbv5)->Apply(sizes);

// --- chart pages ------------------------------------------------------------

void readPage(const std::string &text) { benchmark::DoNotOptimize(readChartPage(text)); }

// Frequency lines past the most a file holds, each row waiting for its
// symbol-rate line.
std::string pageMarkers(size_t n) {
  return filled(n, "<html>\n", std::string(kFrequencyMarker) + "1 V</b><br>tp\n", "");
}
// One line of markers, none of them ended.
std::string pageMarkerLine(size_t n) { return filled(n, "<html>\n", kFrequencyMarker, "\n"); }
// The marker less its last character, over and over: every place could
// start one.
std::string pageNearMarkers(size_t n) {
  const std::string marker = kFrequencyMarker;
  return filled(n, "", marker.substr(0, marker.size() - 1), "\n");
}
// Symbol-rate lines of dashes and digits.
std::string pageRates(size_t n) {
  return filled(n, "", std::string(kFrequencyMarker) + "1 V</b><br>tp\n\n\n\n\n" + kSymbolRateMarker + "2-----\n", "");
}

BENCHMARK_CAPTURE(readerBench, page_markers, pageMarkers, readPage)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, page_marker_line, pageMarkerLine, readPage)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, page_near_markers, pageNearMarkers, readPage)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, page_rates, pageRates, readPage)->Apply(sizes);

// --- INI profiles (transponder files and settings) --------------------------

void readProfile(const std::string &text) {
  const IniProfile profile = IniProfile::parse(text);
  benchmark::DoNotOptimize(readTransponderRows(profile));
}

// Rows by the ten thousand, with a count that says more.
std::string iniRows(size_t n) {
  std::string out = "[DVB]\r\n0=2147483647\r\n";
  for (int k = 1; out.size() < n; ++k)
    out += std::to_string(k) + "=11727,V,27500,,,,,,,,,34\r\n";
  return out;
}
// Sections by the hundred thousand.
std::string iniSections(size_t n) { return filled(n, "", "[DVB]\r\n[dvb ]\r\n", ""); }
// Keys of a thousand characters that differ only at their ends.
std::string iniLongKeys(size_t n) {
  std::string out = "[DVB]\r\n";
  for (int k = 0; out.size() < n; ++k)
    out += std::string(1000, 'k') + std::to_string(k) + "=1\r\n";
  return out;
}
// Lines of blanks between keys, and a key made of '='.
std::string iniBlanks(size_t n) { return filled(n, "[DVB]\r\n", " \t\r\n\r\n;\r\n==\r\n", "0=1\r\n"); }
// A row of commas and digits.
std::string iniCommas(size_t n) { return filled(n, "[DVB]\r\n0=1\r\n1=1", ",1", "\r\n"); }

BENCHMARK_CAPTURE(readerBench, ini_rows, iniRows, readProfile)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, ini_sections, iniSections, readProfile)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, ini_long_keys, iniLongKeys, readProfile)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, ini_blanks, iniBlanks, readProfile)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, ini_commas, iniCommas, readProfile)->Apply(sizes);

// --- the city table ---------------------------------------------------------

void readCities(const std::string &text) { benchmark::DoNotOptimize(parseCityTable(text)); }

// Good rows.
std::string cityRows(size_t n) { return filled(n, "", "Country\tRegion\tCity\t56,46\t-37,08\n", ""); }
// A line of tabs.
std::string cityTabs(size_t n) { return filled(n, "", "\t", "\n"); }
// Bad lines past the most that are named.
std::string cityBadLines(size_t n) { return filled(n, "", "C\t\tX\t9,,9\t1\n", ""); }
// A coordinate of a million digits, and one of blanks.
std::string cityDigits(size_t n) { return filled(n, "C\tR\tX\t", "1", "\t" + std::string(1000, ' ') + "\n"); }

BENCHMARK_CAPTURE(readerBench, city_rows, cityRows, readCities)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, city_tabs, cityTabs, readCities)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, city_bad_lines, cityBadLines, readCities)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, city_digits, cityDigits, readCities)->Apply(sizes);

// --- transport streams ------------------------------------------------------

void readStream(const std::string &text) {
  ts::StreamReader reader;
  const std::span<const uint8_t> all(reinterpret_cast<const uint8_t *>(text.data()), text.size());
  for (size_t at = 0; at < all.size(); at += 4096)
    reader.feedPackets(1, all.subspan(at, std::min<size_t>(4096, all.size() - at)));
  benchmark::DoNotOptimize(reader.result());
}

std::string bytesText(const streams::Bytes &b) { return std::string(b.begin(), b.end()); }

// A network table of 256 sections, each full of entries of positions no
// other entry names, in a new version every 256 sections: each section
// changes what the table says.
std::string streamNitChurn(size_t n) {
  std::string out;
  uint8_t continuity = 0;
  int position = -1799;
  for (uint8_t version = 0; out.size() < n; version = (version + 1) & 0x1F) {
    for (int section = 0; section < 256 && out.size() < n; ++section) {
      std::vector<streams::NitEntry> entries;
      for (uint16_t k = 0; k < 53; ++k) {
        entries.push_back({k, 1, streams::SatelliteDelivery{1172750, position, 'H', 0, false, 1, 275000, 3}});
        position = position == 1800 ? -1799 : position + 1;
      }
      const streams::SectionNumbers numbers{version, static_cast<uint8_t>(section), 255, true};
      out += bytesText(
          streams::packets(ts::kNitPid, {streams::nitSection(0x40, 1, std::nullopt, entries, numbers)}, continuity));
    }
  }
  return out;
}
// The same for a service table: 256 sections full of services without a
// provider's name, so that none ends the search for names.
std::string streamSdtChurn(size_t n) {
  std::string out;
  uint8_t continuity = 0;
  for (uint8_t version = 0; out.size() < n; version = (version + 1) & 0x1F) {
    for (int section = 0; section < 256 && out.size() < n; ++section) {
      std::vector<streams::Service> services;
      for (uint16_t k = 0; k < 100; ++k)
        services.push_back({k, "", ""});
      const streams::SectionNumbers numbers{version, static_cast<uint8_t>(section), 255, true};
      out += bytesText(streams::packets(ts::kSdtPid, {streams::sdtSection(0x42, 1, 1, services, numbers)}, continuity));
    }
  }
  return out;
}
// No sync byte anywhere, then sync bytes with nothing a packet needs.
std::string streamNoSync(size_t n) { return filled(n, "", std::string(1000, '\0') + std::string(1000, 'G'), ""); }
// Packets of the NIT PID whose sections all claim more than they hold or
// fail their CRC.
std::string streamBrokenSections(size_t n) {
  std::string packet(188, '\xFF');
  packet[0] = 0x47;
  packet[1] = 0x40;
  packet[2] = 0x10;
  packet[4] = 0; // pointer_field
  packet[5] = 0x40;
  packet[6] = static_cast<char>(0xB3);
  packet[7] = static_cast<char>(0xF0); // section_length 1008: many packets on
  std::string out;
  for (int cc = 0; out.size() < n; cc = (cc + 1) & 0x0F) {
    packet[3] = static_cast<char>(0x10 | cc);
    out += packet;
  }
  return out;
}

BENCHMARK_CAPTURE(readerBench, ts_nit_churn, streamNitChurn, readStream)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, ts_sdt_churn, streamSdtChurn, readStream)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, ts_no_sync, streamNoSync, readStream)->Apply(sizes);
BENCHMARK_CAPTURE(readerBench, ts_broken_sections, streamBrokenSections, readStream)->Apply(sizes);

} // namespace
