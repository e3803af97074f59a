#include "shell/ui/accessible_names.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "common/ui/accessibility.h"
#include "common/ui/ui_text.h"
#include "shell/ui/shell_texts.h"

namespace korimet {

namespace {

void nameControl(QWidget& window, const char* objectName, const char* name) {
    if (auto* control = window.findChild<QWidget*>(QLatin1String(objectName))) {
        setFixedText(control, name, TextRole::AccessibleName);
    }
}

// captionName may be null for a value with no caption of its own.
void nameValue(QWidget& window, const char* valueName, const char* captionName, const char* name) {
    auto* value = window.findChild<QLabel*>(QLatin1String(valueName));
    if (!value) return;
    // Marked first: naming it may already make its interface, which is then kept.
    readAsValue(*value);
    setFixedText(value, name, TextRole::AccessibleName);
    if (!captionName) return;
    if (auto* caption = window.findChild<QLabel*>(QLatin1String(captionName))) {
        caption->setBuddy(value);  // tells the reader which caption labels the value
    }
}

}  // namespace

void nameControlsForScreenReaders(QWidget& window) {
    nameControl(window, "MSFlexGrid1", texts::kGridAccessibleName);
    nameControl(window, "MSChart1", texts::kChartAccessibleName);
    nameControl(window, "RichTextBox1", texts::kMemoAccessibleName);
    nameControl(window, "Combo1", texts::kPortComboAccessibleName);
    // The port box's read-only text field is a part of its own to a reader.
    if (auto* port = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
        port && port->lineEdit()) {
        setFixedText(port->lineEdit(), texts::kPortComboAccessibleName, TextRole::AccessibleName);
    }
    nameControl(window, "Shape1", texts::kRunBlockAccessibleName);
    nameControl(window, "Shape4", texts::kLapBlockAccessibleName);
    struct Value {
        const char* value;
        const char* caption;
        const char* name;
    };
    const Value values[] = {
        {"Label4", "Label10", texts::kCarIdAccessibleName},
        {"Label5", "Label11", texts::kLapCountAccessibleName},
        {"Label6", "Label1", texts::kTargetAccessibleName},
        {"Label17", "Label16", texts::kBestAccessibleName},
        {"Label21", "Label20", texts::kWorstAccessibleName},
        {"Label19", "Label18", texts::kAverageAccessibleName},
        {"Label25", nullptr, texts::kBestDiffAccessibleName},
        {"Label26", nullptr, texts::kWorstDiffAccessibleName},
        {"Label27", nullptr, texts::kAverageDiffAccessibleName},
        {"Label7", nullptr, texts::kRaceLineAccessibleName},
    };
    for (const Value& v : values) nameValue(window, v.value, v.caption, v.name);
}

}  // namespace korimet
