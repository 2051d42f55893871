// lunacal: the moon-phase calendar's window.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "app/uzeffor_russ_form.h"

int main(int argc, char** argv)
{
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lunacal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Календарь фаз Луны"));
    QApplication::setDesktopFileName(QStringLiteral("lunacal"));
    // Read as PNG without detection: QIcon of a file name, like any QImageReader that
    // detects the format, first loads every image format plugin to ask it (the JPEG
    // one with libjpeg), a few milliseconds before the window can map.
    QImageReader Icon(QStringLiteral(":/lunacal.png"), "png");
    Icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Icon.read())));

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
