#include "tuner/satellites_xml.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace korvane {
namespace {

// The attributes the reader looks at, of <sat> and <transponder>; any other
// is passed over as it is read, so that a tag of a million attributes holds
// no more than these.
constexpr std::string_view kReadAttributes[] = {"name",         "position",  "frequency", "symbol_rate",
                                                "polarization", "fec_inner", "system",    "modulation"};

struct Tag {
  std::string name;
  // The first of each of kReadAttributes the tag holds.
  std::vector<std::pair<std::string, std::string>> attributes;
  bool closing = false; // </name>
  size_t line = 1;

  const std::string *attribute(std::string_view key) const {
    for (const auto &[k, v] : attributes)
      if (k == key)
        return &v;
    return nullptr;
  }
};

void appendUtf8(std::string &out, unsigned long code) {
  if (code == 0 || code > 0x10FFFF) {
    out += '?';
  } else if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The longest reference read, from its '&' to its ';': "&#x10FFFF;" and
// every named one fit.
constexpr size_t kMostReferenceChars = 11;

// An attribute value with its character and entity references replaced; an
// unknown reference stays as it is written. A ';' is looked for only as far
// as a reference can reach, so a value of '&' without one is read in one
// pass.
std::string decoded(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t semi = text[i] == '&' ? text.substr(0, i + kMostReferenceChars).find(';', i) : std::string_view::npos;
    if (semi == std::string_view::npos) {
      out += text[i];
      continue;
    }
    const std::string_view ref = text.substr(i + 1, semi - i - 1);
    bool known = false;
    for (const auto &[name, c] : kEntities)
      if (ref == name) {
        out += c;
        known = true;
      }
    if (!known && ref.size() >= 2 && ref[0] == '#') {
      const bool hex = ref[1] == 'x' || ref[1] == 'X';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      unsigned long code = 0;
      known = !digits.empty() && digits.size() <= 7;
      for (char c : digits) {
        const int d = std::isdigit(static_cast<unsigned char>(c))           ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                            : -1;
        known = known && d >= 0;
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d < 0 ? 0 : d);
      }
      if (known)
        appendUtf8(out, code);
    }
    if (known)
      i = semi;
    else
      out += text[i];
  }
  return out;
}

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Calls `f(tag)` for every start and end tag of `text` (an empty element
// gives both), passing over comments, processing instructions, declarations
// and character data. The error names the line where the markup breaks off.
template <typename F> std::optional<std::string> forEachTag(std::string_view text, F &&f) {
  size_t line = 1, counted = 0;
  const auto lineAt = [&](size_t pos) {
    line += static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                           text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    counted = pos;
    return line;
  };
  const auto skipTo = [&](size_t from, std::string_view end) -> std::optional<size_t> {
    const size_t at = text.find(end, from);
    if (at == std::string_view::npos)
      return std::nullopt;
    return at + end.size();
  };
  for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos)) {
    const size_t tagLine = lineAt(pos);
    const std::string_view rest = text.substr(pos);
    std::optional<size_t> next;
    if (rest.starts_with("<!--"))
      next = skipTo(pos + 4, "-->");
    else if (rest.starts_with("<![CDATA["))
      next = skipTo(pos + 9, "]]>");
    else if (rest.starts_with("<?"))
      next = skipTo(pos + 2, "?>");
    else if (rest.starts_with("<!"))
      next = skipTo(pos + 2, ">");
    if (next || rest.starts_with("<!") || rest.starts_with("<?")) {
      if (!next)
        return "the markup breaks off at line " + std::to_string(tagLine);
      pos = *next;
      continue;
    }
    Tag tag;
    tag.line = tagLine;
    size_t i = pos + 1;
    if (i < text.size() && text[i] == '/') {
      tag.closing = true;
      ++i;
    }
    const size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i]))
      ++i;
    tag.name = std::string(text.substr(nameStart, i - nameStart));
    bool empty = false;
    for (;;) {
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
      if (i >= text.size())
        return "the markup breaks off at line " + std::to_string(tagLine);
      if (text[i] == '>') {
        ++i;
        break;
      }
      if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
        empty = true;
        i += 2;
        break;
      }
      const size_t keyStart = i;
      while (i < text.size() && isNameChar(text[i]))
        ++i;
      const std::string key(text.substr(keyStart, i - keyStart));
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
      if (key.empty() || i >= text.size() || text[i] != '=')
        return "a tag at line " + std::to_string(tagLine) + " is not well formed";
      ++i;
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
        return "a tag at line " + std::to_string(tagLine) + " is not well formed";
      const size_t close = text.find(text[i], i + 1);
      if (close == std::string_view::npos)
        return "the markup breaks off at line " + std::to_string(tagLine);
      if (std::find(std::begin(kReadAttributes), std::end(kReadAttributes), key) != std::end(kReadAttributes) &&
          tag.attribute(key) == nullptr)
        tag.attributes.emplace_back(key, decoded(text.substr(i + 1, close - i - 1)));
      i = close + 1;
    }
    if (tag.name.empty())
      return "a tag at line " + std::to_string(tagLine) + " is not well formed";
    f(tag);
    if (empty && !tag.closing) {
      tag.closing = true;
      tag.attributes.clear();
      f(tag);
    }
    pos = i;
  }
  return std::nullopt;
}

