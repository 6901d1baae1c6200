// File figures, each case in a process of its own on a program folder made for
// it (copied from the build's data, languages and wheels):
//   - start-up (the main window with every other window, its first
//     activation applying the language) with a 100 MB language file and with a
//     100 MB game file: under 1 s and under 100 MB of peak memory (VmHWM) more
//     than the same start-up on the shipped files;
//   - the tickets browser opening on a folder of 100,000 tickets: under 1 s
//     (and under 0.5 s of processor time, which a busy machine does not
//     stretch), and a return to it over an unchanged folder: under 0.1 s;
//   - the longest ticket name that saves (in bytes, ".txt" not counted): 251.
// Usage: bench_files [case]   (no case: every case, each as a child process)
// Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include "bench_memory.h"
#include "mainwindow/uniForms.h"
#include "mainwindow/uniMain.h"
#include "model/uniGlobal.h"
#include "model/uniIO.h"
#include "tickets/uniTicketFile.h"
#include "tickets/uniTickets.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/time.h>

using namespace rav;

namespace {

long PeakKb()
{
    return bench::StatusKiB("VmHWM");
}

// The processor time of this process so far (a busy machine stretches the
// wall-clock time, not this).
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }
}

// A program folder like the build's: games, languages, wheels, settings.
QString MakeProgramFolder(const QString& root)
{
    const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/../");
    for (const char* sub : { "data", "languages", "wheels" }) {
        CopyFolder(build + QLatin1String(sub), root + QLatin1Char('/') + QLatin1String(sub));
    }
    QFile ini(root + QStringLiteral("/ravolin.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[DO NOT CHANGE THIS FILE]\r\n[LAST OPENED]\r\n\r\n[LANGUAGE]\r\nEnglish\r\n");
    return root + QLatin1Char('/');
}

// `bytes` of `unit` repeated after `head`, written in blocks.
void WriteLarge(const QString& path, const QByteArray& head, const QByteArray& unit, qint64 bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(head);
    QByteArray block;
    while (block.size() < (1 << 20)) {
        block += unit;
    }
    for (qint64 done = head.size(); done < bytes; done += block.size()) {
        f.write(block);
    }
}

// Start-up to the first activation; prints milliseconds and peak kB.
int StartUp(const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    AppState st;
    st.ProgramFolder = folder;
    TfrmMain main(st);
    CreateForms(main, st);
    main.FormActivate();
    std::printf("%.1f %ld\n", static_cast<double>(clock.nsecsElapsed()) / 1e6, PeakKb());
    return 0;
}

int Browser(const QString& folder)
{
    AppState st;
    st.ProgramFolder = folder;
    TfrmMain main(st);
    CreateForms(main, st);
    const QString tickets = TicketFolder(st);
    const QByteArray body = ProductLine() + "\r\nFull Wheel\r\n1: 1-1-1-1-1-1-1-1-1-1-1-1-1\r\n";
    for (int i = 0; i < 100000; ++i) {
        QFile f(tickets + QStringLiteral("ticket%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(body);
    }
    // The user comes back a while after the last change.
    const timeval past[2] = { { time(nullptr) - 60, 0 }, { time(nullptr) - 60, 0 } };
    ::utimes(QFile::encodeName(tickets).constData(), past);
    TfrmTickets* browser = main.FormTable().frmTickets;
    QElapsedTimer clock;
    const double cpu0 = CpuMs();
    clock.start();
    browser->FormActivate();
    const double open = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double openCpu = CpuMs() - cpu0;
    clock.restart();
    browser->FormActivate();
    const double again = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    std::printf("%.1f %.1f %d %.1f\n", open, again,
        static_cast<int>(browser->TicketNames().size()), openCpu);
    return 0;
}

int LongestName(const QString& folder)
{
    AppState st;
    st.ProgramFolder = folder;
    TfrmMain main(st);
    int longest = 0;
    for (int n = 200; n <= 300; ++n) {
        try {
            SaveTicket(st, QString(n, QLatin1Char('n')), QStringLiteral("Full Wheel"));
            longest = n;
        } catch (const RunError&) {
        }
    }
    std::printf("%d\n", longest);
    return 0;
}

QString RunChild(const QString& kind, const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { kind, folder });
    child.waitForFinished(600000);
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3) {
        const QString& kind = args[1];
        if (kind == QLatin1String("start")) {
            return StartUp(args[2]);
        }
        if (kind == QLatin1String("browser")) {
            return Browser(args[2]);
        }
        if (kind == QLatin1String("name")) {
            return LongestName(args[2]);
        }
        return 2;
    }
    QTemporaryDir root;
    int failed = 0;
    const auto folder = [&](const char* name) {
        return MakeProgramFolder(root.path() + QLatin1Char('/') + QLatin1String(name));
    };

    const QStringList base = RunChild(QStringLiteral("start"), folder("base")).split(QLatin1Char(' '));
    std::printf("start-up on the shipped files: %s ms, peak %s kB\n", qPrintable(base.value(0)),
        qPrintable(base.value(1)));

    const QString lang = folder("lang");
    QFile english(lang + QStringLiteral("languages/English.lng"));
    english.open(QIODevice::ReadOnly);
    const QByteArray shipped = english.readAll();
    english.close();
    // The shipped entries, then entries without end.
    WriteLarge(english.fileName(), shipped, "*Exit\r\nQuit\r\n", 100'000'000);
    const QString game = folder("game");
    WriteLarge(game + QStringLiteral("data/Huge.def"),
        "[DO NOT CHANGE THIS FILE]\r\nHuge\r\n13\r\n10\r\n", "filler line\r\n", 100'000'000);
    for (const auto& [name, path] : { std::pair{ "language", lang }, std::pair{ "game", game } }) {
        const QStringList r = RunChild(QStringLiteral("start"), path).split(QLatin1Char(' '));
        const double ms = r.value(0).toDouble();
        const long extraKb = r.value(1).toLong() - base.value(1).toLong();
        const bool ok = r.size() == 2 && ms < 1000 && extraKb < 100 * 1024;
        failed += ok ? 0 : 1;
        std::printf("start-up with a 100 MB %s file: %.1f ms, peak %+ld kB against the shipped "
                    "files (limits 1000 ms, 102400 kB) %s\n",
            name, ms, extraKb, ok ? "ok" : "MISSED");
    }

    const QStringList b = RunChild(QStringLiteral("browser"), folder("tickets")).split(QLatin1Char(' '));
    const bool browserOk = b.size() == 4 && b[0].toDouble() < 1000 && b[3].toDouble() < 500
        && b[1].toDouble() < 100 && b[2] == QLatin1String("100000");
    failed += browserOk ? 0 : 1;
    std::printf("tickets browser on 100,000 tickets: opened in %s ms (%s ms of processor time), "
                "return in %s ms, %s listed (limits 1000 ms, 500 ms, 100 ms) %s\n",
        qPrintable(b.value(0)), qPrintable(b.value(3)), qPrintable(b.value(1)),
        qPrintable(b.value(2)), browserOk ? "ok" : "MISSED");

    const QString longest = RunChild(QStringLiteral("name"), folder("names"));
    const bool nameOk = longest == QLatin1String("251");
    failed += nameOk ? 0 : 1;
    std::printf("longest ticket name that saves: %s bytes and \".txt\" %s\n", qPrintable(longest),
        nameOk ? "ok" : "MISSED");
    return failed == 0 ? 0 : 1;
}
