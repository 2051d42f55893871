// tray_qt: the Qt window's icon in the notification area and its desktop notifications.
//
// The icon is QSystemTrayIcon: a StatusNotifierItem on the session bus where a
// StatusNotifierWatcher runs (KDE, GNOME with the AppIndicator extension, most panels),
// the old X11 system tray where not. Its menu: «Открыть календарь», «Напоминания…»,
// «Выход»; a click shows or hides the window.
//
// A notification is a Notify call to org.freedesktop.Notifications on the session
// bus, with the application's name, its icon ("lunacal", the desktop entry's) and the
// desktop-entry hint, sent without waiting for the
// answer; where no server answers, the icon's own message where it is shown, else a
// line on stderr.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

class TTray : public QObject {
    Q_OBJECT

public:
    // The icon of Window, whose «Напоминания…» runs Reminders.
    TTray(QWidget& Window, std::function<void()> Reminders);
    ~TTray() override;

    // Whether the desktop has a notification area (a watcher on the bus, or an X11 tray).
    static bool Available();
    void SetShown(bool Shown);
    bool Shown() const;
    // The picture (today's Moon) and the tooltip.
    void Set(const QPixmap& Picture, const QString& ToolTip);

    // The notification of a reminder.
    void Notify(const QString& Summary, const QString& Body);

private:
    QWidget& FWindow;
    QSystemTrayIcon* FIcon = nullptr;
    QMenu* FMenu = nullptr;
};
