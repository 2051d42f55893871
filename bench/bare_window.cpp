// The floor of the window's start: a bare QApplication with one fixed-size QWidget of
// Lunacal's window size (865 x 622), for scripts/bench's time to map.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication Application(argc, argv);
    QWidget Window;
    Window.setFixedSize(865, 622);
    Window.show();
    return QApplication::exec();
}
