// The Tuner tab's identification line over the simulated device "Test",
// whose filters replay generated streams (tests/support/ts_streams.h) from the
// program folder copy's Device/Filter_<PID>.dat: the line's states and colours
// after "Set Tuner", the chime asked for once when the dish sees the
// satellite chosen, the moment marked on the signal history, and why there
// is no position when there is none.

#include "app/tabs/tuner_tab.h"
#include "app/views/signal_history_chart.h"
#include "geometry/satellite_catalogue.h"
#include "gui_support.h"
#include "ts_streams.h"
#include "tuner/device_plugin.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using namespace korvane;
using namespace korvane::test;
namespace fs = std::filesystem;

namespace {

// A sound output that plays nothing: the window test needs no sound card.
struct SilentOutput final : AudioOutput {
  bool versionAccepted() override { return true; }
  Status initialise() override { return Status::ok(); }
  Status createStream(ToneState &) override { return Status::ok(); }
  Status play() override { return Status::ok(); }
  void release() override {}
  long callbacks() const override { return 0; }
};

void writeStreams(const fs::path &device, const std::map<uint16_t, ts_streams::Bytes> &streams) {
  for (const auto &[pid, bytes] : streams)
    writeFile(device / ("Filter_" + std::to_string(pid) + ".dat"), std::string(bytes.begin(), bytes.end()));
}

// The tab over the simulated device with `streams` in its Device folder.
struct Fixture {
  explicit Fixture(const std::map<uint16_t, ts_streams::Bytes> &streams) : deviceSettings(settings.open("Korvane")) {
    writeStreams(program.device(), streams);
    opened = std::make_unique<test::OpenDevice>(program.folder(), "Test");
    opened->into(context);
    context.programFolder = program.folder();
    context.deviceSettings = deviceSettings.get();
    context.messages = &messages;
    tab = std::make_unique<TunerTab>(context);
    tab->resize(731, 520);
    tab->setAudioOutput(std::make_unique<SilentOutput>());
    line = tab->findChild<QLabel *>("Identification");
  }
  ~Fixture() {
    tab.reset();
    opened.reset();
  }
  void choose(int row) {
    chosen = catalogue.row(row);
    tab->setSatellite(&chosen);
  }
  void soundOn() { tab->findChild<QCheckBox *>("CheckBox1sound")->click(); }
  void tune() { test::tuneAndWait(*tab); }

