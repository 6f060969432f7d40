// Start-up as a user meets it: from process start to the window's first frame on the screen,
// painted and shown (read back from the X screen), for tamapick as built against a minimal Qt
// Widgets program whose window has the same size, a Japanese caption and a button. With it, each
// one's peak resident memory at that frame, and tamapick's 1.5 s into a first draw. The programs
// take turns; each ratio is of runs of the same round.
// Runs on the X screen that DISPLAY names, alone on it (xvfb-run). Other builds of tamapick can
// be named to measure them in the same rounds, e.g. the build before a change and after it.
// Usage: bench_startup [--quick | --rounds N] [path/to/tamapick...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "screen_watch.h"

namespace {

// The window has shown nothing new for this long: it has settled.
constexpr double kStillMs = 400;
// Where the memory of a draw is read: the sound library is loaded and the sound server
// connected (or found absent) by then.
constexpr double kIntoTheDrawMs = 1500;

struct Startup {
    double mappedMs;      // the window appeared on the screen, still blank
    double firstFrameMs;  // it showed its picture
    double runningMs;     // of which on a processor,
    double waitingMs;     // and ready to run but waiting for one
    double peakKiB;       // at that frame
    double drawPeakKiB;   // 1.5 s into a draw, where one was asked for
};

std::optional<Startup> start(bench::XScreen& screen, const std::string& path, bool draw) {
    bench::WatchedProgram program(screen, path);
    if (!program.waitUntilStill(kStillMs)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), program.error().c_str());
        return std::nullopt;
    }
    const std::vector<bench::Frame>& frames = program.frames();
    const std::optional<std::size_t> first = bench::firstFrameShowingThePicture(frames);
    if (!first || !program.mappedAtMs()) {
        std::fprintf(stderr, "%s: the window never showed a picture\n", path.c_str());
        return std::nullopt;
    }
    const bench::Frame& frame = frames[*first];
    Startup result{*program.mappedAtMs(),
                   frame.atMs,
                   frame.processor.runningMs,
                   frame.processor.waitingMs,
                   static_cast<double>(frame.peakKiB),
                   0};
    if (draw) {
        const double clickedAt = program.sinceStartMs();
        if (!program.clickAndSeeChange(CLICK_AT)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), program.error().c_str());
            return std::nullopt;
        }
        program.waitUntil(clickedAt + kIntoTheDrawMs);
        result.drawPeakKiB = static_cast<double>(program.peakKiB());
    }
    return result;
}

double median(const std::vector<Startup>& runs, double Startup::*figure) {
    std::vector<double> values;
    for (const Startup& run : runs) values.push_back(run.*figure);
    return summarize(values).median;
}

Summary ratios(const std::vector<Startup>& runs, double Startup::*figure, const std::vector<Startup>& base,
               double Startup::*baseFigure) {
    std::vector<double> values;
    for (std::size_t i = 0; i < runs.size(); ++i) values.push_back(runs[i].*figure / (base[i].*baseFigure));
    return summarize(values);
}

void report(const std::vector<Startup>& ours, const std::vector<Startup>& minimal) {
    printHeader();
    const Summary startup = ratios(ours, &Startup::firstFrameMs, minimal, &Startup::firstFrameMs);
    const Summary memory = ratios(ours, &Startup::peakKiB, minimal, &Startup::peakKiB);
    const Summary drawMemory = ratios(ours, &Startup::drawPeakKiB, minimal, &Startup::peakKiB);
    printRow("start-up to first frame: ours / minimal Qt", startup, "<= 1.5", startup.median <= 1.5);
    printRow("window mapped (still blank): ours / minimal",
             ratios(ours, &Startup::mappedMs, minimal, &Startup::mappedMs), "", true);
    printRow("CPU time to first frame: ours / minimal", ratios(ours, &Startup::runningMs, minimal, &Startup::runningMs),
             "", true);
    printRow("peak memory at first frame: ours / minimal", memory, "<= 1.3", memory.median <= 1.3);
    printRow("same, 1.5 s into a first draw", drawMemory, "<= 1.3", drawMemory.median <= 1.3);
    std::printf(
        "\nmedians: first frame %.1f ms (minimal %.1f ms), window mapped at %.1f ms (minimal %.1f ms);\n"
        "to the first frame %.1f ms on a processor and %.1f ms waiting for one (minimal %.1f ms, %.1f ms);\n"
        "peak RSS %.0f KiB (minimal %.0f KiB), %.0f KiB 1.5 s into a draw\n",
        median(ours, &Startup::firstFrameMs), median(minimal, &Startup::firstFrameMs), median(ours, &Startup::mappedMs),
        median(minimal, &Startup::mappedMs), median(ours, &Startup::runningMs), median(ours, &Startup::waitingMs),
        median(minimal, &Startup::runningMs), median(minimal, &Startup::waitingMs), median(ours, &Startup::peakKiB),
        median(minimal, &Startup::peakKiB), median(ours, &Startup::drawPeakKiB));
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            rounds = 3;
        } else if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            programs.emplace_back(argv[i]);
        }
    }
    if (programs.empty()) programs.emplace_back(PROGRAM_PATH);
    bench::XScreen screen;
    if (!screen.problem().empty()) {
        std::fprintf(stderr, "bench_startup: %s\n", screen.problem().c_str());
        return 1;
    }
    // Warms the page cache and the font caches.
    start(screen, MINIMAL_PATH, false);
    for (const std::string& program : programs) start(screen, program, false);

    std::vector<Startup> minimal;
    std::vector<std::vector<Startup>> ours(programs.size());
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Startup> reference = start(screen, MINIMAL_PATH, false);
        if (!reference) return 1;
        minimal.push_back(*reference);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Startup> run = start(screen, programs[p], true);
            if (!run) return 1;
            ours[p].push_back(*run);
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        if (programs.size() > 1) std::printf("%s%s\n", p == 0 ? "" : "\n", programs[p].c_str());
        report(ours[p], minimal);
    }
    for (std::size_t p = 1; p < programs.size(); ++p) {
        const Summary change = ratios(ours[p], &Startup::firstFrameMs, ours[0], &Startup::firstFrameMs);
        std::printf("\nfirst frame, %s / %s: median %.4f (min %.4f, max %.4f)\n", programs[p].c_str(),
                    programs[0].c_str(), change.median, change.min, change.max);
    }
    return 0;
}
