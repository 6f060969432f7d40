/*
 * Gathers every text the window can show, each with the font it is drawn in, and checks how Qt
 * lays it out. everyShownText takes the captions of the window's direct children. It then replays
 * all four draws on a FakeRuntime, keeps each distinct text written to each label, and adds both
 * remark tables and the digits. firstTextWithoutRealGlyphs lays each text out through glyphRunsOf
 * and describes the first failure: a missing glyph, the carried face, a Latin caption outside the
 * desktop face, or a wrong glyph count.
 */
#include "window_texts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <set>
#include <utility>

#include "app/main_window.h"
#include "draws/draws.h"
#include "draws/tamapick_form.h"
#include "effects/remarks.h"
#include "fake_runtime.h"

namespace tamapick::testing {

namespace {

// Removed from the installed Japanese families, so the carried face's own registration does not
// count as a Japanese face on the system.
const QString kCarriedFamily = QStringLiteral("Tamapick Fallback Gothic");

// The glyph runs Qt lays out for `text` in `font`, as a label draws it.
QList<QGlyphRun> glyphRunsOf(const QString& text, const QFont& font) {
    // No line width is set, so the whole text goes on the one line created here and every glyph
    // shows up in the returned runs.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

}  // namespace

std::vector<QWidget*> captionedControls(const QWidget& window) {
    std::vector<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(&window) && !child->property("text").toString().isEmpty()) controls.push_back(child);
    }
    return controls;
}

std::vector<ShownText> everyShownText(MainWindow& window) {
    std::vector<ShownText> texts;
    for (const QWidget* control : captionedControls(window))
        texts.push_back({control->property("text").toString(), control->font()});
    // The labels the program writes, by the window's own handles to them.
    const auto fontOf = [&window](Label label) { return window.controls().label(label)->font(); };

    FakeRuntime fake;
    TamapickForm form(fake);
    // The form is loaded before any click; the fake runtime records the label writes that are read
    // below.
    form.Form_Load();
    for (const ClickHandler handler : {ClickHandler(draws::miniroto_Click), ClickHandler(draws::roto6_Click),
                                       ClickHandler(draws::Numbers3_Click), ClickHandler(draws::Numbers4_Click)})
        form.click(handler);
    // The reels write the same few numbers many times over: each text once per label.
    std::set<std::pair<Label, std::string>> written;
    for (const auto& write : fake.writes()) {
        // Empty writes have nothing to lay out. insert's second is false for a pair already seen,
        // so each repeat is skipped.
        if (!write.text.empty() && written.insert({write.label, write.text}).second)
            texts.push_back({QString::fromStdString(write.text), fontOf(write.label)});
    }
    for (const RemarkTable& table : {kClosingRemarks, kInterimRemarks}) {
        for (const char* remark : {table.forZero, table.forOne, table.forTwo, table.otherwise})
            texts.push_back({QString::fromUtf8(remark), fontOf(Label::Label7)});
    }
    // All ten digits in one string per number label, so each is checked in that label's font.
    for (int position = 1; position <= kNumberLabelCount; ++position)
        texts.push_back({QStringLiteral("0123456789"), fontOf(numberLabel(position))});
    return texts;
}

QString firstTextWithoutRealGlyphs(MainWindow& window) {
    QStringList installedJapanese = QFontDatabase::families(QFontDatabase::Japanese);
    installedJapanese.removeAll(kCarriedFamily);
    const QString uiFamily = QFontInfo(QApplication::font()).family();
    for (const auto& [text, font] : everyShownText(window)) {
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : glyphRunsOf(text, font)) {
            const QString family = run.rawFont().familyName();
            const QString where = text + QStringLiteral(" in ") + family;
            for (const quint32 glyph : run.glyphIndexes()) {
                // Glyph index 0 is a font's notdef glyph, drawn where the face has nothing for the
                // character.
                if (glyph == 0) return QStringLiteral("a missing glyph: ") + where;
            }
            // Only when some other Japanese family exists; without one, the carried face is the
            // expected result.
            if (!installedJapanese.isEmpty() && family == kCarriedFamily)
                return QStringLiteral("the carried face, though a Japanese one is installed: ") + where;
            // Matching the window's font picks out captions drawn in it; of those, only the ones
            // starting with Numbers must use the desktop family.
            if (font == window.font() && text.startsWith(QStringLiteral("Numbers")) && family != uiFamily)
                return QStringLiteral("a Latin caption outside the desktop's face (%1): ").arg(uiFamily) + where;
            glyphs += run.glyphIndexes().size();
        }
        // Glyphs are summed over all runs and compared with the text's UTF-16 length. For example,
        // "Numbers3" has 8 units and must give 8 glyphs.
        if (glyphs != text.size()) return QStringLiteral("%1 glyphs for: ").arg(glyphs) + text;
    }
    return {};
}

}  // namespace tamapick::testing
