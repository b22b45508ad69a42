// The pace of the steps: the program's own window, timer and step handler, with each tick's
// arrival time recorded. Prints the median and 99th percentile of the error against the period.
//   pace_bench [SECONDS_AT_100MS] [SECONDS_AT_1000MS]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "transfer.h"
#include "unit1.h"

namespace {
// Runs the event loop for `ms` milliseconds; unlike a polling wait it never delays a timer.
void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Pace {
  double medianMs, p99Ms, worstMs;
  std::size_t intervals;
};

Pace Measure(int period, int seconds) {
  TForm1& form = *Form1;
  form.TrackBar1->SetPosition(period);
  std::vector<qint64> arrivals;
  QElapsedTimer clock;
  clock.start();
  form.main->SetOnTimer([&](TObject* sender) {
    arrivals.push_back(clock.nsecsElapsed());
    form.mainTimer(sender);
  });
  form.Button1Click(form.Button1);
  Spin(seconds * 1000 + period / 2);
  form.Button2Click(form.Button2);
  while (Running) Spin(period);
  std::vector<double> errors;
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    const double interval = static_cast<double>(arrivals[i] - arrivals[i - 1]) / 1e6;
    errors.push_back(std::abs(interval - period));
  }
  std::sort(errors.begin(), errors.end());
  if (errors.empty()) return {0, 0, 0, 0};
  const auto at = [&](double q) {
    return errors[std::min(errors.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(errors.size())))];
  };
  return {at(0.5), at(0.99), errors.back(), errors.size()};
}
}  // namespace

int main(int argc, char** argv) {
  const int fast = argc > 1 ? std::atoi(argv[1]) : 20;
  const int slow = argc > 2 ? std::atoi(argv[2]) : 30;
  vcl::TApplication application;
  application.Initialize(argc, argv);
  application.CreateForm(Form1);
  Spin(200);
  for (const auto& [period, seconds] : {std::pair{100, fast}, std::pair{1000, slow}}) {
    const Pace pace = Measure(period, seconds);
    std::printf(
        "pace at %4d ms per step (%zu intervals): error median %.3f ms, p99 %.3f ms, worst %.3f "
        "ms\n",
        period, pace.intervals, pace.medianMs, pace.p99Ms, pace.worstMs);
  }
  return 0;
}
