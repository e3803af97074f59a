/*
 * Drives the main window's download notices against a desktop notification service set up on a
 * private D-Bus session bus. Each test gets its own dbus-daemon and may register
 * FakeNotificationService under the standard notifications name. It then attaches the notices with
 * a client connection and a fallback that collects notices. Frame bytes fed to the window's device
 * link must then turn up as recorded Notify calls or as fallback entries. Tests that expect the
 * service call serveNotifications before attach.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <memory>
#include <vector>

#include "library/run_library.h"
#include "library/ui/run_library_ui.h"
#include "notify/notify_texts.h"
#include "notify/ui/download_notices.h"
#include "notify/ui/notify_ui_texts.h"
#include "session/system_path.h"
#include "shell/ui/main_window.h"
#include "support/frames.h"
#include "support/pty.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace korimet {
namespace {

using test::frameFor;
using test::runWithLaps;
using test::waitUntil;

// A session bus of the test's own: no service directories, so nothing is started on it and
// no notification daemon of the machine ever answers.
class PrivateBus {
  public:
    // Writes a bus config that lets any connection own any name and send anywhere, starts
    // dbus-daemon on it and takes the first printed line as the address. If any step fails the
    // address stays empty, which SetUp asserts against.
    explicit PrivateBus(const std::filesystem::path& dir) {
        const QString config = QString::fromStdString((dir / "bus.conf").string());
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(("<busconfig><type>session</type><listen>unix:tmpdir=" + dir.string() +
                    "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                    "<allow own=\"*\"/></policy></busconfig>")
                       .c_str());
        file.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                       QStringLiteral("--config-file=") + config});
        if (!daemon_.waitForStarted(10000)) return;
        // waitForReadyRead does the waiting; the loop ends on a full line or after a ten-second
        // timeout.
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    // Asks the daemon to stop, kills it if it has not stopped within five seconds, then waits
    // again to reap it.
    ~PrivateBus() {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    const QString& address() const { return address_; }
    // Qt keeps named connections, so each name must later be released with disconnectFromBus, as
    // TearDown does.
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    QProcess daemon_;
    QString address_;
};

// Holds the summary, body and hints of a Notify call, taken from argument positions 3, 4 and 6 of
// the eight the notification specification defines.
struct NotifyCall {
    QString summary;
    QString body;
    QVariantMap hints;
};

// Stands in for the desktop's notification service: records every Notify and answers it.
class FakeNotificationService : public QDBusVirtualObject {
  public:
    std::vector<NotifyCall> calls;

    QString introspect(const QString&) const override { return {}; }
    // Any other member, or a Notify without its eight arguments, is left unhandled. Each handled
    // call is answered with the number of calls so far as its notification id, so ids run 1, 2, 3.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("Notify")) return false;
        const QList<QVariant> args = message.arguments();
        if (args.size() != 8) return false;
        calls.push_back({args[3].toString(), args[4].toString(), qdbus_cast<QVariantMap>(args[6])});
        connection.send(message.createReply(QVariant::fromValue(uint(calls.size()))));
        return true;
    }
};

class DownloadNoticesTest : public test::WindowInTempFolder {
  protected:
    // The fixture's home folder holds both the bus socket and the library. The library folder goes
    // into the settings before the window is made and the run library attached.
    void SetUp() override {
        WindowInTempFolder::SetUp();
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        // Whatever else in this process asks for the session bus gets the private one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        library = home.path() / "runs";
        QSettings().setValue("Library/Folder", QString::fromStdString(library.string()));
        makeWindow();
        attachRunLibrary(window->addition());
    }
    // The window goes before the connections it was handed are closed. The settings are cleared so
    // the next test starts with the switches at their defaults.
    void TearDown() override {
        window.reset();
        if (serviceBus) QDBusConnection::disconnectFromBus(serviceName);
        QDBusConnection::disconnectFromBus(clientName);
        QSettings().clear();
        WindowInTempFolder::TearDown();
    }

    void serveNotifications() {
        serviceBus = std::make_unique<QDBusConnection>(bus.connect(serviceName));
        ASSERT_TRUE(serviceBus->isConnected());
        ASSERT_TRUE(serviceBus->registerVirtualObject(
            QStringLiteral("/org/freedesktop/Notifications"), &service));
        ASSERT_TRUE(serviceBus->registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    void attach() {
        attachDownloadNotices(window->addition(), bus.connect(clientName),
                              [this](const DesktopNotice& n) { fallenBack.push_back(n); });
    }
    QAction& item(const char* name) {
        return *window->findChild<QAction*>(QString::fromUtf8(name));
    }
    void feed(const QByteArray& bytes) { window->deviceLink().feedBytes(bytes); }
    // XOR with a nonzero mask always changes the final byte, which every test here expects to be
    // reported as a bad checksum.
    static QByteArray damaged(const LapData& run) {
        QByteArray bytes = frameFor(run);
        bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x5A);
        return bytes;
    }

    test::TempDir home;
    PrivateBus bus{home.path()};
    std::filesystem::path library;
    const QString serviceName = QStringLiteral("fakeNotifications");
    const QString clientName = QStringLiteral("korimetNotices");
    std::unique_ptr<QDBusConnection> serviceBus;
    FakeNotificationService service;
    std::vector<DesktopNotice> fallenBack;
};

// A run that beats the car's personal best, a run with a lap to check and a damaged frame,
// each said through the service in the window's words; the window's status bar keeps its text.
TEST_F(DownloadNoticesTest, EveryDownloadIsSaidThroughTheNotificationService) {
    // An earlier car 7 run with best 7.30 is kept first, so the first case, best 7.12, is worded
    // as a new personal best over 7.30.
    ASSERT_TRUE(
        keepRun(library.string(), runWithLaps({7.40, 7.30, 7.35}), {2026, 12, 10, 9, 0, 0}));
    serveNotifications();
    attach();
    const QString status = window->statusBar()->findChild<QLabel*>("sbStatusBarStatus")->text();

    // Urgency 1 for kept runs and 2 for the damaged frame match the notification specification's
    // normal and critical levels.
    const struct {
        const char* what;
        QByteArray bytes;
        QString summary;
        QString body;
        uchar urgency;
    } cases[] = {
        {"a new personal best", frameFor(runWithLaps({7.30, 7.12, 7.20})),
         QStringLiteral("カー 7 のランを受信しました"),
         QStringLiteral("3 周、ベスト 7.12、自己ベスト更新 (これまで 7.30)"), 1},
        {"a lap to check", frameFor(runWithLaps({7.20, 0.40, 7.30, 7.25, 7.40})),
         QStringLiteral("カー 7 のランを受信しました"),
         QStringLiteral("5 周、ベスト 7.20、要確認のラップ 1 周"), 1},
        {"a damaged frame", damaged(runWithLaps({7.0, 7.1})),
         QString::fromUtf8(notifytexts::kDropTitle), QString::fromUtf8(notifytexts::kBadChecksum),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = service.calls.size();
        feed(c.bytes);
        // Each case waits for one more Notify call and checks only the newest.
        ASSERT_TRUE(waitUntil([&] { return service.calls.size() > before; }));
        const NotifyCall& call = service.calls.back();
        EXPECT_EQ(call.summary, c.summary);
        EXPECT_EQ(call.body, c.body);
        EXPECT_EQ(call.hints.value("urgency").value<uchar>(), c.urgency);
        EXPECT_TRUE(call.hints.value("suppress-sound").toBool());  // the sound is off at first
        EXPECT_FALSE(call.hints.contains("sound-name"));
    }
    // After settling, exactly one call per case shows that no notice was sent twice.
    test::settle();
    EXPECT_EQ(service.calls.size(), std::size(cases));
    EXPECT_TRUE(fallenBack.empty());
    EXPECT_EQ(window->statusBar()->findChild<QLabel*>("sbStatusBarStatus")->text(), status);
}

// The switches: on and silent at first, each kept in the settings; the sound names a sound of
// the theme, and with the words off nothing is said at all.
TEST_F(DownloadNoticesTest, TheSwitchesTurnTheSoundOnAndTheWordsOff) {
    // Turning the sound on stores the setting and makes a damaged frame name the dialog-warning
    // sound. Turning the words off stores false, greys the sound switch out and stops every later
    // notice, through the service and the fallback alike.
    serveNotifications();
    attach();
    QAction& words = item(notifytexts::kNotifyMenuItemName);
    QAction& sound = item(notifytexts::kSoundMenuItemName);
    EXPECT_TRUE(words.isChecked());
    EXPECT_FALSE(sound.isChecked());

    sound.trigger();
    EXPECT_TRUE(QSettings().value(notifytexts::kSoundKey).toBool());
    feed(damaged(runWithLaps({7.0})));
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls[0].hints.value("sound-name").toString(), "dialog-warning");

    words.trigger();
    // With true as the default, this passes only once false has really been written.
    EXPECT_FALSE(QSettings().value(notifytexts::kNotifyKey, true).toBool());
    EXPECT_FALSE(sound.isEnabled());
    feed(damaged(runWithLaps({7.0})));
    feed(frameFor(runWithLaps({7.0, 7.1})));
    // Waiting until the good run is kept shows both frames were handled, so the unchanged count
    // means nothing was sent, not merely nothing yet.
    ASSERT_TRUE(waitUntil([&] { return !window->runSession().keptFileName().isEmpty(); }));
    test::settle();
    EXPECT_EQ(service.calls.size(), 1u);
    EXPECT_TRUE(fallenBack.empty());
}

// No notification service on the bus: the same words go to the fallback.
TEST_F(DownloadNoticesTest, WithoutAServiceTheWordsGoToTheFallback) {
    // No serveNotifications here, so no one owns the notifications name. The second body has no
    // personal-best part because the library holds no earlier run of the car.
    attach();
    feed(damaged(runWithLaps({7.0})));
    ASSERT_TRUE(waitUntil([&] { return fallenBack.size() == 1; }));
    EXPECT_EQ(fallenBack[0].title, QString::fromUtf8(notifytexts::kDropTitle));
    EXPECT_EQ(fallenBack[0].body, QString::fromUtf8(notifytexts::kBadChecksum));
    EXPECT_TRUE(fallenBack[0].failure);
    feed(frameFor(runWithLaps({7.0, 7.1})));
    ASSERT_TRUE(waitUntil([&] { return fallenBack.size() == 2; }));
    EXPECT_EQ(fallenBack[1].body, QStringLiteral("2 周、ベスト 7.00"));
    EXPECT_FALSE(fallenBack[1].failure);
}

}  // namespace
}  // namespace korimet