bool mentionsCBand(const std::string &name) {
  std::string lower(name);
  for (char &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("c-band") != std::string::npos || lower.find("c band") != std::string::npos ||
         lower.find("cband") != std::string::npos;
}

// A signed whole number of at most 9 digits.
std::optional<long long> signedNumber(const std::string *text) {
  if (text == nullptr)
    return std::nullopt;
  std::string_view t = trimmed(*text);
  const bool negative = !t.empty() && t.front() == '-';
  if (negative)
    t.remove_prefix(1);
  const auto digits = t.size() <= 9 ? parseDigits(t) : std::nullopt;
  if (!digits)
    return std::nullopt;
  return negative ? -*digits : *digits;
}

constexpr std::string_view kFecOfIndex[] = {"AUTO", "1/2", "2/3", "3/4", "5/6", "7/8", "8/9", "3/5", "4/5", "9/10"};
constexpr int kFecNone = 15;
constexpr Polarization kPolarizationOfIndex[] = {Polarization::Horizontal, Polarization::Vertical, Polarization::Left,
                                                 Polarization::Right};
// modulation="": 0 automatic, 1 QPSK, 2 8PSK, 3 QAM16 (no satellite carrier),
// 4 16APSK, 5 32APSK.
constexpr Modulation kModulationOfIndex[] = {Modulation::Auto, Modulation::Qpsk,   Modulation::Psk8,
                                             Modulation::Auto, Modulation::Apsk16, Modulation::Apsk32};

// A transponder element as a row, or why it is left out.
void readTransponder(const Tag &tag, const std::string &where, TransponderSet &into) {
  const auto leftOut = [&](const std::string &why) { into.warn(where + ": " + why + "; left out"); };
  const auto number = [&](const char *key) { return signedNumber(tag.attribute(key)); };
  const auto shown = [&](const char *key) {
    const std::string *v = tag.attribute(key);
    return std::string(key) + (v ? " \"" + *v + "\"" : std::string(" missing"));
  };
  const auto system = number("system");
  if (tag.attribute("system") != nullptr && (!system || *system < 0 || *system > 1))
    return leftOut(shown("system") + " is neither DVB-S (0) nor DVB-S2 (1)");
  const auto khz = number("frequency");
  if (!khz)
    return leftOut(shown("frequency") + " is no number of kHz");
  if (const auto problem = frequencyProblem(*khz))
    return leftOut(*problem);
  const auto sps = number("symbol_rate");
  if (!sps)
    return leftOut(shown("symbol_rate") + " is no number of symbols/s");
  if (const auto problem = symbolRateProblem(*sps))
    return leftOut(*problem);
  const auto pol = number("polarization");
  if (!pol || *pol < 0 || *pol > 3)
    return leftOut(shown("polarization") + " is none of 0 to 3");
  const auto fecIndex = tag.attribute("fec_inner") ? number("fec_inner") : std::optional<long long>(0);
  const bool knownFec = fecIndex && ((*fecIndex >= 0 && *fecIndex < static_cast<long long>(std::size(kFecOfIndex))) ||
                                     *fecIndex == kFecNone);
  if (!knownFec)
    return leftOut(shown("fec_inner") + " is no code rate");
  const std::string_view codeRate = *fecIndex == kFecNone ? "NONE" : kFecOfIndex[*fecIndex];
  Transponder row;
  row.frequencyMhz = megahertzOf(*khz);
  row.symbolRateKsps = kilosymbolsOf(*sps);
  row.polarization = kPolarizationOfIndex[*pol];
  row.codeRate = *codeRateOfText(codeRate);
  row.system = system.value_or(0) == 1 ? DeliverySystem::DvbS2 : DeliverySystem::DvbS;
  const auto modulation = number("modulation");
  const bool namedModulation =
      modulation && *modulation >= 0 && *modulation < static_cast<long long>(std::size(kModulationOfIndex));
  row.modulation = carrierModulation(row.system, namedModulation ? kModulationOfIndex[*modulation] : Modulation::Auto);
  into.add(row, where);
}

std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

} // namespace

