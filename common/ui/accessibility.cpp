#include "common/ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace korimet {

namespace {

constexpr const char* kRoleProperty = "korimetAccessibleRole";
constexpr int kAsWindow = 1;
constexpr int kHidden = 2;
constexpr int kValue = 3;

class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
};

// Kept out of the reader's way: no name, no description, not on the screen for it.
class HiddenAccessible : public QAccessibleWidget {
  public:
    explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.offscreen = true;
        return s;
    }
};

// Its description is the value shown now, so the reader follows every redraw.
class ValueLabelAccessible : public QAccessibleWidget {
  public:
    explicit ValueLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* markedFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    switch (widget->property(kRoleProperty).toInt()) {
        case kAsWindow:
            return new WindowAccessible(widget);  // owned by QAccessible
        case kHidden:
            return new HiddenAccessible(widget);  // owned by QAccessible
        case kValue:
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                return new ValueLabelAccessible(label);  // owned by QAccessible
            }
            return nullptr;
        default:
            return nullptr;
    }
}

// Before anything asks for the widget's interface: Qt keeps the first one made.
void mark(QWidget& widget, int role) {
    QAccessible::installFactory(markedFactory);  // Qt ignores a second install
    widget.setProperty(kRoleProperty, role);
}

void announce(QObject& control, QAccessible::Event event) {
    QAccessibleEvent changed(&control, event);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace

void announceAsWindow(QWidget& widget) { mark(widget, kAsWindow); }

void hideFromReaders(QWidget& widget) { mark(widget, kHidden); }

void readAsValue(QLabel& label) { mark(label, kValue); }

void showValueText(QLabel& label, const QString& text) {
    if (label.text() == text) return;
    label.setText(text);
    announceDescriptionChanged(label);
}

void announceDescriptionChanged(QObject& control) {
    announce(control, QAccessible::DescriptionChanged);
}

void announceNameChanged(QObject& control) { announce(control, QAccessible::NameChanged); }

}  // namespace korimet
