// Passes per second of the real window on a private X server, beside a bare loop
// of the same event pump and picture repaint with no simulation work, so that the
// share of the pump and the screen in every pass can be read off; beside the same
// loop drawing the picture too (the field map and the profile, without the drive
// and the step), so that the share of the simulation proper can be read off; and
// beside the same loop doing the plain yardstick pass (the double step and the
// fill_n squares), the most a pass without exact arithmetic could give.
// Not part of the test run: ./ui_pass_rate_bench [slices] [milliseconds per slice]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/moving_field.h"
#include "bench/yardsticks.h"
#include "core/fpu_mode.h"
#include "display/axis_profile.h"
#include "display/field_map.h"
#include "toolkit/application.h"
#include "ui/main_window.h"
#include "window/window_description.h"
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

// Loops per second of the window's own pump and repaint mark, with `work` done
// between them where the run loop does its pass.
template <typename Work>
double LoopsPerSecond(Application& application, MainWindow& form, int milliseconds, Work work) {
  QElapsedTimer clock;
  clock.start();
  long long loops = 0;
  while (clock.elapsed() < milliseconds) {
    application.ProcessMessages();
    work();
    form.picture->Invalidate();
    ++loops;
  }
  return double(loops) * 1000.0 / double(clock.elapsed());
}

// The pump and the repaint of the picture alone, in the window left standing.
double BareLoopsPerSecond(Application& application, MainWindow& form, int milliseconds) {
  return LoopsPerSecond(application, form, milliseconds, [] {});
}

// The same loop drawing the window's own field into its picture each time, as a
// pass does after its step. The run state the drawing updates (the display scale
// and its count) is put back afterwards.
double DrawingLoopsPerSecond(Application& application, MainWindow& form, int milliseconds) {
  Simulation& simulation = form.Logic().CurrentSimulation();
  Canvas& canvas = form.picture->PictureCanvas();
  const RunState saved = simulation.state;
  const double rate = LoopsPerSecond(application, form, milliseconds, [&] {
    DrawFieldMap(simulation, canvas);
    DrawAxisProfile(simulation, canvas, simulation.state.SourceRow);
  });
  simulation.state = saved;
  return rate;
}

// The same loop with the yardstick pass, on the moving field the benchmarks use,
// put back now and then so that it never decays into subnormals.
double YardstickLoopsPerSecond(Application& application, MainWindow& form, int milliseconds) {
  const MovingField scene;
  const DoubleField start = ToDoubleField(scene.simulation);
  const SquareColours colours = ToSquareColours(start);
  DoubleField field = start;
  std::vector<std::uint32_t> pixels(std::size_t(PictureWidth) * PictureHeight);
  long long passes = 0;
  return LoopsPerSecond(application, form, milliseconds, [&] {
    YardstickDoubleStep(field);
    YardstickFillSquares(pixels, colours);
    if (++passes % 64 == 0) field = start;
  });
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The three loops in alternating slices, so that a busy moment of the shared machine
// falls on all of them alike: the window running (started by its activation, then by
// a click on "Run"), held by a click, then the bare loop and the yardstick loop in
// the window left standing, and the window running again.
class AlternatingSlices {
 public:
  AlternatingSlices(Application& application, MainWindow& form, int slices, int milliseconds)
      : application_(application), form_(form), slices_(slices), milliseconds_(milliseconds) {}

  void Run() {
    QTimer::singleShot(500, [this] { StartWindowSlice(); });
    application_.Run();
  }

  std::vector<double> window;
  std::vector<double> bare;
  std::vector<double> drawing;
  std::vector<double> yardstick;

 private:
  // Called from a pump of the running loop.
  void StartWindowSlice() {
    pumpsAtStart_ = counter_.Pumps();
    clock_.start();
    QTimer::singleShot(milliseconds_, [this] { EndWindowSlice(); });
  }

  void EndWindowSlice() {
    window.push_back(double(counter_.Pumps() - pumpsAtStart_) * 1000.0 / double(clock_.elapsed()));
    form_.runButton->click();  // "Hold": the loop ends after this pass
    QTimer::singleShot(0, [this] { AfterHold(); });
  }

  void AfterHold() {
    if (form_.Logic().LoopActive()) {
      QTimer::singleShot(0, [this] { AfterHold(); });
      return;
    }
    bare.push_back(BareLoopsPerSecond(application_, form_, milliseconds_));
    drawing.push_back(DrawingLoopsPerSecond(application_, form_, milliseconds_));
    yardstick.push_back(YardstickLoopsPerSecond(application_, form_, milliseconds_));
    if (int(window.size()) == slices_) {
      form_.close();
      return;
    }
    QTimer::singleShot(0, [this] { StartWindowSlice(); });
    form_.runButton->click();  // "Run": the loop runs inside this call until the next hold
  }

  Application& application_;
  MainWindow& form_;
  const int slices_;
  const int milliseconds_;
  PumpCounter counter_;
  QElapsedTimer clock_;
  long long pumpsAtStart_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  SetExtendedPrecisionMode();
  const int slices = argc > 1 ? std::atoi(argv[1]) : 9;
  const int milliseconds = argc > 2 ? std::atoi(argv[2]) : 500;
  if (slices <= 0 || milliseconds <= 0) {
    std::fprintf(stderr, "usage: %s [slices > 0] [milliseconds per slice > 0]\n", argv[0]);
    return 2;
  }
  const XSession session;
  if (const std::optional<std::string> unreachable = session.Unreachable()) {
    std::fprintf(stderr, "%s: needs Xvfb to measure the window: %s\n", argv[0],
                 unreachable->c_str());
    return 1;
  }
  // The test scripts may have chosen the offscreen platform; this measures X.
  qputenv("QT_QPA_PLATFORM", "xcb");
  Application application(argc, argv);
  application.SetTitle(std::string(ApplicationTitle));
  MainWindow& form = application.CreateWindow<MainWindow>(application);

  AlternatingSlices measured(application, form, slices, milliseconds);
  measured.Run();
  std::vector<double> windowRatio;
  std::vector<double> yardstickRatio;
  std::vector<double> simulationRatio;
  for (std::size_t k = 0; k < measured.window.size(); ++k) {
    windowRatio.push_back(measured.window[k] / measured.bare[k]);
    yardstickRatio.push_back(measured.yardstick[k] / measured.bare[k]);
    simulationRatio.push_back(measured.window[k] / measured.drawing[k]);
  }
  std::printf("medians of %d alternating slices of %d ms\n", slices, milliseconds);
  std::printf("window passes per second under Xvfb:        %.0f\n", Median(measured.window));
  std::printf("pump and repaint alone, loops per second:   %.0f\n", Median(measured.bare));
  std::printf("drawing the picture too, loops per second:  %.0f\n", Median(measured.drawing));
  std::printf("with the yardstick pass, loops per second:  %.0f\n", Median(measured.yardstick));
  std::printf("pass rate against the bare loop: %.2f (the yardstick pass: %.2f)\n",
              Median(windowRatio), Median(yardstickRatio));
  std::printf("pass rate against the drawing loop: %.2f\n", Median(simulationRatio));
  return 0;
}
