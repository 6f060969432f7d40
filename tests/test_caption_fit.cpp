// The rule that sizes the captions of the buttons and the credit line (app/caption_fit.h), on
// measures given here: when a caption fits its space, and which size is chosen when it does not.
// The desktop rows prove the whole window on drawn pixels; these pin the rule down a pixel at a
// time.
#include <QtTest>
#include <cmath>

#include "app/caption_fit.h"

using namespace tamapick;

namespace {

// A caption 100 px long on a 16 px line, its ink a pixel in from either end.
constexpr CaptionExtent kCaption{100, 16, 13, QRectF(1, -11, 98, 14)};
const QRectF kAnywhere(-1000, -1000, 3000, 3000);

// A face as a hinting renderer draws it: every glyph's advance and the line's metrics are
// rounded to whole pixels at each size, so a caption does not shrink quite in proportion.
CaptionExtent measureInModelFace(const QString& text, qreal pixels) {
    qreal advance = 0;
    for (const QChar c : text) {
        const qreal ems = c.unicode() >= 0x3000 ? 1.0 : c.isUpper() ? 0.72 : c == u' ' ? 0.3 : 0.56;
        advance += std::round(ems * pixels);
    }
    const qreal ascent = std::ceil(0.93 * pixels);
    const qreal bearing = std::round(0.06 * pixels);
    const qreal capHeight = std::round(0.72 * pixels);
    return {advance, ascent + std::ceil(0.24 * pixels), ascent,
            QRectF(bearing, -capHeight, advance - 2 * bearing, capHeight + std::round(0.12 * pixels))};
}

// `texts` in the model face at a pixel size, or at `givenPixels` (a desktop font given in points
// comes out at a fraction of a pixel).
MeasureCaptions modelFace(const QStringList& texts, qreal givenPixels) {
    return [texts, givenPixels](std::optional<int> pixelSize) {
        std::vector<CaptionExtent> extents;
        for (const QString& text : texts)
            extents.push_back(measureInModelFace(text, pixelSize ? qreal(*pixelSize) : givenPixels));
        return extents;
    };
}

// The space a caption's line takes at `pixels` in the model face, centred as on a button.
CaptionSpace exactSpaceAt(const QString& text, int pixels) {
    const CaptionExtent extent = measureInModelFace(text, pixels);
    return {QRectF(5, 3, extent.advance, extent.lineHeight), Qt::AlignCenter, kAnywhere};
}

bool allFitAt(const QStringList& texts, const std::vector<CaptionSpace>& spaces, int pixels) {
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!captionFits(measureInModelFace(texts[i], pixels), spaces[std::size_t(i)])) return false;
    }
    return true;
}

}  // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    // Catches an off-by-one in the measure, which would shrink a caption that fits or keep one
    // whose last letter is cut off, and a caption placed as if aligned otherwise: a caption
    // exactly as wide and as high as its space fits, one pixel over in either direction does not;
    // ink must stay inside its bounds where the alignment puts it.
    void aCaptionAtTheEdgeFitsAndOnePixelOverDoesNot_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<qreal>("wider");
        QTest::addColumn<qreal>("higher");
        QTest::addColumn<qreal>("inkBoundsWidth");  // from the line's left end; 0 for anywhere
        QTest::addColumn<bool>("fits");
        const int label = int(Qt::AlignLeft | Qt::AlignTop), button = int(Qt::AlignCenter);
        for (const auto& [name, alignment] : {std::pair("label", label), std::pair("button", button)}) {
            QTest::addRow("%s, exactly its size", name) << alignment << 0.0 << 0.0 << 0.0 << true;
            QTest::addRow("%s, a pixel too narrow", name) << alignment << -1.0 << 0.0 << 0.0 << false;
            QTest::addRow("%s, a pixel too low", name) << alignment << 0.0 << -1.0 << 0.0 << false;
            QTest::addRow("%s, room to spare but the ink cut halfway", name)
                << alignment << 20.0 << 4.0 << 60.0 << false;
        }
        // Room for the ink at the line's start only: where a label starts it, not where a
        // button centres it.
        QTest::newRow("label, ink bounds at the start of a wider line") << label << 20.0 << 0.0 << 100.0 << true;
        QTest::newRow("button, ink bounds at the start of a wider line") << button << 20.0 << 0.0 << 100.0 << false;
    }
    void aCaptionAtTheEdgeFitsAndOnePixelOverDoesNot() {
        QFETCH(int, alignment);
        QFETCH(qreal, wider);
        QFETCH(qreal, higher);
        QFETCH(qreal, inkBoundsWidth);
        const QRectF line(10, 20, kCaption.advance + wider, kCaption.lineHeight + higher);
        const QRectF ink = inkBoundsWidth > 0 ? QRectF(line.left(), 0, inkBoundsWidth, 100) : kAnywhere;
        QTEST(captionFits(kCaption, {line, Qt::Alignment(alignment), ink}), "fits");
    }

    // Catches a search that stops a size short (the proportional guess is a pixel low after
    // hinting) or one too large, a set of captions sized by one of them only, and a desktop font
    // replaced although it fits: the size chosen is the largest below the desktop's at which
    // every caption fits, and a font that fits is kept as the desktop gave it.
    void theLargestSizeThatFitsIsChosen() {
        const QStringList texts{QStringLiteral("Numbers3"), QStringLiteral("ミニロト Numbers4")};
        for (int fitting : {6, 7, 9, 11, 13, 16, 20}) {
            // The second caption is the tighter: it fits at `fitting`, the first two pixels above.
            const std::vector<CaptionSpace> spaces{exactSpaceAt(texts[0], fitting + 2),
                                                   exactSpaceAt(texts[1], fitting)};
            for (int desktop : {fitting + 1, fitting + 3, 2 * fitting, 48}) {
                const QString row = QStringLiteral("%1 px on the desktop, %2 px fit").arg(desktop).arg(fitting);
                const std::optional<int> chosen = fittingPixelSize(spaces, desktop, modelFace(texts, desktop - 0.33));
                QVERIFY2(chosen.has_value(), qPrintable(row));
                QVERIFY2(allFitAt(texts, spaces, *chosen), qPrintable(row));
                for (int larger = *chosen + 1; larger < desktop; ++larger)
                    QVERIFY2(!allFitAt(texts, spaces, larger),
                             qPrintable(row + QStringLiteral(": %1 fits").arg(larger)));
            }
        }
        // Room to spare at the desktop's size: its font is kept, fractional size and all.
        const CaptionSpace roomy{QRectF(0, 0, 400, 40), Qt::AlignCenter, kAnywhere};
        QCOMPARE(fittingPixelSize(std::span(&roomy, 1), 12, modelFace({texts[1]}, 11.67)), std::nullopt);
        // Where nothing fits, the smallest size tried.
        const CaptionSpace tiny{QRectF(0, 0, 5, 5), Qt::AlignCenter, QRectF(0, 0, 5, 5)};
        QCOMPARE(fittingPixelSize(std::span(&tiny, 1), 12, modelFace({texts[1]}, 11.67)), kSmallestCaptionPixels);
    }
};

QTEST_APPLESS_MAIN(CaptionFitTest)
#include "test_caption_fit.moc"
