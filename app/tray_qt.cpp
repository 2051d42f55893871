/*
 * Builds the window's notification-area icon and sends reminder notifications. The constructor
 * makes the menu as a child of the window and the icon as a child of the tray, so both go with
 * their parents; the menu's actions show the window, run the reminders callback or quit the
 * application. SetShown shows or hides the icon and, with it, decides whether closing the last
 * window ends the program. Notify sends an asynchronous D-Bus Notify call; with no session bus or
 * an error reply, it falls back to the icon's own message or a line on stderr.
 */
#include "app/tray_qt.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QVariantMap>
#include <QWidget>

#include <cstdio>
#include <utility>

#include "app/core/window_core.h"
#include "app/core/reminders.h"

namespace {

QString FromUtf8(std::string_view Text)
{
    // A string_view need not end in a null, so the length is passed explicitly.
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

}  // namespace

TTray::TTray(QWidget& Window, std::function<void()> Reminders) : QObject(&Window), FWindow(Window)
{
    FMenu = new QMenu(&Window);
    connect(FMenu->addAction(FromUtf8(window_core::TrayOpen)), &QAction::triggered, this, [this] {
        FWindow.show();
        FWindow.raise();
        FWindow.activateWindow();
    });
    // Queued: the callback runs from the event loop after the menu's triggered signal has
    // returned.
    connect(FMenu->addAction(FromUtf8(window_core::CommandLabel(window_core::TCommand::Reminders))),
            &QAction::triggered, this, std::move(Reminders), Qt::QueuedConnection);
    FMenu->addSeparator();
    connect(FMenu->addAction(FromUtf8(window_core::TrayQuit)), &QAction::triggered, qApp, &QApplication::quit);
    FIcon = new QSystemTrayIcon(FWindow.windowIcon(), this);
    FIcon->setContextMenu(FMenu);
    FIcon->setToolTip(FromUtf8(window_core::ApplicationTitle));
    connect(FIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason Reason) {
        // Only a click or double click toggles the window; a context click opens the menu instead.
        if (Reason != QSystemTrayIcon::Trigger && Reason != QSystemTrayIcon::DoubleClick)
            return;
        // A minimized window counts as hidden, and showNormal restores it.
        if (FWindow.isVisible() && !FWindow.isMinimized()) {
            FWindow.hide();
        } else {
            FWindow.showNormal();
            FWindow.raise();
            FWindow.activateWindow();
        }
    });
}

TTray::~TTray() = default;

bool TTray::Available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTray::SetShown(bool Shown)
{
    FIcon->setVisible(Shown);
    // While the icon is there, closing the window hides it (the form's closeEvent);
    // the program ends by the icon's «Выход».
    QApplication::setQuitOnLastWindowClosed(!Shown || !Available());
}

bool TTray::Shown() const
{
    return FIcon->isVisible();
}

void TTray::Set(const QPixmap& Picture, const QString& ToolTip)
{
    // A null picture keeps the current icon, but the tooltip is always replaced.
    if (!Picture.isNull())
        FIcon->setIcon(QIcon(Picture));
    FIcon->setToolTip(ToolTip);
}

void TTray::Notify(const QString& Summary, const QString& Body)
{
    QDBusMessage Call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap Hints;
    Hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("io.github.lunacal.Lunacal"));
    Hints.insert(QStringLiteral("category"), QStringLiteral("x-lunacal.reminder"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    // (-1: the server's default).
    Call << FromUtf8(window_core::ApplicationTitle) << 0u << QStringLiteral("lunacal") << Summary << Body
         << QStringList() << Hints << -1;
    const QDBusConnection Bus = QDBusConnection::sessionBus();
    // Summary and Body are captured by value, because the fallback may run after this call has
    // returned.
    const auto Fallback = [this, Summary, Body] {
        if (FIcon->isVisible() && QSystemTrayIcon::supportsMessages())
            FIcon->showMessage(Summary, Body, FIcon->icon());
        else
            std::fprintf(stderr, "lunacal: %s: %s\n", Summary.toUtf8().constData(), Body.toUtf8().constData());
    };
    if (!Bus.isConnected()) {
        Fallback();
        return;
    }
    // The watcher is a child of the tray and deletes itself once the reply arrives.
    auto* Watcher = new QDBusPendingCallWatcher(Bus.asyncCall(Call), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this, [Fallback](QDBusPendingCallWatcher* Done) {
        // Any error reply, such as no notification server on the bus, takes the fallback; a
        // successful reply is ignored.
        if (Done->isError())
            Fallback();
        Done->deleteLater();
    });
}
