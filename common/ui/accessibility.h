#pragma once

class QLabel;
class QObject;
class QString;
class QWidget;

// What a screen reader is told beyond a control's own text: how a widget is announced, and
// that a text it reads has changed. Invisible: nothing here changes what is drawn.
namespace korimet {

// A top-level QWidget is announced as a window, not as a plain filler.
void announceAsWindow(QWidget& widget);
// A picture that repeats what is said beside it (a shadow under a title): not read at all.
void hideFromReaders(QWidget& widget);
// A label showing a value beside a name of its own (set as its accessible name): the
// reader hears the name, and the text shown now as its description.
void readAsValue(QLabel& label);
// Shows `text` in a label read as a value and tells a running reader when it changed.
void showValueText(QLabel& label, const QString& text);

// A running reader keeps what it read until told; call after a control's description (or
// the text it reads as one) changed.
void announceDescriptionChanged(QObject& control);
void announceNameChanged(QObject& control);

}  // namespace korimet
