/*
 * Holds the window's design table, one row per control: its name and array index, its kind, its
 * position and size in twips, its tab index, its caption style, its content (caption text or
 * picture resource) and its wiring to the runtime. The window reads the rows through
 * windowControls and creates them back to front, so rows nearer the top of the table end up
 * stacked in front. Rows that share a name, such as the six Image1 balloons, are told apart by
 * their index in the object name.
 */
#include "app/window_design.h"

#include <QString>
#include <array>

#include "draws/draws.h"

namespace tamapick {

namespace {

using enum Label;
using enum ControlKind;
using enum CaptionStyle;

using namespace tamapick::draws;

// A row shows a runtime label and takes no click, or takes a click and shows no label; the empty
// wiring of pictures and the credit line has neither.
constexpr ControlWiring shows(Label label) { return {label, std::nullopt}; }
constexpr ControlWiring clicks(ClickHandler handler) { return {std::nullopt, handler}; }

// All six balloon rows name this one resource, so they share one rendering in the pixmap cache.
constexpr const char* kBalloon = ":/pictures/balloon.svg";
// The credit line: one line, never read or changed by the program. Its contact is the project's
// home, without the scheme, so that it fits the line (the build takes it from the one file that
// keeps the project's addresses).
constexpr const char* kCredit = "2003 ほしだま by くま組 " TAMAPICK_HOME_ADDRESS;

// clang-format off
constexpr std::array kControls = std::to_array<ControlDesign>({
//   name        index        kind        left  top   width height tab          style       content                         wiring
    {"Numbers4", kNotInArray, PushButton, 4440, 3120, 1095,  375, 8,           None,       "Numbers4",                     clicks(Numbers4_Click)},
    {"Numbers3", kNotInArray, PushButton, 3120, 3120, 1095,  375, 7,           None,       "Numbers3",                     clicks(Numbers3_Click)},
    {"roto6",    kNotInArray, PushButton, 1920, 3120, 1095,  375, 6,           None,       "ロト6",                        clicks(roto6_Click)},
    {"miniroto", 0,           PushButton,  720, 3120, 1095,  375, 0,           None,       "ミニロト",                     clicks(miniroto_Click)},
    {"Label9",   kNotInArray, StaticText,  960, 3840, 4335,  255, 12,          Credit,     kCredit,                        {}},
    {"Image7",   kNotInArray, Picture,    5280, 1560,  570,  690, kNoTabIndex, None,       ":/pictures/bear_red.svg",      {}},
    {"Image6",   kNotInArray, Picture,    4320, 1560,  585,  675, kNoTabIndex, None,       ":/pictures/bear_white.svg",    {}},
    {"Image5",   kNotInArray, Picture,    3360, 1560,  570,  705, kNoTabIndex, None,       ":/pictures/bear_green.svg",    {}},
    {"Image4",   kNotInArray, Picture,    2400, 1560,  570,  690, kNoTabIndex, None,       ":/pictures/bear_blue.svg",     {}},
    {"Image3",   kNotInArray, Picture,    1440, 1560,  585,  675, kNoTabIndex, None,       ":/pictures/bear_yellow.svg",   {}},
    {"Image2",   kNotInArray, Picture,     480, 1560,  570,  675, kNoTabIndex, None,       ":/pictures/bear_magenta.svg",  {}},
    {"Label8",   kNotInArray, StaticText, 1200,  120, 3855,  495, 11,          Headline,   "",                             shows(Label8)},
    {"Label7",   kNotInArray, StaticText, 1920, 2520, 2535,  495, 10,          RemarkLine, "",                             shows(Label7)},
    {"Label6",   kNotInArray, StaticText, 5280,  960,  540,  420, 9,           Number,     "",                             shows(Label6)},
    {"Label5",   kNotInArray, StaticText, 4320,  960,  540,  420, 5,           Number,     "",                             shows(Label5)},
    {"Label4",   kNotInArray, StaticText, 3360,  960,  540,  420, 4,           Number,     "",                             shows(Label4)},
    {"Label3",   kNotInArray, StaticText, 2400,  960,  540,  420, 3,           Number,     "",                             shows(Label3)},
    {"Label2",   kNotInArray, StaticText, 1440,  960,  540,  420, 2,           Number,     "",                             shows(Label2)},
    {"Label1",   kNotInArray, StaticText,  480,  960,  540,  420, 1,           Number,     "",                             shows(Label1)},
    {"Image1",   0,           Picture,     240,  720, 1005,  855, kNoTabIndex, None,       kBalloon,                       {}},
    {"Image1",   5,           Picture,    5040,  720, 1005,  855, kNoTabIndex, None,       kBalloon,                       {}},
    {"Image1",   4,           Picture,    4080,  720, 1005,  855, kNoTabIndex, None,       kBalloon,                       {}},
    {"Image1",   3,           Picture,    3120,  720, 1005,  855, kNoTabIndex, None,       kBalloon,                       {}},
    {"Image1",   2,           Picture,    2160,  720, 1005,  855, kNoTabIndex, None,       kBalloon,                       {}},
    {"Image1",   1,           Picture,    1200,  720, 1005,  855, kNoTabIndex, None,       kBalloon,                       {}},
});
// clang-format on

}  // namespace

// A control outside an array keeps its plain name; any other gets its index appended, so Image1 at
// index 3 becomes Image1_3 and miniroto, at index 0, becomes miniroto_0.
QString ControlDesign::objectName() const {
    const QString base = QString::fromLatin1(name);
    return index == kNotInArray ? base : QStringLiteral("%1_%2").arg(base).arg(index);
}

// The span views a constexpr array that lasts the whole program, so callers may keep it; rows come
// in table order, front to back.
std::span<const ControlDesign> windowControls() { return kControls; }

}  // namespace tamapick
