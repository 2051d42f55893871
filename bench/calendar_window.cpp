// The floor of the window's start against a real peer: the calendar a user could make in
// twenty lines with Qt's own widgets, at Lunacal's window size (865 x 622): a
// QCalendarWidget for the month, a QDateEdit with its calendar popup to pick the date
// and a QLabel that names it. scripts/bench times Lunacal's window to its first frame
// against this one; bare_window.cpp is the floor without text or picker, kept for
// comparison.
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication Application(argc, argv);
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Календарь"));
    Window.setFixedSize(865, 622);
    auto* Calendar = new QCalendarWidget;
    auto* Picker = new QDateEdit(QDate::currentDate());
    Picker->setCalendarPopup(true);
    auto* Label = new QLabel(QDate::currentDate().toString(Qt::TextDate));
    QObject::connect(Picker, &QDateEdit::dateChanged, Calendar, &QCalendarWidget::setSelectedDate);
    QObject::connect(Calendar, &QCalendarWidget::clicked, Picker, &QDateEdit::setDate);
    QObject::connect(Picker, &QDateEdit::dateChanged, Label,
                     [Label](QDate Date) { Label->setText(Date.toString(Qt::TextDate)); });
    auto* Row = new QHBoxLayout;
    Row->addWidget(Picker);
    Row->addWidget(Label, 1);
    auto* Column = new QVBoxLayout(&Window);
    Column->addWidget(Calendar, 1);
    Column->addLayout(Row);
    Window.show();
    return QApplication::exec();
}
