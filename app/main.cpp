// lunacal: the moon-phase calendar's window.
#include <QApplication>
#include <QIcon>

#include "app/uzeffor_russ_form.h"

int main(int argc, char** argv)
{
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lunacal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Календарь фаз Луны"));
    QApplication::setDesktopFileName(QStringLiteral("lunacal"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lunacal.png")));

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
