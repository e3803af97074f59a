/*
 * Hands a notice to the desktop. FreedesktopNotices sends it to the notification service over
 * D-Bus without waiting for the answer. It passes the notice to its fallback when the bus is not
 * connected or the call fails. TrayNotices shows a notice as a tray message; where there is no
 * tray, only a failure is shown, as a dialog notice.
 */
#include "notify/ui/desktop_notices.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSystemTrayIcon>
#include <QVariantMap>

#include "session/dialogs.h"

namespace korimet {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Names from the freedesktop sound theme; a server without them stays quiet.
constexpr const char* kRunSound = "complete";
constexpr const char* kFailureSound = "dialog-warning";
constexpr int kTrayMilliseconds = 10000;

}  // namespace

FreedesktopNotices::FreedesktopNotices(QDBusConnection bus, NoticeFallback fallback,
                                       QObject* parent)
    : QObject(parent), bus_(std::move(bus)), fallback_(std::move(fallback)) {}

void FreedesktopNotices::show(const DesktopNotice& notice) {
    if (!bus_.isConnected()) {
        fallback_(notice);
        return;
    }
    QVariantMap hints;
    // Notification spec urgency: 2 is critical and 1 is normal; the category says whether a
    // transfer failed or completed.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(notice.failure ? 2 : 1));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("korimet"));
    hints.insert(QStringLiteral("category"), notice.failure ? QStringLiteral("transfer.error")
                                                            : QStringLiteral("transfer.complete"));
    // A sound is asked for by name, or turned off with suppress-sound, so the server plays no
    // default sound either.
    if (notice.sound) {
        hints.insert(QStringLiteral("sound-name"),
                     QString::fromLatin1(notice.failure ? kFailureSound : kRunSound));
    } else {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    // The body is marked-up text for servers that read markup: the words are taken as written.
    call << QStringLiteral("Korimet") << uint(0) << QStringLiteral("korimet") << notice.title
         << notice.body.toHtmlEscaped() << QStringList() << hints << int(-1);
    // The watcher is a child of this object and deletes itself once the answer comes. An error
    // answer sends the notice, which the lambda holds as a copy, to the fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notice](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (finished->isError()) fallback_(notice);
            });
}

TrayNotices::TrayNotices(Dialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}

void TrayNotices::show(const DesktopNotice& notice) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // The tray icon is made on the first notice and kept; show() makes it visible each time
        // before the message.
        if (!tray_) {
            tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);  // owned by this
            tray_->setToolTip(QStringLiteral("Korimet"));
        }
        tray_->show();
        tray_->showMessage(notice.title, notice.body,
                           notice.failure ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information,
                           kTrayMilliseconds);
        return;
    }
    // Without a tray only failures are shown.
    if (notice.failure) {
        dialogs_.notice(notice.body, notice.title, QStringLiteral("transferFailed"));
    }
}

}  // namespace korimet
