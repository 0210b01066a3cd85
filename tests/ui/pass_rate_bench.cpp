// Passes per second of the real window on a private X server, beside a bare loop
// of the same event pump and picture repaint with no simulation work, so that the
// share of the pump and the screen in every pass can be read off.
// Not part of the test run: ./ui_pass_rate_bench [seconds]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/fpu_mode.h"
#include "toolkit/application.h"
#include "ui/form1.h"
#include "x_session.h"

namespace {

// Counts the event pumps: it posts itself again each time it is delivered, which
// happens once per pump, and during a run once per pass.
class PumpCounter : public QObject {
 public:
  PumpCounter() { Post(); }
  long long Pumps() const { return pumps_; }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != Tick) return QObject::event(event);
    ++pumps_;
    Post();
    return true;
  }

 private:
  void Post() { QCoreApplication::postEvent(this, new QEvent(Tick)); }

  static inline const QEvent::Type Tick = static_cast<QEvent::Type>(QEvent::registerEventType());
  long long pumps_ = 0;
};

// The window running for the given time, measured from a moment after its start.
double WindowPassesPerSecond(Application& application, TForm1& form, int milliseconds) {
  PumpCounter counter;
  QElapsedTimer clock;
  long long pumpsAtStart = 0;
  double rate = 0;
  QTimer::singleShot(500, [&] {
    pumpsAtStart = counter.Pumps();
    clock.start();
  });
  QTimer::singleShot(500 + milliseconds, [&] {
    rate = double(counter.Pumps() - pumpsAtStart) * 1000.0 / double(clock.elapsed());
    form.Button4->click();
    QTimer::singleShot(0, [&] { form.close(); });
  });
  application.Run();
  return rate;
}

// The pump and the repaint of the picture alone, in the window left standing.
double BareLoopsPerSecond(Application& application, TForm1& form, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  long long loops = 0;
  while (clock.elapsed() < milliseconds) {
    application.ProcessMessages();
    form.Image1->Invalidate();
    ++loops;
  }
  return double(loops) * 1000.0 / double(clock.elapsed());
}

}  // namespace

int main(int argc, char** argv) {
  SetExtendedPrecisionMode();
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: %s [seconds > 0]\n", argv[0]);
    return 2;
  }
  const XSession session;
  if (!session.Running()) {
    std::fprintf(stderr, "%s: needs Xvfb to measure the window\n", argv[0]);
    return 1;
  }
  // The test scripts may have chosen the offscreen platform; this measures X.
  qputenv("QT_QPA_PLATFORM", "xcb");
  Application application(argc, argv);
  application.SetTitle("Orvw");
  TForm1& form = application.CreateForm<TForm1>(application);

  const double window = WindowPassesPerSecond(application, form, seconds * 1000);
  const double bare = BareLoopsPerSecond(application, form, seconds * 1000);
  std::printf("window passes per second under Xvfb:        %.0f\n", window);
  std::printf("pump and repaint alone, loops per second:   %.0f\n", bare);
  std::printf("time per pass: %.1f us, of which pump and repaint %.1f us\n", 1e6 / window,
              1e6 / bare);
  return 0;
}
