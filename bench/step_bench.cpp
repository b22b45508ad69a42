// The cost of one PaintGroup and one StepTransfer on the program's own window (Google Benchmark).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "transfer.h"
#include "unit1.h"

namespace {
void PaintGroupCpuBus(benchmark::State& state) {
  bool yellow = false;
  for (auto _ : state) {
    PaintGroup(sgCpuBus, yellow ? vcl::clYellow : vcl::clBlack);
    yellow = !yellow;
  }
}
BENCHMARK(PaintGroupCpuBus);

void PaintGroupOneWire(benchmark::State& state) {
  bool yellow = false;
  for (auto _ : state) {
    PaintGroup(sgKB, yellow ? vcl::clYellow : vcl::clBlack);
    yellow = !yellow;
  }
}
BENCHMARK(PaintGroupOneWire);

void StepTransferTick(benchmark::State& state) {
  Form1->Button1Click(Form1->Button1);
  for (auto _ : state) StepTransfer();
  Form1->Button2Click(Form1->Button2);
  while (Running) StepTransfer();
}
BENCHMARK(StepTransferTick);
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
