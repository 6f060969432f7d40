/*
 * Records each button and label as the window makes it, in vectors kept sorted as they grow:
 * buttons by tab index, buttons and labels together by top then left, and labels under the runtime
 * label they show. addButton and addLabel must run for every control before the readers are used;
 * the readers only copy out what has been recorded so far.
 */
#include "app/window_controls.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "app/window_design.h"

namespace tamapick {

void WindowControls::addButton(QPushButton& button, const ControlDesign& design) {
    // upper_bound puts a new stop after any with an equal tab index, so the result is sorted
    // whatever order the buttons arrive in: indexes added as 0, 6, 7, 8 or as 8, 7, 6, 0 both read
    // 0, 6, 7, 8.
    const auto after = std::upper_bound(tabOrder_.begin(), tabOrder_.end(), design.tabIndex,
                                        [](int tabIndex, const TabStop& stop) { return tabIndex < stop.tabIndex; });
    tabOrder_.insert(after, {design.tabIndex, &button});
    place(button, design);
}

void WindowControls::addLabel(QLabel& label, const ControlDesign& design) {
    if (design.wiring.label) {
        // Only a label with no runtime wiring and the Credit style becomes the credit line; a
        // later one replaces an earlier.
        labels_[*design.wiring.label] = &label;
    } else if (design.style == CaptionStyle::Credit) {
        creditLine_ = &label;
    }
    styledLabels_.push_back({&label, design.style});
    place(label, design);
}

std::vector<QPushButton*> WindowControls::buttons() const {
    std::vector<QPushButton*> buttons;
    for (const TabStop& stop : tabOrder_) buttons.push_back(stop.button);
    return buttons;
}

std::vector<QWidget*> WindowControls::inReadingOrder() const {
    std::vector<QWidget*> controls;
    for (const Placed& placed : readingOrder_) controls.push_back(placed.control);
    return controls;
}

void WindowControls::place(QWidget& control, const ControlDesign& design) {
    // Pairs compare top first and then left, so rows come before columns; ties go after controls
    // already placed.
    const auto key = std::pair(design.top, design.left);
    const auto after = std::upper_bound(readingOrder_.begin(), readingOrder_.end(), key,
                                        [](auto k, const Placed& p) { return k < std::pair(p.top, p.left); });
    readingOrder_.insert(after, {design.top, design.left, &control});
}

}  // namespace tamapick
