// The windows' costs that must not grow with the work done, measured on the
// real widgets without a display (QT_QPA_PLATFORM=offscreen):
//
//   window_bench keys [LENGTH...]
//                         the CPU time of a digit key (a real mouse click on
//                         the key, the readout updated and the window
//                         repainted) while the entry already holds 10, 1,000,
//                         10,000 and 100,000 digits, and of showing the
//                         readout's tooltip at each length;
//   window_bench about N  resident memory after 100 openings of the About
//                         box (opened with a click on About, shown, painted,
//                         closed with a click on Exit) and after N.
//
// Prints one figure a line as name=value, for bench/run.sh.

#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"
#include "ui/main/readout_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// CPU time of this process, in microseconds: what the window spends,
// whatever else the shared machine is doing.
double CpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return (static_cast<double>(now.tv_sec) * 1e6) + (static_cast<double>(now.tv_nsec) / 1e3);
}

// Resident memory (VmRSS) of this process, in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[(n / 2) - 1] + values[n / 2]) / 2;
}

template <typename Widget> Widget* Child(const QWidget* parent, const char* name) {
    auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        std::fprintf(stderr, "window_bench: no control %s\n", name);
        std::exit(1);
    }
    return widget;
}

// Lets the window handle what a key left behind: the repaint of the
// readout and of the key.
void Settle() { QCoreApplication::processEvents(); }

int Keys(const frmMain* window, const std::vector<qsizetype>& lengths) {
    auto* readout = Child<ui::ReadoutLabel>(window, "Readout");
    std::array<QAbstractButton*, 10> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::string name = "Number(" + std::to_string(i) + ")";
        digits[i] = Child<QAbstractButton>(window, name.c_str());
    }
    const auto digitCount = [readout] { return readout->text().size() - 1; }; // less the separator

    auto* clear = Child<QAbstractButton>(window, "Cancel");
    constexpr int TimedKeys = 20;
    constexpr int Rounds = 7;
    std::size_t next = 1;
    for (const qsizetype length : lengths) {
        std::vector<double> keyCosts;
        std::vector<double> tipCosts;
        for (int round = 0; round < Rounds; ++round) {
            // Each round starts from an entry of the length, typed with
            // plain clicks after C, and adds 20 digits to it.
            clear->click();
            while (digitCount() < length) {
                digits[next]->click();
                next = next % 9 + 1;
            }
            Settle();

            const double start = CpuMicroseconds();
            for (int key = 0; key < TimedKeys; ++key) {
                QTest::mouseClick(digits[next], Qt::LeftButton);
                next = next % 9 + 1;
                Settle();
            }
            keyCosts.push_back((CpuMicroseconds() - start) / TimedKeys);

            const double tipStart = CpuMicroseconds();
            QToolTip::showText(readout->mapToGlobal(readout->rect().center()), readout->toolTip(),
                               readout);
            Settle();
            QToolTip::hideText();
            Settle();
            tipCosts.push_back(CpuMicroseconds() - tipStart);
        }
        std::printf("key_us_%lld=%.1f\n", static_cast<long long>(length), Median(keyCosts));
        std::printf("tooltip_us_%lld=%.1f\n", static_cast<long long>(length), Median(tipCosts));
        std::printf("tooltip_chars_%lld=%lld\n", static_cast<long long>(length),
                    static_cast<long long>(readout->toolTip().size()));
    }
    return 0;
}

int About(const frmMain* window, int openings) {
    auto* about = Child<QPushButton>(window, "cmdAbout");
    long after100 = -1;
    for (int opening = 1; opening <= openings; ++opening) {
        QTest::mouseClick(about, Qt::LeftButton);
        // The box has no owner: it is one of the top-level windows.
        QPointer<frmAbout> open;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<frmAbout*>(top); found != nullptr && found->isVisible()) {
                open = found;
            }
        }
        if (open.isNull()) {
            std::fprintf(stderr, "window_bench: the About box did not open\n");
            return 1;
        }
        Settle();
        open->repaint();
        QTest::mouseClick(Child<QPushButton>(open, "cmdExitAbout"), Qt::LeftButton);
        // The box deletes itself when closed, on the next pass of the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
        if (!open.isNull()) {
            std::fprintf(stderr, "window_bench: the About box was not deleted\n");
            return 1;
        }
        if (opening == 100) {
            after100 = ResidentKiB();
        }
    }
    const long afterAll = ResidentKiB();
    std::printf("about_openings=%d\n", openings);
    std::printf("about_rss_kib_100=%ld\n", after100);
    std::printf("about_rss_kib_last=%ld\n", afterAll);
    std::printf("about_rss_growth_kib=%ld\n", afterAll - after100);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const std::string what = argc > 1 ? argv[1] : "";
    if (what != "keys" && what != "about") {
        std::fprintf(stderr, "usage: window_bench keys [LENGTH...] | about [OPENINGS]\n");
        return 2;
    }
    auto* window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->Form_Load();
    window->show();
    Settle();

    int status = 0;
    if (what == "keys") {
        // The lengths can be given, to compare with a slower build.
        std::vector<qsizetype> lengths;
        for (int i = 2; i < argc; ++i) {
            lengths.push_back(std::atoll(argv[i]));
        }
        if (lengths.empty()) {
            lengths = {10, 1000, 10000, 100000};
        }
        status = Keys(window, lengths);
    } else {
        const int openings = argc > 2 ? std::atoi(argv[2]) : 10000;
        status = About(window, std::max(openings, 100));
    }
    delete window;
    return status;
}
