// The phone page's server with eight phones watching: how long a reading
// takes from publish() to the eighth page's socket (a WebSocket client on
// 127.0.0.1, in a thread of its own), and the server thread's processor time
// while it pushes a reading every 200 ms for five seconds.

#include "phone/phone_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <vector>

using namespace korvane::phone;

namespace {

// Both the number of sockets opened and the number of readings one publish must bring in before a
// timed iteration ends.
constexpr int kPhones = 8;

// Eight page sockets in their own thread, counting the readings they get.
class Phones : public QObject {
public:
  // Atomic because the sockets' handlers increment these counters on the phones' thread while the
  // benchmark thread reads them.
  std::atomic<int> readings{0};
  std::atomic<int> connected{0};
  void open(quint16 port, const QString &token) {
    for (int i = 0; i < kPhones; ++i) {
      // Each socket is parented to this object, so deleting the Phones object also deletes its
      // sockets; open() runs on the phones' thread, so the sockets live there.
      auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
      QObject::connect(socket, &QWebSocket::connected, this, [this] { ++connected; });
      QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &m) {
        // Only messages whose text contains the reading type are counted; any other message from
        // the server is ignored.
        if (m.contains(QLatin1String("\"type\":\"reading\"")))
          ++readings;
      });
      QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/ws?token=%2").arg(port).arg(token)));
      request.setRawHeader("Origin", QString("http://127.0.0.1:%1").arg(port).toUtf8());
      socket->open(request);
    }
  }
};

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

struct Setup {
  PhoneServer server;
  QThread thread;
  Phones *phones = new Phones;
  Setup() {
    server.start({QHostAddress(QHostAddress::LocalHost)}, 0);
    phones->moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(phones,
                              [this, port = server.port(), token = server.token()] { phones->open(port, token); });
    // The server and the clients must both count all eight before timing starts; the 10 ms limit
    // keeps this loop checking the two counters while the server's events are processed here.
    while (server.viewerCount() < kPhones || phones->connected < kPhones)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ~Setup() {
    server.stop();
    // The Phones object is deleted through its own thread's event queue, where its sockets live.
    QMetaObject::invokeMethod(phones, [this] { delete phones; });
    thread.quit();
    thread.wait();
  }
};

MeterReading reading(int k) {
  MeterReading r;
  r.seconds = k * 0.2;
  r.level = k % 100;
  r.quality = (k * 7) % 100;
  r.transponder = "11727 MHz H 27500 ks/s";
  r.satellite = "Satellite: 19.2E, network ASTRA";
  r.satelliteState = SatelliteState::Selected;
  return r;
}

void BM_ReadingToEightPages(benchmark::State &state) {
  Setup s;
  int k = 0;
  for (auto _ : state) {
    // Snapshot before publishing, so only this reading's arrivals count: with 16 readings already
    // seen, the loop waits for 24.
    const int before = s.phones->readings;
    s.server.publish(reading(++k));
    while (s.phones->readings < before + kPhones)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}
BENCHMARK(BM_ReadingToEightPages)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ServerCpuEightPagesFiveSeconds(benchmark::State &state) {
  Setup s;
  for (auto _ : state) {
    const double cpuStart = threadCpuSeconds();
    for (int k = 0; k < 25; ++k) {
      s.server.publish(reading(k));
      QEventLoop wait;
      QTimer::singleShot(200, &wait, &QEventLoop::quit);
      wait.exec();
    }
    // 25 readings 200 ms apart make the nominal five seconds; this thread's CPU time over that
    // span, e.g. 0.1 s of CPU gives 2 percent.
    state.counters["server_cpu_percent"] = (threadCpuSeconds() - cpuStart) / 5.0 * 100;
  }
}
// One iteration, since each run already lasts five seconds.
BENCHMARK(BM_ServerCpuEightPagesFiveSeconds)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