Status readSatellitesXml(std::string_view text, const std::string &name, PositionTenths position,
                         TransponderSet &into) {
  bool sawRoot = false;
  bool inTakenSat = false;
  const auto problem = forEachTag(text, [&](const Tag &tag) {
    if (tag.name == "satellites") {
      sawRoot = sawRoot || !tag.closing;
    } else if (tag.name == "sat") {
      inTakenSat = false;
      if (tag.closing)
        return;
      const std::string *satName = tag.attribute("name");
      const auto at = signedNumber(tag.attribute("position"));
      if (!at) {
        into.warn(name + " line " + std::to_string(tag.line) + ": a <sat> without a position in tenths; passed over");
        return;
      }
      const long long off = *at - position;
      const bool cBand = satName != nullptr && mentionsCBand(*satName);
      // 180.0 W may be written as -1800 and 180.0 E as 1800.
      inTakenSat =
          off == 0 || (std::abs(*at) == 1800 && std::abs(position) == 1800) || (cBand && (off == 1 || off == -1));
    } else if (tag.name == "transponder" && !tag.closing && inTakenSat) {
      readTransponder(tag, name + " line " + std::to_string(tag.line), into);
    }
  });
  if (problem)
    return Status::fail("Cannot read " + name + ": " + *problem);
  if (!sawRoot)
    return Status::fail("Cannot read " + name + ": it holds no <satellites> list");
  return Status::ok();
}

ExportedList satellitesXmlText(const std::vector<Transponder> &rows, const std::string &satelliteName,
                               PositionTenths position) {
  ExportedList out;
  out.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n";
  out.text += "\t<sat name=\"" + escaped(satelliteName + " (" + positionText(position) + ")") +
              "\" flags=\"0\" position=\"" + std::to_string(position) + "\">\n";
  for (const Transponder &row : rows) {
    if (const auto problem = exportProblem(row)) {
      out.warnings.push_back(*problem + "; left out");
      continue;
    }
    const std::string_view codeRate = codeRateText(row.codeRate);
    const bool s2 = row.system == DeliverySystem::DvbS2;
    int fecIndex = 0;
    for (size_t i = 1; i < std::size(kFecOfIndex); ++i)
      if (codeRate == kFecOfIndex[i])
        fecIndex = static_cast<int>(i);
    // The list has no number for the code rates 1/4, 1/3 and 2/5: such a row
    // is written with an automatic FEC, and the user is told.
    if (row.codeRate != CodeRate::Auto && fecIndex == 0)
      out.warnings.push_back(
          std::to_string(row.frequencyMhz) + " MHz " + std::string(polarizationLetter(row.polarization)) +
          ": a satellites.xml has no code for the code rate " + std::string(codeRate) + "; written as automatic");
    int polarization = 0;
    for (int i = 0; i < 4; ++i)
      if (row.polarization == kPolarizationOfIndex[i])
        polarization = i;
    const Modulation carried = carrierModulation(row.system, row.modulation);
    int modulation = 0;
    for (int i = 1; i < static_cast<int>(std::size(kModulationOfIndex)); ++i)
      if (carried != Modulation::Auto && carried == kModulationOfIndex[i])
        modulation = i;
    out.text += "\t\t<transponder frequency=\"" + std::to_string(static_cast<long long>(row.frequencyMhz) * 1000) +
                "\" symbol_rate=\"" + std::to_string(static_cast<long long>(row.symbolRateKsps) * 1000) +
                "\" polarization=\"" + std::to_string(polarization) + "\" fec_inner=\"" + std::to_string(fecIndex) +
                "\" system=\"" + (s2 ? "1" : "0") + "\" modulation=\"" + std::to_string(modulation) + "\"/>\n";
  }
  out.text += "\t</sat>\n</satellites>\n";
  return out;
}

} // namespace korvane
