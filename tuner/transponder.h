#pragma once
// One row of the transponder grid and the row operations that touch only data.
// A row holds values; the texts of the files ("V", "34,S2", "VERTICAL",
// "fec_inner=3") are read and made only at the files' edge, by the functions
// below and by the list readers and writers.

#include "tuner/tune.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// In the order of the files' letters (H, L, R, V), so that rows sorted by
// frequency and polarization keep the order they always had. Unknown is a
// letter other than those four in a hand-written file.
enum class Polarization : uint8_t { Horizontal, Left, Right, Vertical, Unknown };

enum class DeliverySystem : uint8_t { DvbS, DvbS2 };

enum class Modulation : uint8_t { Auto, Qpsk, Psk8, Apsk16, Apsk32 };

// The code rates of DVB-S (EN 300 421: 1/2, 2/3, 3/4, 5/6, 7/8) and DVB-S2
// (EN 302 307 adds 1/4, 1/3, 2/5, 3/5, 4/5, 8/9, 9/10); Auto leaves it to
// the receiver.
enum class CodeRate : uint8_t { Auto, R1_4, R1_3, R2_5, R1_2, R3_5, R2_3, R3_4, R4_5, R5_6, R7_8, R8_9, R9_10 };

struct Transponder {
  int32_t frequencyMhz = 0;   // "Freq"
  int32_t symbolRateKsps = 0; // "Symbol", ksymbols/s
  Polarization polarization = Polarization::Horizontal;
  DeliverySystem system = DeliverySystem::DvbS;
  Modulation modulation = Modulation::Qpsk; // a DVB-S carrier's is QPSK; see carrierModulation
  CodeRate codeRate = CodeRate::Auto;
  int32_t level = 0; // last measured, 0 until measured
  int32_t quality = 0;
  bool operator==(const Transponder &) const = default;
};

// The files' letter: "H", "L", "R", "V", or "?" for Unknown.
std::string_view polarizationLetter(Polarization polarization);
// "H", "L", "R" or "V" (exactly, as the transponder files write them);
// Unknown for any other text.
Polarization polarizationOfLetter(std::string_view letter);
// HORIZONTAL or H, VERTICAL or V, LEFT or L, RIGHT or R, case ignored, as
// the lists of other programs write them; nothing for anything else.
std::optional<Polarization> polarizationOfWord(std::string_view word);

// "3/4", "9/10", or "auto".
std::string_view codeRateText(CodeRate rate);
// A code rate as the lists write it ("3/4", "9/10"); AUTO, NONE or an empty
// text (case ignored) is Auto. Nothing for a text that is no code rate of
// DVB-S or DVB-S2.
std::optional<CodeRate> codeRateOfText(std::string_view text);

// The modulation of a carrier whose list names `named`: QPSK for DVB-S,
// which has no other; for DVB-S2 the one named (Auto when not named).
Modulation carrierModulation(DeliverySystem system, Modulation named);

// "QPSK", "8PSK", "16APSK", "32APSK" or "AUTO".
std::string_view modulationText(Modulation modulation);
// QPSK, 8PSK or PSK/8, 16APSK or APSK/16, 32APSK or APSK/32 (case ignored);
// Auto for any other text, as a receiver then finds it itself.
Modulation modulationOfText(std::string_view text);

// The FEC text of the transponder files: the code rate's first and third
// character ("34", "91" for 9/10) or "auto", with ",S2" appended for a DVB-S2
// carrier.
std::string fecFileText(const Transponder &row);
// Reads such a text into the row's code rate, delivery system and
// modulation (QPSK, or for DVB-S2 automatic: the file does not say): "34",
// "34,S2", "3/4" and "auto" as they say; any other text (a hand-written
// file's) is an automatic code rate.
void readFecFileText(std::string_view text, Transponder &row);

// The FEC as the grid shows it: "3/4", "2/3 S2", "auto", "auto S2".
std::string fecDisplayText(const Transponder &row);

// A row clicked: its frequency and symbol rate go into the two spin fields
// (clamped into their current ranges, so a row outside the LNB type's range is
// taken at the nearest end), and V or R selects vertical, H or L horizontal;
// an unknown polarization leaves the choice as it is.
void selectTransponderRow(const Transponder &row, TuneSettings &settings);

// The same for a scan's tune: the frequency put into the LNB's band and the
// symbol rate into the field's range, V or R vertical, H or L horizontal,
// an unknown polarization leaving the request's as it is.
void selectTransponderRow(const Transponder &row, TuneRequest &request);

// The measured status stored in the row as the gauges show it: 0 to 100, a
// byte above 100 as 100.
void readStatusIntoRow(Transponder &row, uint8_t level, uint8_t quality);

} // namespace korvane
