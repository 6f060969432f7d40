// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window
// of tamapick's size with a Japanese caption and a button, left to Qt's defaults (its font, its
// look-up of a face for the kana and kanji, its style). Nothing of tamapick is linked; the window's
// size and the two boxes are tamapick's (the build takes them from scripts/window-layout.sh).
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(WINDOW_SIZE);
    QLabel headline(QStringLiteral("ロト6の予想です"), &window);
    headline.setGeometry(HEADLINE_BOX);
    QPushButton button(QStringLiteral("ロト6"), &window);
    button.setGeometry(BUTTON_BOX);
    window.show();
    return QApplication::exec();
}
