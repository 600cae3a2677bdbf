#include "geometry/catalogue_data.h"

#include <algorithm>
#include <iterator>

namespace korvane {
namespace {

// Rows sharing a chart page are satellites the chart site lists together at
// one position. The trailing number is the row's index in the start-up order.
constexpr CatalogueRecord kRecords[] = {
    {"Sirius 4", 'E', 4, 8, "/sirius4.html"},                         // 0
    {"Eurobird 4A", 'E', 4, 0, "/eb4.html"},                          // 1
    {"Eutelsat W3A", 'E', 7, 0, "/ew3a.html"},                        // 2
    {"Eurobird 9A", 'E', 9, 0, "/eb9.html"},                          // 3
    {"Eutelsat W2A", 'E', 10, 0, "/ew1.html"},                        // 4
    {"Hot Bird 6,8,9", 'E', 13, 0, "/hotbird.html"},                  // 5
    {"Eutelsat W2, Eurobird 16", 'E', 16, 0, "/ew2.html"},            // 6
    {"Astra 1F,1G,1H,1KR,1L", 'E', 19, 2, "/astra19.html"},           // 7
    {"Eutelsat W6", 'E', 21, 6, "/ew6.html"},                         // 8
    {"Astra 3A", 'E', 23, 5, "/astra23.html"},                        // 9
    {"Astra 1E", 'E', 23, 5, "/astra23.html"},                        // 10
    {"EuroBird 2", 'E', 25, 5, "/eb2.html"},                          // 11
    {"Badr C", 'E', 26, 0, "/badrc.html"},                            // 12
    {"Badr 3,4", 'E', 26, 0, "/badr.html"},                           // 13
    {"Eurobird 1", 'E', 28, 2, "/eb1.html"},                          // 14
    {"Astra 2A,2B,2C,2D", 'E', 28, 2, "/28east.html"},                // 15
    {"Arabsat 2B", 'E', 30, 5, "/arab2b.html"},                       // 16
    {"Astra 1D,5A", 'E', 31, 5, "/astra31.html"},                     // 17
    {"Intelsat 802", 'E', 33, 0, "/33east.html"},                     // 18
    {"EuroBird 3", 'E', 33, 0, "/33east.html"},                       // 19
    {"Eutelsat W4,Sesat", 'E', 36, 0, "/36east.html"},                // 20
    {"Paksat 1", 'E', 38, 0, "/pak1.html"},                           // 21
    {"Hellas Sat 2", 'E', 39, 0, "/hellas2.html"},                    // 22
    {"Express AM1", 'E', 40, 0, "/eam1.html"},                        // 23
    {"Turksat 2A", 'E', 42, 0, "/turk42.html"},                       // 24
    {"Turksat 1C", 'E', 42, 0, "/turk42.html"},                       // 25
    {"Intelsat 12", 'E', 45, 0, "/intel12.html"},                     // 26
    {"Yamal 202", 'E', 49, 0, "/yamal202.html"},                      // 27
    {"Express AM 22", 'E', 53, 0, "/eam22.html"},                     // 28
    {"Insat 3E", 'E', 55, 0, "/in3e.html"},                           // 29
    {"Bonum 1", 'E', 56, 0, "/bonum1.html"},                          // 30
    {"NSS 703", 'E', 57, 0, "/nss703.html"},                          // 31
    {"Intelsat 904", 'E', 60, 0, "/intel904.html"},                   // 32
    {"Intelsat 902", 'E', 62, 0, "/intel902.html"},                   // 33
    {"Intelsat 906", 'E', 64, 2, "/intel906.html"},                   // 34
    {"Intelsat 704", 'E', 66, 0, "/intel704.html"},                   // 35
    {"Intelsat 7,10", 'E', 68, 5, "/intel68.html"},                   // 36
    {"Eutelsat W5", 'E', 70, 5, "/ew5.html"},                         // 37
    {"Intelsat 4", 'E', 72, 0, "/intel4.html"},                       // 38
    {"Insat 3C", 'E', 74, 0, "/in74.html"},                           // 39
    {"Edusat", 'E', 74, 0, "/in74.html"},                             // 40
    {"ABS 1", 'E', 75, 0, "/abs1.html"},                              // 41
    {"Telstar 10", 'E', 76, 5, "/t10.html"},                          // 42
    {"Thaicom 2,5", 'E', 78, 5, "/thai78.html"},                      // 43
    {"Express AM2,MD1", 'E', 80, 0, "/eam2.html"},                    // 44
    {"Insat 2E,3B,4A", 'E', 83, 0, "/in83.html"},                     // 45
    {"Intelsat 709", 'E', 85, 2, "/intel709.html"},                   // 46
    {"ChinaStar 1", 'E', 87, 5, "/china1.html"},                      // 47
    {"ST 1", 'E', 88, 0, "/st1.html"},                                // 48
    {"Yamal 201", 'E', 90, 0, "/yamal201.html"},                      // 49
    {"Measat 3", 'E', 91, 5, "/mea3.html"},                           // 50
    {"Insat 3A,4B", 'E', 93, 5, "/in93.html"},                        // 51
    {"NSS 6", 'E', 95, 0, "/nss6.html"},                              // 52
    {"Express AM33", 'E', 96, 5, "/eam33.html"},                      // 53
    {"AsiaSat 2", 'E', 100, 5, "/asia2.html"},                        // 54
    {"KazSat 1", 'E', 103, 0, "/kaz1.html"},                          // 55
    {"Express A2", 'E', 103, 0, "/ea2.html"},                         // 56
    {"AsiaStar", 'E', 105, 0, "/asiastar.html"},                      // 57
    {"AsiaSat 3S", 'E', 105, 5, "/asia3s.html"},                      // 58
    {"Cakrawarta 1", 'E', 107, 7, "/cw1.html"},                       // 59
    {"Telkom 1", 'E', 108, 0, "/108east.html"},                       // 60
    {"NSS 11", 'E', 108, 0, "/108east.html"},                         // 61
    {"Sinosat 1", 'E', 110, 5, "/sino1.html"},                        // 62
    {"N-Sat 110", 'E', 110, 0, "/110east.html"},                      // 63
    {"BSAT 1A, 2A", 'E', 110, 0, "/110east.html"},                    // 64
    {"Palapa C2", 'E', 113, 0, "/113east.html"},                      // 65
    {"Koreasat 5", 'E', 113, 0, "/113east.html"},                     // 66
    {"Chinasat 6B", 'E', 115, 0, "/china6b.html"},                    // 67
    {"Koreasat 3", 'E', 116, 0, "/korea3.html"},                      // 68
    {"Telkom 2", 'E', 118, 0, "/telkom2.html"},                       // 69
    {"Thaicom 1A", 'E', 120, 0, "/thai1.html"},                       // 70
    {"AsiaSat 4", 'E', 122, 2, "/asia4.html"},                        // 71
    {"JCSAT 4A", 'E', 124, 0, "/jc6.html"},                           // 72
    {"Sinosat 3", 'E', 125, 0, "/sino3.html"},                        // 73
    {"JCSAT 3A", 'E', 128, 0, "/jc10.html"},                          // 74
    {"JCSAT 5A,Vinasat 1", 'E', 132, 0, "/132east.html"},             // 75
    {"Apstar 6", 'E', 134, 0, "/apstar6.html"},                       // 76
    {"Telstar 18", 'E', 138, 0, "/t18.html"},                         // 77
    {"Express AM 3", 'E', 140, 0, "/eam3.html"},                      // 78
    {"Superbird C", 'E', 144, 0, "/sbc.html"},                        // 79
    {"Agila 2", 'E', 146, 0, "/agila2.html"},                         // 80
    {"Measat 2", 'E', 148, 0, "/mea2.html"},                          // 81
    {"JCSAT R", 'E', 150, 0, "/jc4.html"},                            // 82
    {"Optus D2", 'E', 152, 0, "/optusd2.html"},                       // 83
    {"JCSAT 2A", 'E', 154, 0, "/jc8.html"},                           // 84
    {"Optus C1", 'E', 156, 0, "/optusc1.html"},                       // 85
    {"Superbird A", 'E', 158, 0, "/sba.html"},                        // 86
    {"Optus D1", 'E', 160, 0, "/optusd1.html"},                       // 87
    {"Superbird B2", 'E', 162, 0, "/sb4.html"},                       // 88
    {"Intelsat 8", 'E', 166, 0, "/intel8.html"},                      // 89
    {"Intelsat 2", 'E', 169, 0, "/intel2.html"},                      // 90
    {"GE 23", 'E', 172, 0, "/ge23.html"},                             // 91
    {"Intelsat 701", 'E', 180, 0, "/intel701.html"},                  // 92
    {"Thor 3, 5", 'W', 0, 8, "/1west.html"},                          // 93
    {"Intelsat 10-02", 'W', 0, 8, "/1west.html"},                     // 94
    {"Amos 1, 2", 'W', 4, 0, "/amos.html"},                           // 95
    {"Atlantic Bird 3", 'W', 5, 0, "/ab3.html"},                      // 96
    {"Nilesat 101, 102", 'W', 7, 0, "/nile.html"},                    // 97
    {"Atlantic Bird 4", 'W', 7, 0, "/ab4.html"},                      // 98
    {"Atlantic Bird 4A", 'W', 7, 0, "/"},                             // 99
    {"Telecom 2D", 'W', 8, 0, "/8west.html"},                         // 100
    {"Atlantic Bird 2", 'W', 8, 0, "/8west.html"},                    // 101
    {"Express A3", 'W', 11, 0, "/ea3.html"},                          // 102
    {"Express AM 44", 'W', 11, 0, "/eam44.html"},                     // 103
    {"Atlantic Bird 1", 'W', 12, 5, "/ab1.html"},                     // 104
    {"Express A4", 'W', 14, 0, "/ea4.html"},                          // 105
    {"Telstar 12", 'W', 15, 0, "/t12.html"},                          // 106
    {"Intelsat 901", 'W', 18, 0, "/intel901.html"},                   // 107
    {"Intelsat 603", 'W', 20, 0, "/intel603.html"},                   // 108
    {"NSS 7", 'W', 22, 0, "/nss7.html"},                              // 109
    {"Intelsat 905", 'W', 24, 5, "/intel905.html"},                   // 110
    {"Intelsat 907", 'W', 27, 5, "/intel907.html"},                   // 111
    {"Hispasat 1C, 1D", 'W', 30, 0, "/hispa.html"},                   // 112
    {"Intelsat 801", 'W', 31, 5, "/intel801.html"},                   // 113
    {"Intelsat 903", 'W', 34, 5, "/intel903.html"},                   // 114
    {"NSS 10", 'W', 37, 5, "/nss10.html"},                            // 115
    {"Telstar 11N", 'W', 37, 5, "/t11n.html"},                        // 116
    {"NSS 806", 'W', 40, 5, "/nss806.html"},                          // 117
    {"Intelsat 6B", 'W', 43, 0, "/intel43.html"},                     // 118
    {"Intelsat 3R", 'W', 43, 0, "/intel43.html"},                     // 119
    {"Intelsat 1R", 'W', 45, 0, "/intel1r.html"},                     // 120
    {"Intelsat 705", 'W', 50, 0, "/intel705.html"},                   // 121
    {"Intelsat 707", 'W', 53, 0, "/intel707.html"},                   // 122
    {"Intelsat 805", 'W', 55, 5, "/intel805.html"},                   // 123
    {"Intelsat 9", 'W', 58, 0, "/intel9.html"},                       // 124
    {"Rainbow 1", 'W', 61, 5, "/61west.html"},                        // 125
    {"EchoStar 3", 'W', 61, 5, "/61west.html"},                       // 126
    {"Amazonas", 'W', 61, 0, "/amazonas.html"},                       // 127
    {"Estrela do Sul 1", 'W', 63, 0, "/eds1.html"},                   // 128
    {"Star One C1", 'W', 65, 0, "/staronec1.html"},                   // 129
    {"Star One C2", 'W', 70, 0, "/staronec2.html"},                   // 130
    {"Nahuel 1", 'W', 72, 0, "/72west.html"},                         // 131
    {"DirecTV 1R", 'W', 72, 5, "/dtv1r.html"},                        // 132
    {"AMC 6", 'W', 72, 0, "/72west.html"},                            // 133
    {"Horizons 2", 'W', 74, 0, "/horizons2.html"},                    // 134
    {"Brasilsat B1", 'W', 75, 0, "/brasilb1.html"},                   // 135
    {"Galaxy 4R", 'W', 76, 8, "/galaxy4r.html"},                      // 136
    {"EchoStar 4", 'W', 77, 0, "/echo4.html"},                        // 137
    {"AMC 5", 'W', 79, 0, "/amc5.html"},                              // 138
    {"Nimiq 2", 'W', 82, 0, "/nimiq2.html"},                          // 139
    {"AMC 9", 'W', 83, 0, "/amc9.html"},                              // 140
    {"Brasilsat B3", 'W', 84, 0, "/brasilb3.html"},                   // 141
    {"XM 3", 'W', 85, 1, "/xm3.html"},                                // 142
    {"AMC 16", 'W', 85, 0, "/amc16.html"},                            // 143
    {"AMC 3", 'W', 87, 0, "/amc3.html"},                              // 144
    {"Galaxy 28", 'W', 89, 0, "/galaxy28.html"},                      // 145
    {"Nimiq 1, 3", 'W', 91, 0, "/91west.html"},                       // 146
    {"Galaxy 11", 'W', 91, 0, "/91west.html"},                        // 147
    {"Galaxy 26", 'W', 93, 0, "/galaxy26.html"},                      // 148
    {"Galaxy 3C", 'W', 95, 0, "/galaxy3c.html"},                      // 149
    {"Galaxy 25", 'W', 97, 0, "/galaxy25.html"},                      // 150
    {"Galaxy 16", 'W', 99, 0, "/galaxy16.html"},                      // 151
    {"DirecTV 4S, 8", 'W', 101, 0, "/101west.html"},                  // 152
    {"AMC 2,4", 'W', 101, 0, "/101west.html"},                        // 153
    {"AMC 1", 'W', 103, 0, "/amc1.html"},                             // 154
    {"AMC 15, 18", 'W', 105, 0, "/amc105.html"},                      // 155
    {"Anik F1, F1R", 'W', 107, 3, "/anik107.html"},                   // 156
    {"EchoStar 8, 10", 'W', 110, 0, "/110west.html"},                 // 157
    {"DirecTV 5", 'W', 110, 0, "/110west.html"},                      // 158
    {"Anik F2", 'W', 111, 1, "/anikf2.html"},                         // 159
    {"SatMex 6", 'W', 113, 0, "/sm6.html"},                           // 160
    {"Solidaridad 2", 'W', 114, 9, "/sd2.html"},                      // 161
    {"XM 4", 'W', 115, 0, "/xm4.html"},                               // 162
    {"SatMex 5", 'W', 116, 8, "/sm5.html"},                           // 163
    {"EchoStar 7", 'W', 119, 0, "/119west.html"},                     // 164
    {"DirecTV 7S", 'W', 119, 0, "/119west.html"},                     // 165
    {"Anik F3", 'W', 119, 0, "/119west.html"},                        // 166
    {"EchoStar 9, Galaxy 23", 'W', 121, 0, "/echo9galaxy23.html"},    // 167
    {"Galaxy 18", 'W', 123, 0, "/galaxy18.html"},                     // 168
    {"Galaxy 14", 'W', 125, 0, "/galaxy14.html"},                     // 169
    {"Galaxy 13/Horizons 1", 'W', 127, 0, "/galaxy13horizons1.html"}, // 170
    {"Galaxy 27", 'W', 129, 0, "/129west.html"},                      // 171
    {"EchoStar 5", 'W', 129, 0, "/129west.html"},                     // 172
    {"AMC 11", 'W', 131, 0, "/amc11.html"},                           // 173
    {"Galaxy 15", 'W', 133, 0, "/galaxy15.html"},                     // 174
    {"AMC 10", 'W', 135, 0, "/amc10.html"},                           // 175
    {"AMC 7", 'W', 137, 0, "/amc7.html"},                             // 176
    {"AMC 8", 'W', 139, 0, "/amc8.html"},                             // 177
    {"EchoStar 1, 2", 'W', 148, 0, "/148west.html"},                  // 178
    {"NSS 5", 'W', 177, 0, "/nss5.html"},                             // 179
};

static_assert(sizeof kRecords / sizeof kRecords[0] == 180, "the catalogue holds 180 positions");
// Each record names a place on the orbit the way its cells will show it.
static_assert(std::all_of(std::begin(kRecords), std::end(kRecords),
                          [](const CatalogueRecord &r) {
                            return (r.hemisphere == 'E' || r.hemisphere == 'W') && r.degrees >= 0 && r.tenths >= 0 &&
                                   r.tenths <= 9 && r.degrees * 10 + r.tenths <= 1800;
                          }),
              "every record lies within 180 degrees, given in whole degrees and one tenth");

} // namespace

std::span<const CatalogueRecord> catalogueRecords() { return kRecords; }

} // namespace korvane
