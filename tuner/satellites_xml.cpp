#include "tuner/satellites_xml.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace korvane {
namespace {

// The reader is handed the text a piece at a time, so that what it holds
// unread since its last token stays within bounds where its work grows
// faster than the text: it compares each attribute of a tag with every
// earlier one, and each attribute a document type declaration declares
// likewise, so that a tag of a hundred thousand attributes would take
// minutes. No satellites.xml comes near either bound.
constexpr size_t kPieceBytes = 512;
// Attribute values begun since the last token.
constexpr int kMostPendingAttributes = 256;
// One token before the first element: the XML declaration, a comment or a
// processing instruction. A document type declaration is refused when it
// ends, or here when it runs longer.
constexpr size_t kMostPrologTokenBytes = 64 * 1024;

// The attribute values that begin in text[from, to): an '=' and then, after
// any blanks, a quote. NULs count as blanks, so that text in UTF-16 or UTF-32
// is counted too.
int attributeValueStarts(std::string_view text, size_t from, size_t to) {
  int count = 0;
  for (size_t i = from; i < to; ++i) {
    if (text[i] != '=')
      continue;
    size_t j = i + 1;
    while (j < text.size() &&
           (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n' || text[j] == '\0'))
      ++j;
    count += j < text.size() && (text[j] == '"' || text[j] == '\'');
  }
  return count;
}

// The value of the attribute `key` of the tag just read, as UTF-8.
std::optional<std::string> attribute(const QXmlStreamAttributes &tag, const char *key) {
  const QLatin1StringView name(key);
  if (!tag.hasAttribute(name))
    return std::nullopt;
  return tag.value(name).toUtf8().toStdString();
}

// Why the reader stopped, with the line it had reached. The reader's words
// may quote a character of the text: a control character shows as '?'.
std::string problemOf(const QXmlStreamReader &xml) {
  const std::string line = std::to_string(xml.lineNumber());
  if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
    return "the markup breaks off at line " + line;
  std::string why = xml.errorString().toStdString();
  if (why.ends_with('.'))
    why.pop_back();
  for (char &c : why)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = '?';
  return "the markup at line " + line + " is not well formed: " + why;
}

bool mentionsCBand(const std::string &name) {
  std::string lower(name);
  for (char &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("c-band") != std::string::npos || lower.find("c band") != std::string::npos ||
         lower.find("cband") != std::string::npos;
}

// A signed whole number of at most 9 digits.
std::optional<long long> signedNumber(const std::optional<std::string> &text) {
  if (!text)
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
void readTransponder(const QXmlStreamAttributes &tag, const std::string &where, TransponderSet &into) {
  const auto leftOut = [&](const std::string &why) { into.warn(where + ": " + why + "; left out"); };
  const auto number = [&](const char *key) { return signedNumber(attribute(tag, key)); };
  const auto shown = [&](const char *key) {
    const std::optional<std::string> v = attribute(tag, key);
    return std::string(key) + (v ? " \"" + *v + "\"" : std::string(" missing"));
  };
  const auto system = number("system");
  if (tag.hasAttribute(QLatin1StringView("system")) && (!system || *system < 0 || *system > 1))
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
  const auto fecIndex =
      tag.hasAttribute(QLatin1StringView("fec_inner")) ? number("fec_inner") : std::optional<long long>(0);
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
  const auto fail = [&](const std::string &why) { return Status::fail("Cannot read " + name + ": " + why); };
  QXmlStreamReader xml;
  xml.setNamespaceProcessing(false);
  size_t fed = 0, fedAtToken = 0;
  int pieceAttributes = 0, pendingAttributes = 0;
  // Tokens follow each other without a gap inside the root element: one
  // begins on the line where the one before it ended.
  qint64 tokenLine = 1;
  bool sawElement = false, sawRoot = false, inTakenSat = false;
  for (;;) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::Invalid) {
      const bool wantsMore = xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
      if (wantsMore && fed == text.size() && !sawElement)
        return fail("it holds no <satellites> list");
      if (!wantsMore || fed == text.size())
        return fail(problemOf(xml));
      const size_t piece = std::min(kPieceBytes, text.size() - fed);
      pieceAttributes = attributeValueStarts(text, fed, fed + piece);
      pendingAttributes += pieceAttributes;
      if (pendingAttributes > kMostPendingAttributes)
        return fail("a tag at line " + std::to_string(xml.lineNumber()) + " holds more than " +
                    std::to_string(kMostPendingAttributes) + " attributes");
      if (!sawElement && fed - fedAtToken > kMostPrologTokenBytes)
        return fail("at line " + std::to_string(xml.lineNumber()) + ", a declaration or comment before the " +
                    "first element runs longer than " + std::to_string(kMostPrologTokenBytes / 1024) + " KiB");
      xml.addData(QByteArray(text.data() + fed, static_cast<qsizetype>(piece)));
      fed += piece;
      continue;
    }
    // The token just read may have begun in the last piece.
    fedAtToken = fed;
    pendingAttributes = pieceAttributes;
    const qint64 line = tokenLine;
    tokenLine = xml.lineNumber();
    if (token == QXmlStreamReader::EndDocument)
      break;
    if (token == QXmlStreamReader::DTD)
      return fail("at line " + std::to_string(xml.lineNumber()) +
                  ", a document type declaration (<!DOCTYPE ...>) is not accepted");
    if (token == QXmlStreamReader::EndElement && xml.name() == u"sat")
      inTakenSat = false;
    if (token != QXmlStreamReader::StartElement)
      continue;
    sawElement = true;
    const QXmlStreamAttributes tag = xml.attributes();
    if (xml.name() == u"satellites") {
      sawRoot = true;
    } else if (xml.name() == u"sat") {
      const std::optional<std::string> satName = attribute(tag, "name");
      const auto at = signedNumber(attribute(tag, "position"));
      inTakenSat = false;
      if (!at) {
        into.warn(name + " line " + std::to_string(line) + ": a <sat> without a position in tenths; passed over");
        continue;
      }
      const long long off = *at - position;
      const bool cBand = satName && mentionsCBand(*satName);
      // 180.0 W may be written as -1800 and 180.0 E as 1800.
      inTakenSat =
          off == 0 || (std::abs(*at) == 1800 && std::abs(position) == 1800) || (cBand && (off == 1 || off == -1));
    } else if (xml.name() == u"transponder" && inTakenSat) {
      readTransponder(tag, name + " line " + std::to_string(line), into);
    }
  }
  if (!sawRoot)
    return fail("it holds no <satellites> list");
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
