#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QSettings>
#include <memory>

#include "device/settings/port_paths.h"
#include "device/ui/port_at_start.h"
#include "device/ui/serial_port.h"
#include "shell/ui/main_window.h"
#include "support/fake_dialogs.h"
#include "support/pty.h"
#include "support/window_fixture.h"

namespace korimet {
namespace {

namespace t = portstarttexts;

// A start of the program: the window with the option attached, COM3 behind a
// pseudo-terminal, and what the event loop does once it runs.
class PortAtStart : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings().clear();
        ASSERT_TRUE(pty.ok());
        QSettings().setValue(QStringLiteral("Ports/COM3"), pty.path());
    }
    void TearDown() override {
        window.reset();
        QSettings().clear();
    }
    // The program before ends first, its port closed on the way out.
    void start() {
        window.reset();
        window = test::windowWithFakeDialogs(dialogs);
        attachPortAtStart(window->addition());
        test::settle();
    }
    bool portOpen() const { return window->findChild<SerialPortSurface*>()->isOpen(); }
    QAction& option() const { return *window->findChild<QAction*>(t::kMenuItemName); }
    QString combo() const { return window->findChild<QComboBox*>("Combo1")->currentText(); }

    test::Pty pty;
    std::unique_ptr<MainWindow> window;
    test::FakeDialogs* dialogs = nullptr;
};

// Off at first: a pick is not written down and the next start opens nothing, as the
// original start does.
TEST_F(PortAtStart, OffTheStartOpensNoPortAndNoPortIsWritten) {
    start();
    EXPECT_FALSE(option().isChecked());
    window->deviceLink().openPortFromMenu(3);
    ASSERT_TRUE(portOpen());
    EXPECT_FALSE(QSettings().contains(t::kPortKey));
    start();
    EXPECT_FALSE(portOpen());
    EXPECT_EQ(combo(), QStringLiteral("通信ポート"));
    EXPECT_TRUE(dialogs->calls.empty());
}

// On, the port open then and every later pick is kept, and the next start opens it as the
// menu would: the combo box shows it.
TEST_F(PortAtStart, OnTheLastPortOpensAtTheNextStart) {
    start();
    window->deviceLink().openPortFromMenu(3);
    option().trigger();
    EXPECT_TRUE(QSettings().value(t::kEnabledKey).toBool());
    EXPECT_EQ(QSettings().value(t::kPortKey).toInt(), 3);
    start();
    EXPECT_TRUE(option().isChecked());
    EXPECT_TRUE(portOpen());
    EXPECT_EQ(combo(), QStringLiteral("COM3"));
    EXPECT_TRUE(dialogs->calls.empty());
}

}  // namespace
}  // namespace korimet
