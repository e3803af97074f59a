#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "session/addition.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace korimet {

// Whether a setting made a car faster, from the runs the library holds: for each value of one
// note, the runs and laps behind it, the typical lap, the difference from the value run most
// with its interval, and whether that is larger than the day's noise. Worked out from the run
// store's rows as they are listed, so it follows every run kept or changed.
class EffectWindow : public QWidget {
    Q_OBJECT
  public:
    // A window of its own, owned by `addition.window`.
    explicit EffectWindow(const Addition& addition);

    // Shows the effect of `key` for `car` (none: every car); an empty key keeps the one chosen.
    void showFor(const std::string& key, std::optional<int> car);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void fillChoices();
    void recompute();

    Addition addition_;
    QComboBox* key_ = nullptr;
    QComboBox* car_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* explained_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace korimet
