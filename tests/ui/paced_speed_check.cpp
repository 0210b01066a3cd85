// The paced speeds of the real window on the X display it is given: at each one,
// the passes per second measured over 3 s against the chosen rate, and the
// processor time of the process as a share of one core, beside the same figures at
// full speed and while held. Run by scripts/check-window under a window manager;
// not part of the test run, since its figures depend on the machine.
//   ./ui_paced_speed_check      exit status 0 when every paced rate is within 10 %
//                               and uses well below a full core, else 1

#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/fpu_mode.h"
#include "run/pass_pacer.h"
#include "toolkit/application.h"
#include "ui/main_window.h"
#include "window/window_description.h"

namespace {

constexpr int SettleMilliseconds = 500;
constexpr int MeasureMilliseconds = 3000;
constexpr double RateTolerance = 0.10;
// "Well below a full core": a paced run may use at most this share of one.
constexpr double MostProcessorShare = 0.5;

double ProcessorSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

struct Figures {
  int speed;
  double passesPerSecond;
  double processorShare;
};

// Measures one speed after another inside the window's own run, each from a
// timer that fires in a pump of the run loop, then holds the run and measures it
// held, and closes the window.
class Measurement {
 public:
  Measurement(MainWindow& form, std::vector<int> speeds)
      : form_(form), speeds_(std::move(speeds)) {}

  void Start() {
    QTimer::singleShot(SettleMilliseconds, [this] { Next(); });
  }

  std::vector<Figures> figures;
  double heldShare = 0;

 private:
  void Next() {
    if (figures.size() == speeds_.size()) {
      form_.runButton->click();  // hold
      After(SettleMilliseconds, [this] { MeasureHeld(); });
      return;
    }
    const int speed = speeds_[figures.size()];
    form_.SetSpeed(speed);
    After(SettleMilliseconds, [this, speed] {
      Begin();
      After(MeasureMilliseconds, [this, speed] {
        const double seconds = double(clock_.nsecsElapsed()) * 1e-9;
        const auto passes =
            std::uint16_t(form_.Logic().CurrentSimulation().state.StepCount - count_);
        figures.push_back(
            {speed, double(passes) / seconds, (ProcessorSeconds() - processor_) / seconds});
        Next();
      });
    });
  }

  void MeasureHeld() {
    Begin();
    After(MeasureMilliseconds, [this] {
      heldShare = (ProcessorSeconds() - processor_) / (double(clock_.nsecsElapsed()) * 1e-9);
      form_.close();
    });
  }

  void Begin() {
    count_ = form_.Logic().CurrentSimulation().state.StepCount;
    processor_ = ProcessorSeconds();
    clock_.start();
  }

  static void After(int milliseconds, const std::function<void()>& then) {
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, then);
  }

  MainWindow& form_;
  std::vector<int> speeds_;
  QElapsedTimer clock_;
  std::int16_t count_ = 0;
  double processor_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  SetExtendedPrecisionMode();
  // The test scripts may have chosen the offscreen platform; this measures X.
  qputenv("QT_QPA_PLATFORM", "xcb");
  Application application(argc, argv);
  application.SetTitle(std::string(ApplicationTitle));
  MainWindow& form = application.CreateWindow<MainWindow>(application);
  // Tube width 3, as at the start: the field grows at no width but 2.
  Measurement measurement(form, {FullSpeed, 1000, 300, 60});
  measurement.Start();
  application.Run();

  bool within = true;
  double fullRate = 0;
  std::printf("speed                     passes per second   of the rate   processor (cores)\n");
  for (const Figures& figure : measurement.figures) {
    if (figure.speed == FullSpeed) {
      fullRate = figure.passesPerSecond;
      std::printf("full speed                %10.1f                         %.2f\n",
                  figure.passesPerSecond, figure.processorShare);
      continue;
    }
    const double ratio = figure.passesPerSecond / figure.speed;
    const bool good = ratio >= 1 - RateTolerance && ratio <= 1 + RateTolerance &&
                      figure.processorShare < MostProcessorShare;
    within = within && good;
    std::printf("%5d passes per second %10.1f            %6.3f        %.2f%s\n", figure.speed,
                figure.passesPerSecond, ratio, figure.processorShare, good ? "" : "  <- out");
  }
  std::printf("held                                                          %.2f\n",
              measurement.heldShare);
  std::printf("full speed against 1,000 per second: %.2f times the passes\n", fullRate / 1000);
  return within && measurement.heldShare < 0.05 ? 0 : 1;
}
