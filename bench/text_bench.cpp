// The parsing helpers run over every line of the course at start-up, and the path resolver
// on every file the program opens; the instruction painter runs on every paint event.

#include "base/globals.h"
#include "base/instruction_painter.h"
#include "base/text_helpers.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The record holds nine texts, each closed by "#", so n = 10 also asks for what follows the last
// separator. One reported iteration is ten calls.
static void BM_FieldOfEveryField(benchmark::State& state) {
    // A sentence record of the size the course files hold.
    const std::string record =
        "12#3#Where is the station?#Gdzie jest dworzec?#Where's the station?#"
        "station#zd12.wav#1#0#";
    for (auto _ : state)
        for (int n = 1; n <= 10; ++n)
            benchmark::DoNotOptimize(FieldOf(record, n));
}
BENCHMARK(BM_FieldOfEveryField);

static void BM_PosFromSeparators(benchmark::State& state) {
    // The first "=" comes after 200 other characters, so a search from the front passes over them
    // all before its first hit.
    const std::string line(200, 'x');
    const std::string text = line + "=" + line + "=";
    for (auto _ : state)
        benchmark::DoNotOptimize(PosFrom(1, text, "="));
}
BENCHMARK(BM_PosFromSeparators);

static void BM_ResolveCachedPath(benchmark::State& state) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Lang_r/0/gfx_r"));
    // Each QFile is a temporary: opening creates an empty file, and the end of the statement
    // closes it.
    for (int i = 0; i < 300; ++i)
        QFile(dir.filePath(QString("Lang_r/0/gfx_r/btn_%1.bmp").arg(i))).open(QIODevice::WriteOnly);
    const std::string path = dir.path().toStdString() + "/LANG_R\\0\\GFX_R\\BTN_150.BMP";
    // Emptied once, outside the timed loop, so the first iteration starts without entries left by
    // earlier code.
    ClearPathCache();
    for (auto _ : state)
        benchmark::DoNotOptimize(ResolvePath(path));
}
BENCHMARK(BM_ResolveCachedPath);

static void BM_PaintInstruction(benchmark::State& state) {
    G.LangDir = "Lang_r\\0\\";
    // The literal is split where a hex digit follows an escape: "\xB3a" would be read as one
    // longer escape, not as a byte and the letter a.
    const std::string text = "Pos\xB3uchaj nagrania i <B> wybierz </B> w\xB3"
                             "a\x9C"
                             "ciw\xB9 odpowied\x9F. <BR> "
                             "Ka\xBF"
                             "de pytanie ma tylko jedn\xB9 poprawn\xB9 odpowied\x9F, a za ka\xBF"
                             "d\xB9 "
                             "dobr\xB9 dostajesz punkt.";
    QImage image(560, 60, QImage::Format_RGB32);
    // The painter is built inside the loop, so its set-up and end are timed too.
    for (auto _ : state) {
        QPainter painter(&image);
        PaintInstruction(painter, 560, "", text, "");
    }
}
BENCHMARK(BM_PaintInstruction);
