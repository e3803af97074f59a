/*
 * Hooks download notices into the main window. DownloadNotices hears of runs the store kept and
 * frames the session dropped, turns them into news and words, and shows them through
 * FreedesktopNotices while the words switch is on. A kept run needs the library's rows for the
 * earlier personal best, so it waits in a queue until the store's listed signal says the queue.
 * The no-argument attachDownloadNotices uses the session bus, with a TrayNotices fallback; the
 * object belongs to the window.
 */
#include "notify/ui/download_notices.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/ui_text.h"
#include "corrections/settings/limit_settings.h"
#include "library/settings/library_folder.h"
#include "library/store/run_store.h"
#include "notify/download_news.h"
#include "notify/news_words.h"
#include "notify/ui/notify_ui_texts.h"
#include "session/addition.h"
#include "session/run_session.h"
#include "session/system_path.h"

namespace korimet {

namespace {

namespace t = notifytexts;

// A checkable menu item whose state is read from the settings key, or byDefault when the key is
// unset, and written back on every toggle.
QAction* addSwitch(QMenu& menu, const char* text, const char* name, const char* key,
                   bool byDefault) {
    QAction* action = menu.addAction(QString());  // the menu owns it
    setFixedText(action, text);
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(true);
    action->setChecked(QSettings().value(QString::fromUtf8(key), byDefault).toBool());
    QObject::connect(action, &QAction::toggled, action,
                     [key](bool on) { QSettings().setValue(QString::fromUtf8(key), on); });
    return action;
}

// Says what arrives. A kept run waits for the library's rows, which give the car's personal
// best before it; the store is opened on the library if nothing has opened it yet.
class DownloadNotices : public QObject {
  public:
    DownloadNotices(const Addition& addition, QDBusConnection bus, NoticeFallback fallback)
        : QObject(&addition.window), session_(addition.session), store_(addition.runs) {
        addition.menu.addSeparator();
        words_ = addSwitch(addition.menu, t::kNotifyMenuItem, t::kNotifyMenuItemName, t::kNotifyKey,
                           true);
        sound_ =
            addSwitch(addition.menu, t::kSoundMenuItem, t::kSoundMenuItemName, t::kSoundKey, false);
        // The sound switch is usable only while the words switch is on, both at the start and
        // after every toggle.
        sound_->setEnabled(words_->isChecked());
        connect(words_, &QAction::toggled, sound_, &QAction::setEnabled);
        notices_ = new FreedesktopNotices(std::move(bus), std::move(fallback), this);  // owned
        connect(&store_, &RunStore::runKept, this, &DownloadNotices::onKept);
        connect(&session_, &RunSession::frameDropped, this,
                [this] { say(notify::droppedFrameNews(notify::DropReason::BadChecksum)); });
        connect(&store_, &RunStore::listed, this, &DownloadNotices::sayWaiting);
    }

  private:
    struct Waiting {
        RunView run;
        std::string relativePath;
    };

    // Every download the library kept, also one a later download replaced in the window
    // before its copy was written.
    void onKept(const StoreRunKept& result) {
        // Nothing is queued while the words are off, so turning them on later says nothing of runs
        // kept before.
        if (!result.kept || !words_->isChecked()) return;
        const std::string folder = systemPath(libraryFolder());
        // Relative to the library folder and in generic form, so it matches the path the library's
        // rows give and personalBestOf can leave this run out.
        const std::string relative =
            std::filesystem::path(result.kept.path).lexically_relative(folder).generic_string();
        const SuspectLimits limits = readSuspectLimits(QSettings());
        waiting_.push_back({viewRun(result.data, limits), relative});
        // If the store is on another folder, it is opened on the library and the queue waits for
        // listed. If the store is still listing, its listed signal says the queue. Otherwise the
        // rows are current and the queue is said now.
        if (store_.folder() != folder) {
            store_.open(folder, limits);
        } else if (!store_.listing()) {
            sayWaiting();
        }
    }

    void sayWaiting() {
        std::vector<Waiting> runs;
        // The queue is swapped out first, so each waiting run is said once even if another is
        // queued while these are said.
        runs.swap(waiting_);
        for (const Waiting& w : runs) {
            const int car = w.run.data.carId;
            say(notify::keptRunNews(w.run,
                                    notify::personalBestOf(store_.entries(), car, w.relativePath)));
        }
    }

    void say(const notify::DownloadNews& news) {
        // Checked here too because a dropped frame comes straight to this method.
        if (!words_->isChecked()) return;
        const notify::NewsWords words = notify::wordsFor(news, uiWording());
        notices_->show({QString::fromStdString(words.title), QString::fromStdString(words.body),
                        news.kind == notify::NewsKind::FrameDropped, sound_->isChecked()});
    }

    RunSession& session_;
    RunStore& store_;
    QAction* words_ = nullptr;
    QAction* sound_ = nullptr;
    FreedesktopNotices* notices_ = nullptr;
    std::vector<Waiting> waiting_;
};

}  // namespace

void attachDownloadNotices(const Addition& addition, QDBusConnection bus, NoticeFallback fallback) {
    new DownloadNotices(addition, std::move(bus), std::move(fallback));  // owned by the window
}

void attachDownloadNotices(const Addition& addition) {
    auto* tray = new TrayNotices(addition.dialogs, &addition.window);  // owned by the window
    attachDownloadNotices(addition, QDBusConnection::sessionBus(),
                          [tray](const DesktopNotice& notice) { tray->show(notice); });
}

}  // namespace korimet
