// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// In-process costs of the windows, on the offscreen platform with the program's own style,
// palette and fonts. Repaints go through Qt's own path: the update request that a change
// posts is delivered, and the repaint manager paints the dirty region into the window's
// backing store, as it would on screen.
#include "form_controls.h"
#include "forms/form.h"
#include "forms/forms_theme.h"
#include "pictures/pictures.h"
#include "start_limits.h"
#include "windows/program.h"
#include "windows/results_window.h"
#include "windows/test_window.h"
#include "windows/welcome_window.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

using namespace quiz;
using namespace quiz::ui;

// Counts paint events of one window, its own and its controls', by the window's name, so
// that it can be set up before the window exists. Counted as they are delivered;
// waitForPaint looks only once the whole repaint pass (paint and flush) is over.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QString windowName)
        : name_(std::move(windowName)) {
        qApp->installEventFilter(this);
    }
    [[nodiscard]] int count() const { return count_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->objectName() == name_)
            ++count_;
        return false;
    }

private:
    QString name_;
    int count_ = 0;
};

// Delivers what is pending until the window has painted once more than `before`.
void waitForPaint(const PaintCounter &paints, int before) {
    for (int i = 0; paints.count() == before; ++i) {
        if (i == 100000)
            throw std::runtime_error("the window never painted");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class NoResults final : public quiz::ResultsView {
public:
    void setVerdictCaption(quiz::VerdictCell, std::string_view) override {}
    void setScoreCaption(std::string_view) override {}
    void showWindow() override {}
};

// ---- Advance plus the repaint of the test window -----------------------------------------

// Advance from question q to q + 1, the right answer selected, and the repainted frame.
// The fifth press hands over to the results window and is measured on its own.
void BM_Advance(benchmark::State &state) {
    const int from = static_cast<int>(state.range(0));
    Program program;
    FrmTest &test = program.frmTest();
    const PaintCounter paints(test.objectName());
    graphPicture(); // drawn once per program, on the first advance to question 4: see --cold
    test.showForm();
    waitForPaint(paints, 0);

    for (auto _ : state) {
        state.PauseTiming();
        test.run().Start();
        for (int q = 1; q < from; ++q)
            test.run().Advance();
        Controls(test).answer(question(from).rightAnswer).setChecked(true);
        waitForPaint(paints, paints.count()); // everything above is painted out of the timing
        const int settled = paints.count();
        state.ResumeTiming();

        test.run().Advance();
        waitForPaint(paints, settled);
    }
}
BENCHMARK(BM_Advance)->DenseRange(1, 4)->ArgName("from_question")->Unit(benchmark::kMillisecond);

// ---- creating and first painting each window ---------------------------------------------

template <typename W>
std::unique_ptr<W> makeWindow();

template <>
std::unique_ptr<FrmWelcome> makeWindow<FrmWelcome>() {
    return std::make_unique<FrmWelcome>([] {});
}
template <>
std::unique_ptr<FrmTest> makeWindow<FrmTest>() {
    static NoResults results;
    return std::make_unique<FrmTest>(results);
}
template <>
std::unique_ptr<FrmResults> makeWindow<FrmResults>() {
    return std::make_unique<FrmResults>();
}

// Construction and the load event, as FormSlot does on first use.
template <typename W>
void BM_Create(benchmark::State &state) {
    for (auto _ : state) {
        auto w = makeWindow<W>();
        w->load();
        benchmark::DoNotOptimize(w.get());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create<FrmWelcome>)->Name("BM_Create/welcome")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create<FrmTest>)->Name("BM_Create/test")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create<FrmResults>)->Name("BM_Create/results")->Unit(benchmark::kMillisecond);

// From show to the first frame in the backing store.
template <typename W>
void BM_FirstPaint(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = makeWindow<W>();
        w->load();
        const PaintCounter paints(w->objectName());
        state.ResumeTiming();

        w->showForm();
        waitForPaint(paints, 0);

        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint<FrmWelcome>)->Name("BM_FirstPaint/welcome")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint<FrmTest>)->Name("BM_FirstPaint/test")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint<FrmResults>)->Name("BM_FirstPaint/results")->Unit(benchmark::kMillisecond);

// The fifth press: the score written, the results window created, shown and painted.
void BM_FinalAdvance(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        FrmTest &test = program->frmTest();
        test.showForm();
        for (int q = 1; q < 5; ++q)
            test.run().Advance();
        QCoreApplication::processEvents();
        const PaintCounter paints(QStringLiteral("frmResults"));
        state.ResumeTiming();

        test.run().Advance();
        waitForPaint(paints, 0);

        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FinalAdvance)->Unit(benchmark::kMillisecond);

// ---- the graph picture --------------------------------------------------------------------

void BM_GraphPicture(benchmark::State &state) {
    for (auto _ : state) {
        QImage image = drawGraphPicture();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GraphPicture)->Unit(benchmark::kMillisecond);

// ---- first use, cold ----------------------------------------------------------------------

// The run as a user meets it, once, in a fresh process: nothing painted before, no glyph
// cached, the graph picture not yet drawn. Each step is timed to its repainted frame.
int coldRun() {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    Program program;

    auto t = Clock::now();
    FrmWelcome &welcome = program.frmWelcome();
    const PaintCounter welcomePaints(welcome.objectName());
    program.start();
    waitForPaint(welcomePaints, 0);
    const double welcomeMs = ms(t);

    const PaintCounter testPaints(QStringLiteral("frmTest"));
    t = Clock::now();
    // Creates the test window, shows it, hides this one.
    Controls(welcome).button(u"Command1").click();
    waitForPaint(testPaints, 0);
    const double testMs = ms(t);

    FrmTest &test = program.frmTest();
    double advanceMs[4] = {};
    for (int q = 1; q <= 4; ++q) {
        Controls(test).answer(question(q).rightAnswer).setChecked(true);
        waitForPaint(testPaints, testPaints.count()); // the selection's own repaint
        const int settled = testPaints.count();
        t = Clock::now();
        Controls(test).button(u"Command1").click();
        waitForPaint(testPaints, settled);
        advanceMs[q - 1] = ms(t);
    }
    Controls(test).answer(question(5).rightAnswer).setChecked(true);
    const PaintCounter resultsPaints(QStringLiteral("frmResults"));
    t = Clock::now();
    Controls(test).button(u"Command1").click();
    waitForPaint(resultsPaints, 0);
    const double resultsMs = ms(t);

    std::printf("cold welcome_shown %.3f start_to_test_shown %.3f advance_from_1 %.3f "
                "advance_from_2 %.3f advance_from_3 %.3f advance_from_4 %.3f "
                "advance_from_5_to_results_shown %.3f\n",
                welcomeMs, testMs, advanceMs[0], advanceMs[1], advanceMs[2], advanceMs[3],
                resultsMs);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // A screen the windows fit at their design size (the plain offscreen one, 800 x 800, would
    // have the test window drawn smaller).
    if (const char *p = std::getenv("QT_QPA_PLATFORM"); !p || std::strcmp(p, "offscreen") == 0)
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUIZ_BENCH_SCREEN, 1);
    declineDesktopSettings(); // as the program starts: no desktop theme plugin to measure
    QApplication app(argc, argv);
    // Painted as the program paints: without it Qt 6.4 starts its thread pool's threads for
    // the test window's first large fill, and the cold test window waits for them.
    app::keepPaintingOnOneThread();
    initPlatform(app);
    if (argc == 2 && std::strcmp(argv[1], "--cold") == 0)
        return coldRun();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
