// The cost of one PaintGroup and one StepTransfer on the program's own window (Google Benchmark).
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
