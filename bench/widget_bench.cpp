// The windows' work on real widgets (offscreen platform): the editor's
// commands on files of 299 and 10 000 records, the sort of 2 000 records too,
// the grid's refill, opening the editor, and the main window's whole load.
//
// A command is timed from its call to its return. The grid's painting is not
// part of it: widgets only schedule their repaint, which runs later in the
// event loop; BM_EditorPaint measures that painting on its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/windows.h"
#include "bench/bench_data.h"
#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

// Deletes the windows that were unloaded.
void DropUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A program folder with a data file of n records (in day order when sorted
// is set, as the editor leaves it, else as generated) and the shared values
// that the main window's load leaves for the editor.
class EditorWorld {
 public:
  EditorWorld(int n, bool sorted) : world_(kTestNow), n_(n) {
    auto records = bench::MakeRecords(n, kTestNow.year);
    if (sorted)
      std::stable_sort(records.begin(), records.end(),
                       [](const ReminderRecord& a, const ReminderRecord& b) { return a.day_no < b.day_no; });
    bytes_ = EncodeRecords(records);
    std::filesystem::current_path(world_.folder());
    WriteFileBytes(DataPath(), bytes_);
    App& a = app();
    RegisterWindows(a);
    LeaveMainWindowState(a);
  }
  ~EditorWorld() {
    app().forms.DestroyAll();
    DropUnloaded();
  }

  App& app() { return *world_.app; }
  std::string DataPath() const { return world_.PathOf(kDataFile); }

  EditorForm* Open() {
    app().forms.Show(FormId::Editor);
    return app().forms.As<EditorForm>(FormId::Editor);
  }

  // The data file as it was, open afresh, and the editor on its new entry.
  void Restore(EditorForm* editor) {
    App& a = app();
    a.files.CloseAll();
    WriteFileBytes(DataPath(), bytes_);
    OpenProgramDataFile(a.data);
    editor->record_count_ = n_;
    // The list as the file now holds it, which the editor checks before it
    // writes over or leaves out a record.
    editor->FillGrid();
    editor->record_no_ = n_ + 1;
    editor->LoadRecord();
  }

 private:
  TestWorld world_;
  int n_;
  std::string bytes_;
};

void Label(benchmark::State& state, int n) { state.counters["records"] = n; }

void BM_EditorOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EditorWorld w(n, true);
  for (auto _ : state) {
    EditorForm* e = w.Open();
    benchmark::DoNotOptimize(e);
    state.PauseTiming();
    w.app().forms.Unload(FormId::Editor);
    DropUnloaded();
    state.ResumeTiming();
  }
  Label(state, n);
}

void BM_EditorFillGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EditorWorld w(n, true);
  EditorForm* e = w.Open();
  for (auto _ : state) e->FillGrid();
  Label(state, n);
}

void BM_EditorSortFile(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EditorWorld w(n, false);
  EditorForm* e = w.Open();
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore(e);
    state.ResumeTiming();
    e->SortFile();
  }
  Label(state, n);
}

// "Sort" as the user presses it: the sort, the grid's refill, the new entry.
void BM_EditorSortCommand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EditorWorld w(n, false);
  EditorForm* e = w.Open();
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore(e);
    state.ResumeTiming();
    e->SortClick();
  }
  Label(state, n);
}

void BM_EditorAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EditorWorld w(n, true);
  EditorForm* e = w.Open();
  const char* typed[6] = {"3", "15", "7", "Mother's birthday", "A", "1951"};
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore(e);
    for (int i = 0; i < 6; ++i) e->field_boxes_[i + 1]->setText(typed[i]);
    state.ResumeTiming();
    e->AddClick();
  }
  Label(state, n);
}

void BM_EditorDelete(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EditorWorld w(n, true);
  EditorForm* e = w.Open();
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore(e);
    e->record_no_ = n / 2;
    e->LoadRecord();
    state.ResumeTiming();
    e->DeleteClick();
  }
  Label(state, n);
}

// The editor's painting on its own: the whole window with its grid drawn.
void BM_EditorPaint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EditorWorld w(n, true);
  EditorForm* e = w.Open();
  for (auto _ : state) {
    QPixmap picture = e->grab();
    benchmark::DoNotOptimize(picture);
  }
  Label(state, n);
}

// The main window's whole load in the process: the month view, the file,
// the roll-forward, the board in its grid, showing and the first paint
// (the load processes the waiting events once).
void BM_MainWindowLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TestWorld world(kTestNow);
  const std::string bytes = EncodeRecords(bench::MakeRecords(n, kTestNow.year));
  App& a = *world.app;
  RegisterWindows(a);
  for (auto _ : state) {
    state.PauseTiming();
    a.files.CloseAll();
    WriteFileBytes(world.PathOf(kDataFile), bytes);
    state.ResumeTiming();
    a.forms.Show(FormId::Calendar);
    state.PauseTiming();
    a.forms.Unload(FormId::Calendar);
    DropUnloaded();
    state.ResumeTiming();
  }
  a.forms.DestroyAll();
  Label(state, n);
}

}  // namespace

BENCHMARK(BM_EditorOpen)->Arg(299)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorFillGrid)->Arg(299)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorSortFile)->Arg(299)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorSortCommand)->Arg(299)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorAdd)->Arg(299)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorDelete)->Arg(299)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorPaint)->Arg(299)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainWindowLoad)->Arg(0)->Arg(300)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
