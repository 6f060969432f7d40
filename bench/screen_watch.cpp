/*
 * Starts a program on the X screen and follows its top-level window through X events, reading each
 * drawn frame back from the screen. XScreen opens the connection, requires DAMAGE and XTEST, and
 * asks for window creations on the root. WatchedProgram spawns the program and, inside pumpUntil,
 * passes each event to handle: a create notify starts tracking a window with a damage object,
 * configure notifies update its geometry, the first map notify fixes the measured window, and each
 * damage notify counts a change and, while recording, reads a frame. waitUntilStill must run
 * before clickAndSeeChange, which stops recording. firstFrameShowingThePicture then compares the
 * recorded frames with the last one.
 */
#include "screen_watch.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string_view>

// Walked by environmentOnX to copy this process's environment for the child.
extern char** environ;

namespace bench {

namespace {

// Counted from the program's start, so it bounds the whole start-up wait, not each frame.
constexpr double kSettleTimeoutMs = 20000;
// A window whose picture differs from the settled one in no more than this share of its pixels
// shows it: a focus frame, or a caret, may come later.
constexpr double kSamePictureShare = 0.99;

// A monotonic clock, so a change of the wall clock cannot shift the measured times.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// xcb replies are allocated with malloc and belong to the caller, so they are released with free.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply) {
    // A null reply gives an empty pointer, which readFrame tests.
    return ReplyPointer<Reply>(reply, &std::free);
}

// The environment the programs start with: this one, on the X screen.
std::vector<std::string> environmentOnX() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Any QT_QPA_PLATFORM already set is dropped, so the child sees the xcb entry alone.
        if (!std::string_view(*entry).starts_with("QT_QPA_PLATFORM=")) entries.emplace_back(*entry);
    }
    entries.emplace_back("QT_QPA_PLATFORM=xcb");
    return entries;
}

}  // namespace

XScreen::XScreen() {
    int screenNumber = 0;
    // With no name given, xcb reads DISPLAY and reports which screen it names.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        problem_ = "no X screen to connect to (DISPLAY): run it under xvfb-run";
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    root_ = screens.data->root;
    // Narrowed to 16 bits, the width of the coordinates that fake input takes.
    width_ = static_cast<std::int16_t>(screens.data->width_in_pixels);
    height_ = static_cast<std::int16_t>(screens.data->height_in_pixels);

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (damage == nullptr || damage->present == 0 || xtest == nullptr || xtest->present == 0) {
        problem_ = "the X server lacks the DAMAGE or XTEST extension";
        return;
    }
    // DAMAGE events are numbered from this base; handle adds XCB_DAMAGE_NOTIFY to it.
    damageEventBase_ = damage->first_event;
    // The server takes a client's DAMAGE requests only once it has said which version it speaks.
    owned(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // Every window a program creates on the screen, as it is created.
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

XScreen::~XScreen() { xcb_disconnect(connection_); }

// envp and argv point into `environment` and `program`, which stay alive through posix_spawn.
WatchedProgram::WatchedProgram(XScreen& screen, const std::string& path) : screen_(screen) {
    std::vector<std::string> environment = environmentOnX();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    // Taken just before spawning, so every time is measured from the moment the program was asked
    // to start.
    startNs_ = monotonicNs();
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        // With pid -1, exited() holds at once and the destructor signals nothing.
        pid_ = -1;
        error_ = "cannot start " + path;
    }
}

WatchedProgram::~WatchedProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // The blocking waitpid reaps the child, so no zombie is left between runs.
        waitpid(pid_, nullptr, 0);
    }
    // Events of the windows it had are of no use to the next program.
    while (xcb_generic_event_t* event = xcb_poll_for_event(screen_.connection())) std::free(event);
}

double WatchedProgram::sinceStartMs() const { return static_cast<double>(monotonicNs() - startNs_) / 1e6; }

bool WatchedProgram::exited() {
    if (pid_ <= 0) return true;
    int status = 0;
    // WNOHANG: false while the program still runs; once it has ended it is reaped here and the raw
    // wait status is kept in the error.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    error_ = "the program ended (status " + std::to_string(status) + ")";
    return true;
}

