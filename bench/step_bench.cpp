// The cost of one PaintGroup, one StepTransfer and one tick of the step timer (the step and what
// the narrator makes of it) on the program's own window (Google Benchmark).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "transfer.h"
#include "unit1.h"

namespace {
// Alternates the group between yellow and black, so that every call really changes colour.
void PaintGroupBench(benchmark::State& state) {
  const auto group = static_cast<TSignalGroup>(state.range(0));
  state.SetLabel(group == sgCpuBus ? "CPU bus: 12 wires, 12 labels" : "KB: 1 wire, 1 label");
  bool yellow = false;
  for (auto _ : state) {
    PaintGroup(group, yellow ? vcl::clYellow : vcl::clBlack);
    yellow = !yellow;
  }
}
BENCHMARK(PaintGroupBench)->ArgName("group")->Arg(sgCpuBus)->Arg(sgKB);

void StepTransferTick(benchmark::State& state) {
  Form1->Button1Click(Form1->Button1);
  for (auto _ : state) StepTransfer();
  Form1->Button2Click(Form1->Button2);
  while (Running) StepTransfer();
}
BENCHMARK(StepTransferTick);

// A tick as the step timer delivers it: the step, then the narrator's update, which raises the
// accessibility events and, while a screen reader listens, the announcements.
void MainTimerTick(benchmark::State& state) {
  Form1->Button1Click(Form1->Button1);
  for (auto _ : state) Form1->mainTimer(Form1->main);
  Form1->Button2Click(Form1->Button2);
  while (Running) Form1->mainTimer(Form1->main);
}
BENCHMARK(MainTimerTick);
}  // namespace

int main(int argc, char** argv) {
  vcl::TApplication application;
  application.Initialize(argc, argv);
  application.CreateForm(Form1);
  QTest::qWait(200);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
