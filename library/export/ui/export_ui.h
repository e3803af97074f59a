#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "library/run_library.h"

namespace korimet {

struct Addition;
struct StoreExported;

// 書き出し... of the library window: the rows it shows, in its order, written through the run
// store as a workbook or a CSV for the spreadsheet of the user's locale, the save dialog
// starting where the last export went.
class RunExport : public QObject {
    Q_OBJECT
  public:
    RunExport(const Addition& addition, QObject* parent);

    // Asks where, then hands the rows to the store; nothing when the racer cancels.
    void start(std::vector<LibraryEntry> rows);
    bool busy() const { return job_ != 0; }

  signals:
    // What the window's status line says: under way, done, or failed.
    void status(const QString& text);

  private:
    void done(const StoreExported& result);

    const Addition& addition_;
    std::uint64_t job_ = 0;
};

}  // namespace korimet