  ProgramCopy program;
  TemporarySettings settings;
  std::unique_ptr<SettingsStore> deviceSettings;
  RecordingMessageBoxes messages;
  std::unique_ptr<test::OpenDevice> opened;
  AppContext context;
  std::unique_ptr<TunerTab> tab;
  QLabel *line = nullptr;
  SatelliteCatalogue catalogue;
  SatelliteEntry chosen;
};

// Relative luminance and contrast ratio as WCAG 2.1 defines them, apart from
// the program's own.
double channel(int v) {
  const double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double contrast(const QColor &a, const QColor &b) {
  const auto lum = [](const QColor &c) {
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The line as drawn: the colour of its ground (a corner pixel) and the
// contrast of its strongest ink on that ground.
struct Drawn {
  QColor ground;
  double inkContrast = 1;
};
Drawn drawn(QLabel *line) {
  const QImage image = line->grab().toImage();
  Drawn d;
  d.ground = image.pixelColor(1, 1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      d.inkContrast = std::max(d.inkContrast, contrast(image.pixelColor(x, y), d.ground));
  return d;
}

} // namespace

class IdentificationTest : public QObject {
  Q_OBJECT
private slots:
  void theSatelliteChosenShowsGreenAndChimesOnce() {
    Fixture f(ts_streams::filterStreams(ts_streams::Transponder{}));
    f.choose(7); // Astra 1F,1G,1H,1KR,1L 19.2E
    f.soundOn();
    QCOMPARE(f.line->text(), QString());
    f.tune();
    QTRY_COMPARE(f.line->text(), QString("Satellite: 19.2E, network ASTRA"));
    const Drawn d = drawn(f.line);
    QCOMPARE(d.ground, QColor(0, 128, 0));
    QVERIFY2(d.inkContrast >= 4.5, qPrintable(QString::number(d.inkContrast)));
    QCOMPARE(f.tab->chimeRequests(), 1);
    // The service names come with the SDT, which may follow the NIT's position.
    QTRY_VERIFY(f.line->toolTip().contains("Providers: Nordfunk, Alpenvision"));
    QVERIFY(f.line->toolTip().contains("This transponder: 11727.5 MHz H, 27500 ks/s, DVB-S2 8PSK 3/4"));
    // The moment is marked on the history, once, and drawn across the chart.
    QCOMPARE(f.tab->signalHistory().marks().size(), size_t(1));
    const QImage chart = f.tab->findChild<SignalHistoryChart *>("SignalHistoryChart")->render(QSize(300, 100));
    int marked = 0;
    for (int y = 0; y < chart.height(); ++y)
      for (int x = 0; x < chart.width(); ++x)
        marked += chart.pixelColor(x, y) == SignalHistoryChart::markColour() ? 1 : 0;
    QVERIFY2(marked >= 80, qPrintable(QString::number(marked))); // a line 2 pixels wide, 88 high
    QTRY_VERIFY(f.tab->identification().state() == IdentifySession::State::Finished);
    QTest::qWait(600); // the device goes on delivering until its filters are gone
    QCOMPARE(f.tab->chimeRequests(), 1);
    QCOMPARE(f.tab->signalHistory().marks().size(), size_t(1));
    QCOMPARE(f.line->text(), QString("Satellite: 19.2E, network ASTRA"));
  }

  void anotherSatelliteShowsAmberWithoutAChime() {
    Fixture f(ts_streams::filterStreams(ts_streams::at13East())); // 13.0E, no network name
    f.choose(7);
    f.soundOn();
    f.tune();
    QTRY_COMPARE(f.line->text(), QString("The dish sees 13.0E (Hot Bird 6,8,9), not 19.2E"));
    const Drawn d = drawn(f.line);
    QCOMPARE(d.ground, QColor(255, 191, 0));
    QVERIFY2(d.inkContrast >= 4.5, qPrintable(QString::number(d.inkContrast)));
    QTRY_VERIFY(f.tab->identification().state() == IdentifySession::State::Finished);
    QCOMPARE(f.tab->chimeRequests(), 0);
    QCOMPARE(f.tab->signalHistory().marks().size(), size_t(1)); // identified all the same
    // Choosing the satellite the dish sees and tuning again: green, and a chime.
    f.choose(5);
    f.tune();
    QTRY_COMPARE(f.line->text(), QString("Satellite: 13.0E"));
    QCOMPARE(drawn(f.line).ground, QColor(0, 128, 0));
    QCOMPARE(f.tab->chimeRequests(), 1);
  }

  void identifyingUntilTheWaitEndsWithoutTables() {
    // Packets of the three PIDs holding no table.
    std::map<uint16_t, ts_streams::Bytes> stuffing;
    for (const uint16_t pid : IdentifySession::kPids)
      stuffing[pid] = ts_streams::stuffingPackets(pid);
    Fixture f(stuffing);
    f.choose(7);
    f.soundOn();
    f.tab->setIdentificationWaitSeconds(0.8); // 12 s in use
    f.tune();
    QCOMPARE(f.line->text(), QString("Identifying..."));
    const QColor window = f.line->palette().color(QPalette::Window);
    QCOMPARE(drawn(f.line).ground, window);
    QTRY_COMPARE(f.line->text(), QString("No network table within 0.8 s"));
    QCOMPARE(drawn(f.line).ground, window);
    QCOMPARE(f.tab->identification().filtersRunning(), 0);
    QCOMPARE(f.tab->chimeRequests(), 0);
    QVERIFY(f.tab->signalHistory().marks().empty());
  }

  void namesFromTheStreamAreShownAsText() {
    ts_streams::Transponder t;
    t.networkName = "<i>A&B</i>";
    Fixture f(ts_streams::filterStreams(t));
    f.choose(7);
    f.tune();
    QTRY_COMPARE(f.line->text(), QString("Satellite: 19.2E, network <i>A&B</i>"));
    QCOMPARE(f.line->textFormat(), Qt::PlainText);
    QVERIFY2(f.line->toolTip().contains("Network: &lt;i&gt;A&amp;B&lt;/i&gt; (id 1)"), qPrintable(f.line->toolTip()));
  }

  void aDeviceWithoutTheTablesSaysSoAtOnce() {
    Fixture f({});
    f.choose(7);
    f.tune();
    QCOMPARE(f.line->text(),
             QString("The device gives no filters for the network tables (PIDs 0x0000, 0x0010, 0x0011)"));
  }

  // Damaged tables and network tables that disagree: the line names what was
  // seen (the counts depend on how many repetitions came in the wait), on
  // the window's own ground, with no chime and no mark.
  void aRunWithoutAPositionSaysWhy_data() {
    QTest::addColumn<int>("stream");
    QTest::addColumn<QString>("line"); // a regular expression
    QTest::newRow("CRC failures") << 0 << R"(Tables damaged: CRC failures on \d+ sections)";
    QTest::newRow("descriptor loop") << 1
                                     << R"(Tables damaged: \d+ unreadable sections \(network descriptors: a )"
                                        R"(descriptor \(tag 64\) of 64 bytes runs past its loop\))";
    QTest::newRow("packets lost") << 2 << R"(Packets lost: \d+ jumps of the continuity counter)";
    QTest::newRow("tables that disagree") << 3 << R"(The network tables disagree: 19\.2E and 13\.0E)";
  }
  void aRunWithoutAPositionSaysWhy() {
    QFETCH(int, stream);
    QFETCH(QString, line);
    using ts_streams::Damage;
    const std::map<uint16_t, ts_streams::Bytes> streams[] = {
        ts_streams::damagedStreams(Damage::CrcFailures), ts_streams::damagedStreams(Damage::DescriptorOverrun),
        ts_streams::damagedStreams(Damage::PacketsLost), ts_streams::disagreeingStreams()};
    Fixture f(streams[stream]);
    f.choose(7);
    f.soundOn();
    f.tab->setIdentificationWaitSeconds(0.8);
    f.tune();
    QTRY_VERIFY(f.tab->identification().state() == IdentifySession::State::Finished);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(line)).match(f.line->text()).hasMatch(),
             qPrintable(f.line->text()));
    QCOMPARE(drawn(f.line).ground, f.line->palette().color(QPalette::Window));
    // Tables that disagree come one after the other: when the window looks
    // between the two, the first has named the chosen satellite and chimed
    // before the second contradicts it. Damaged tables never name one.
    if (stream != 3) {
      QCOMPARE(f.tab->chimeRequests(), 0);
      QVERIFY(f.tab->signalHistory().marks().empty());
    }
  }
};

QTEST_MAIN(IdentificationTest)
#include "test_identification.moc"
