#include "device/ui/port_at_start.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <memory>

#include "common/ui/ui_text.h"
#include "device/settings/port_paths.h"
#include "session/addition.h"
#include "session/run_session.h"

namespace korimet {

namespace t = portstarttexts;

void attachPortAtStart(const Addition& addition) {
    QAction* action = addition.menu.addAction(QString());  // the menu owns it
    setFixedText(action, t::kMenuItem);
    action->setObjectName(QString::fromUtf8(t::kMenuItemName));
    action->setCheckable(true);
    action->setChecked(QSettings().value(t::kEnabledKey, false).toBool());
    // The port of this run of the program, so that turning the option on keeps the one open.
    auto lastOpened = std::make_shared<int>(0);
    RunSession* session = &addition.session;
    QObject::connect(session, &RunSession::portOpened, action, [action, lastOpened](int n) {
        *lastOpened = n;
        if (action->isChecked()) QSettings().setValue(t::kPortKey, n);
    });
    QObject::connect(action, &QAction::toggled, action, [lastOpened](bool on) {
        QSettings settings;
        settings.setValue(t::kEnabledKey, on);
        if (on && *lastOpened != 0) settings.setValue(t::kPortKey, *lastOpened);
    });
    if (!action->isChecked()) return;
    bool ok = false;
    const int port = QSettings().value(t::kPortKey).toInt(&ok);
    if (!ok || port < kFirstPort || port > kLastPort) return;
    // Once the event loop runs, so that a port that cannot be opened says so over the window.
    QTimer::singleShot(0, action, [session, port] { session->requestPort(port); });
}

}  // namespace korimet