long WatchedProgram::peakKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // VmHWM is the kernel's peak resident set, in kB; strtol skips the spaces after the
        // six-character key. An unreadable status file, as after the program ended, gives 0.
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

ProcessorTime WatchedProgram::processorTime() const {
    // The scheduler's own account per thread: nanoseconds run, nanoseconds waited to run.
    ProcessorTime total{0, 0};
    std::error_code error;
    // The error_code overload makes a vanished task directory give zero totals instead of an
    // exception.
    for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
        std::ifstream schedstat(thread.path() / "schedstat");
        double runningNs = 0;
        double waitingNs = 0;
        // The first two fields of a thread's schedstat; a thread whose file cannot be read adds
        // nothing.
        if (schedstat >> runningNs >> waitingNs) {
            total.runningMs += runningNs / 1e6;
            total.waitingMs += waitingNs / 1e6;
        }
    }
    return total;
}

template <typename Done>
bool WatchedProgram::pumpUntil(double untilMs, Done done) {
    xcb_connection_t* connection = screen_.connection();
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            handle(event);
            std::free(event);
            if (done()) return true;
        }
        if (xcb_connection_has_error(connection) != 0) {
            error_ = "the X connection broke (xcb error " + std::to_string(xcb_connection_has_error(connection)) + ")";
            return false;
        }
        // exited() reaps the program and sets error_ when it has ended.
        if (exited()) return false;
        const double left = untilMs - sinceStartMs();
        if (left <= 0) return true;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        // At least every 50 ms, to notice a program that ended.
        poll(&descriptor, 1, static_cast<int>(std::min(left, 50.0)) + 1);
    }
}

WatchedProgram::Window* WatchedProgram::tracked(xcb_window_t id) {
    auto found = std::find_if(windows_.begin(), windows_.end(), [id](const Window& w) { return w.id == id; });
    // The pointer stays valid only until windows_ grows.
    return found == windows_.end() ? nullptr : &*found;
}

void WatchedProgram::handle(const xcb_generic_event_t* event) {
    xcb_connection_t* connection = screen_.connection();
    // The high bit marks events sent by another client; masking it handles those alike.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        // Only windows on the root that are not override-redirect, which skips menus and tooltips.
        if (created->parent != screen_.root() || created->override_redirect != 0) return;
        // Watched from its creation, so that no drawing after it is mapped goes unseen.
        const std::uint32_t damage = xcb_generate_id(connection);
        xcb_damage_create(connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(connection);
        windows_.push_back({created->window, damage, created->x, created->y, created->width, created->height});
    } else if (type == XCB_CONFIGURE_NOTIFY) {
        const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (Window* window = tracked(configured->window)) {
            *window = {window->id, window->damage, configured->x, configured->y, configured->width, configured->height};
        }
    } else if (type == XCB_MAP_NOTIFY) {
        const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        // Only the first tracked window mapped is measured; later maps are ignored.
        if (!mapped_ && tracked(mapped->window) != nullptr) {
            mapped_ = mapped->window;
            mappedAtMs_ = sinceStartMs();
        }
    } else if (type == screen_.damageEventBase() + XCB_DAMAGE_NOTIFY) {
        const auto* damaged = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
        const double atMs = sinceStartMs();
        // Emptied at once, so the next drawing is reported again.
        xcb_damage_subtract(connection, damaged->damage, XCB_NONE, XCB_NONE);
        xcb_flush(connection);
        // Damage to any other window is dropped uncounted.
        if (mapped_ && damaged->drawable == *mapped_) {
            ++changes_;
            lastChangeMs_ = atMs;
            if (recording_) readFrame(atMs);
        }
    }
}

