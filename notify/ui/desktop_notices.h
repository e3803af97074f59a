#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

class QSystemTrayIcon;

namespace korimet {

class Dialogs;

// One word for the desktop: a title, a line, whether it tells of a failure, and whether it
// may sound.
struct DesktopNotice {
    QString title;
    QString body;
    bool failure = false;
    bool sound = false;
};

using NoticeFallback = std::function<void(const DesktopNotice&)>;

// The freedesktop notification service (org.freedesktop.Notifications) on `bus`. A notice the
// service does not take (no service on the bus, no bus at all) goes to `fallback` instead;
// the call never waits for the answer, so a slow service cannot hold up the serial line.
class FreedesktopNotices : public QObject {
  public:
    FreedesktopNotices(QDBusConnection bus, NoticeFallback fallback, QObject* parent);
    void show(const DesktopNotice& notice);

  private:
    QDBusConnection bus_;
    NoticeFallback fallback_;
};

// Where there is no notification service: Qt's tray message, and where there is no tray
// either, a failure as a notice that does not wait (a run needs none: the window shows it).
class TrayNotices : public QObject {
  public:
    TrayNotices(Dialogs& dialogs, QObject* parent);
    void show(const DesktopNotice& notice);

  private:
    Dialogs& dialogs_;
    QSystemTrayIcon* tray_ = nullptr;  // made on first use, owned by this
};

}  // namespace korimet
