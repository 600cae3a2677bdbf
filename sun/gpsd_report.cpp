#include "sun/gpsd_report.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace korvane {
namespace {

// Nested objects and arrays deeper than this make a line no report.
constexpr int kMostDepth = 32;

// A JSON reader over one line, enough for gpsd's reports: the members of the
// outer object are handed to the caller; everything inside is checked and
// passed over.
class JsonLine {
public:
  explicit JsonLine(std::string_view text) : s_(text) {}

  // Calls member(name, kind) for each member of the outer object, where kind
  // is the value's first character; the value is read by the caller with
  // string() or number(), or passed over with skipValue(). False when the
  // line is not one object.
  template <typename F> bool members(F &&member) {
    blanks();
    if (!take('{'))
      return false;
    blanks();
    if (!take('}')) {
      do {
        blanks();
        std::string name;
        if (!string(name))
          return false;
        blanks();
        if (!take(':'))
          return false;
        blanks();
        if (!member(name))
          return false;
        blanks();
      } while (take(','));
      if (!take('}'))
        return false;
    }
    blanks();
    return i_ == s_.size();
  }

  bool string(std::string &out) {
    if (!take('"'))
      return false;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"')
        return true;
      if (static_cast<unsigned char>(c) < 0x20)
        return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size())
        return false;
      const char e = s_[i_++];
      if (e == 'u') {
        if (i_ + 4 > s_.size())
          return false;
        for (int k = 0; k < 4; ++k)
          if (!std::isxdigit(static_cast<unsigned char>(s_[i_ + static_cast<size_t>(k)])))
            return false;
        i_ += 4;
        out += '?'; // no name gpsd sends needs more
      } else {
        static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
        const size_t k = kFrom.find(e);
        if (k == std::string_view::npos)
          return false;
        out += kTo[k];
      }
    }
    return false;
  }

  std::optional<double> number() {
    const size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-')
      ++i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'e' ||
                              s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-'))
      ++i_;
    double value = 0;
    const char *first = s_.data() + start, *last = s_.data() + i_;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || start == i_)
      return std::nullopt;
    return value;
  }

  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

  // Any value, nested ones to kMostDepth.
  bool skipValue(int depth = 0) {
    if (depth > kMostDepth)
      return false;
    blanks();
    const char c = peek();
    if (c == '"') {
      std::string ignored;
      return string(ignored);
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++i_;
      blanks();
      if (take(close))
        return true;
      do {
        blanks();
        if (c == '{') {
          std::string ignored;
          if (!string(ignored))
            return false;
          blanks();
          if (!take(':'))
            return false;
        }
        if (!skipValue(depth + 1))
          return false;
        blanks();
      } while (take(','));
      return take(close);
    }
    for (std::string_view word : {"true", "false", "null"})
      if (s_.substr(i_).starts_with(word)) {
        i_ += word.size();
        return true;
      }
    return number().has_value();
  }

  // The number of values of an array, each passed over; nothing when the
  // value is no array.
  std::optional<int> arrayLength() {
    if (!take('['))
      return std::nullopt;
    blanks();
    int count = 0;
    if (take(']'))
      return 0;
    do {
      if (!skipValue(1))
        return std::nullopt;
      ++count;
      blanks();
    } while (take(','));
    if (!take(']'))
      return std::nullopt;
    return count;
  }

private:
  void blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
      ++i_;
  }
  bool take(char c) {
    if (peek() != c)
      return false;
    ++i_;
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
};

} // namespace

GpsdReport parseGpsdReport(std::string_view line) {
  GpsdReport report;
  std::string reportClass;
  std::optional<double> mode, lat, lon, altMsl, alt;
  std::optional<int> devices;
  JsonLine json(line);
  const bool ok = json.members([&](const std::string &name) {
    const char kind = json.peek();
    if (name == "class" && kind == '"')
      return json.string(reportClass);
    std::optional<double> *target = name == "mode"     ? &mode
                                    : name == "lat"    ? &lat
                                    : name == "lon"    ? &lon
                                    : name == "altMSL" ? &altMsl
                                    : name == "alt"    ? &alt
                                                       : nullptr;
    if (target != nullptr && (kind == '-' || std::isdigit(static_cast<unsigned char>(kind)))) {
      *target = json.number();
      return target->has_value();
    }
    if (name == "devices" && kind == '[') {
      devices = json.arrayLength();
      return devices.has_value();
    }
    return json.skipValue();
  });
  if (!ok)
    return report;
  report.reportClass = reportClass;
  report.deviceCount = devices.value_or(0);
  if (reportClass != "TPV" || !mode || (*mode != 0 && *mode != 1 && *mode != 2 && *mode != 3))
    return report;
  report.mode = static_cast<int>(*mode);
  if (report.mode < 2 || !lat || !lon || !(std::fabs(*lat) <= 90) || !(std::fabs(*lon) <= 180))
    return report;
  GpsFix fix;
  fix.latitudeNorth = *lat;
  fix.longitudeEast = *lon;
  fix.mode = report.mode;
  const std::optional<double> altitude = altMsl ? altMsl : alt;
  if (report.mode == 3 && altitude && std::isfinite(*altitude))
    fix.altitudeM = altitude;
  report.fix = fix;
  return report;
}

std::string fixModeText(int mode) { return mode == 3 ? "3d" : "2d"; }

} // namespace korvane