void WatchedProgram::readFrame(double atMs) {
    const Window* window = tracked(*mapped_);
    xcb_connection_t* connection = screen_.connection();
    // The whole window at its last configured size, all planes, as 32-bit pixels.
    const auto image = owned(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window->id, 0, 0,
                      static_cast<std::uint16_t>(window->width), static_cast<std::uint16_t>(window->height), ~0U),
        nullptr));
    if (!image) return;  // gone meanwhile
    const std::uint8_t* data = xcb_get_image_data(image.get());
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
    // Memory and processor time are sampled at the same moment as the pixels.
    Frame frame{atMs, peakKiB(), processorTime(), std::vector<std::uint32_t>(length / 4)};
    std::memcpy(frame.pixels.data(), data, frame.pixels.size() * 4);
    frames_.push_back(std::move(frame));
}

bool WatchedProgram::waitUntilStill(double stillMs) {
    for (;;) {
        // At least one frame is needed, so a window that never drew is not taken as still.
        if (!frames_.empty() && sinceStartMs() - lastChangeMs_ >= stillMs) return true;
        if (sinceStartMs() > kSettleTimeoutMs) {
            error_ = frames_.empty() ? "no frame on the screen within 20 s" : "the window did not settle within 20 s";
            return false;
        }
        // Each new frame moves the end of the wait.
        const double until = frames_.empty() ? kSettleTimeoutMs : lastChangeMs_ + stillMs;
        const std::size_t seen = frames_.size();
        // pumpUntil returns on each new frame, so the end of the wait is computed again.
        if (!pumpUntil(until, [&] { return frames_.size() > seen; })) return false;
    }
}

bool WatchedProgram::clickAndSeeChange(int x, int y) {
    if (!mapped_) return false;
    const Window* window = tracked(*mapped_);
    xcb_connection_t* connection = screen_.connection();
    // Relative to the window's last configured position: a window at (100, 50) clicked at (20, 30)
    // gives (120, 80) on the root.
    const auto rootX = static_cast<std::int16_t>(window->x + x);
    const auto rootY = static_cast<std::int16_t>(window->y + y);
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_.root(), rootX, rootY, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Out of the way, so that the next program's window does not open under the pointer and
    // light up a button a moment after its first frame.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_.root(), screen_.width() - 1,
                        screen_.height() - 1, 0);
    xcb_flush(connection);
    // The draw's frames are no longer read back, but changes_ still counts them.
    recording_ = false;
    const int before = changes_;
    if (!pumpUntil(sinceStartMs() + 2000, [&] { return changes_ > before; })) return false;
    // pumpUntil also returns true when the 2 s pass, so the count decides.
    if (changes_ > before) return true;
    error_ = "the window did not change within 2 s of the click";
    return false;
}

void WatchedProgram::waitUntil(double ms) {
    // `done` never holds, so this only handles events until `ms`, ending early if the program ends
    // or the connection breaks.
    pumpUntil(ms, [] { return false; });
}

std::optional<std::size_t> firstFrameShowingThePicture(const std::vector<Frame>& frames) {
    if (frames.empty()) return std::nullopt;
    const std::vector<std::uint32_t>& settled = frames.back().pixels;
    // A blank area has one colour (or two, with a frame around it); a picture many.
    std::set<std::uint32_t> colours;
    for (std::uint32_t pixel : settled) {
        // The top byte is masked, so only the colour channels are compared.
        colours.insert(pixel & 0xffffffU);
        // Counting stops at 17 colours; 16 or fewer in the settled frame mean a blank area, and
        // nothing is returned.
        if (colours.size() > 16) break;
    }
    if (colours.size() <= 16) return std::nullopt;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::vector<std::uint32_t>& pixels = frames[i].pixels;
        // Frames of another size, taken before a resize, cannot match.
        if (pixels.size() != settled.size()) continue;
        std::size_t same = 0;
        for (std::size_t p = 0; p < pixels.size(); ++p) same += ((pixels[p] ^ settled[p]) & 0xffffffU) == 0 ? 1 : 0;
        // E.g. 400 by 300 pixels: at least 118800 of the 120000 must equal the settled frame.
        if (static_cast<double>(same) >= kSamePictureShare * static_cast<double>(pixels.size())) return i;
    }
    return frames.size() - 1;
}

}  // namespace bench
