// Starts a program on an X screen and watches what reaches the screen: the top-level window it
// maps and every frame drawn into that window (X DAMAGE), each read back from the screen with the
// program's peak memory at that moment. It can click into the window (XTEST), as a user does.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Where the program's time went, over all its threads, from its start until now.
struct ProcessorTime {
    double runningMs;  // on a processor
    double waitingMs;  // ready to run, waiting for a processor that other programs held
};

// One frame as the screen showed it, and the program when it was read back.
struct Frame {
    double atMs;   // since the program was started
    long peakKiB;  // peak resident memory
    ProcessorTime processor;
    std::vector<std::uint32_t> pixels;
};

// The connection to the screen ($DISPLAY), with the extensions the watch needs.
class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Empty where the screen can be watched; else why not.
    const std::string& problem() const { return problem_; }
    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }
    std::int16_t width() const { return width_; }
    std::int16_t height() const { return height_; }
    std::uint8_t damageEventBase() const { return damageEventBase_; }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
    std::uint8_t damageEventBase_ = 0;
    std::string problem_;
};

// A program started on the screen as an X client (whatever QT_QPA_PLATFORM says), ended when
// this goes.
class WatchedProgram {
public:
    WatchedProgram(XScreen& screen, const std::string& path);
    ~WatchedProgram();
    WatchedProgram(const WatchedProgram&) = delete;
    WatchedProgram& operator=(const WatchedProgram&) = delete;

    // Records frames until the window has shown no change for `stillMs`. False, with error()
    // saying why, if the program ended or nothing settled within 20 s.
    bool waitUntilStill(double stillMs);
    // Clicks at a point of the window and waits until the window changes; false if it did not.
    // Later frames are not recorded: a draw repaints too often to read each back.
    bool clickAndSeeChange(int x, int y);
    // Keeps watching until `ms` after the start.
    void waitUntil(double ms);
    double sinceStartMs() const;

    const std::vector<Frame>& frames() const { return frames_; }
    std::optional<double> mappedAtMs() const { return mappedAtMs_; }
    long peakKiB() const;
    ProcessorTime processorTime() const;
    const std::string& error() const { return error_; }

private:
    struct Window {
        xcb_window_t id;
        std::uint32_t damage;
        int x, y, width, height;
    };

    // Handles the events that arrive until `untilMs`, or until `done` holds after one of them;
    // false if the program ended or the connection broke.
    template <typename Done>
    bool pumpUntil(double untilMs, Done done);
    void handle(const xcb_generic_event_t* event);
    Window* tracked(xcb_window_t id);
    void readFrame(double atMs);
    bool exited();

    XScreen& screen_;
    pid_t pid_ = -1;
    long long startNs_ = 0;
    std::vector<Window> windows_;
    std::optional<xcb_window_t> mapped_;
    std::optional<double> mappedAtMs_;
    std::vector<Frame> frames_;
    bool recording_ = true;
    int changes_ = 0;  // damage to the mapped window, recorded or not
    double lastChangeMs_ = 0;
    std::string error_;
};

// The first frame that already shows the window's settled picture (the last frame), but for
// a few pixels such as a focus frame; nothing if the settled picture is a blank area.
std::optional<std::size_t> firstFrameShowingThePicture(const std::vector<Frame>& frames);

}  // namespace bench
