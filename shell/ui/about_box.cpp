/*
 * Builds the fixed-size modal about dialog. A Twips converter is set from the screen's logical
 * DPI, and every label and the button are placed by absolute twip rectangles, so the whole layout
 * grows with the screen. The title is drawn twice: a grey shadow 50 twips right of and 20 twips
 * below a blue front copy. Only the front copy is left visible to screen readers. showAboutBox
 * builds the dialog on the stack and runs it modally.
 */
#include "shell/ui/about_box.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "common/text_mark.h"
#include "common/ui/accessibility.h"
#include "common/ui/icon_resources.h"
#include "common/ui/ui_text.h"

namespace korimet {
namespace {

constexpr const char* kAboutCaption = KORIMET_TR("Korimet", "ﾊﾞｰｼﾞｮﾝ情報 Korimet");
constexpr const char* kAboutIconAccessibleName = KORIMET_TR("Korimet", "Korimet のアイコン");
constexpr const char* kApplicationTitle = "Korimet";

// The layout is drawn in twips; 1440 to the inch.
class Twips {
  public:
    // A zero or negative DPI falls back to 96, so no size can come out zero or negative.
    explicit Twips(double dotsPerInch) : dpi_(dotsPerInch > 0 ? dotsPerInch : 96.0) {}
    // Example: at 96 DPI, 5295 twips gives 5295*96/1440 = 353 pixels; at 144 DPI it gives 529.5,
    // which qRound makes 530.
    int operator()(int twips) const { return qRound(twips * dpi_ / 1440.0); }
    QRect rect(int left, int top, int width, int height) const {
        // Each of the four values is rounded on its own, so an edge can land a pixel away from
        // where left plus width would put it.
        return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }

  private:
    double dpi_;
};

QFont titleFont(double pointSize) {
    QFont font(QStringLiteral("Arial Black"));
    font.setStyleHint(QFont::SansSerif);  // a heavy sans where that face is missing
    font.setWeight(QFont::Black);
    font.setPointSizeF(pointSize);
    font.setItalic(true);
    return font;
}

QLabel* addLabel(QWidget* box, const char* name, const QRect& place, const QFont& font) {
    auto* label = new QLabel(box);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    label->setFont(font);
    return label;
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

QString aboutVersionText() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(KORIMET_VERSION_MAJOR)
        .arg(KORIMET_VERSION_MINOR)
        .arg(KORIMET_VERSION_PATCH);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setFixedText(this, kAboutCaption, TextRole::WindowTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    // Uses the parent's screen when there is a parent, else the primary screen; either can be
    // absent, hence the 96 fallback below.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const Twips twips(screen ? screen->logicalDotsPerInch() : 96.0);
    // At 96 DPI this gives 353 x 68 pixels, and the user cannot resize it.
    setFixedSize(twips(5295), twips(1020));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setGeometry(twips.rect(240, 240, 540, 540));
    // The pixmap is taken after the geometry is set, so it is asked for at the label's final size.
    icon->setPixmap(applicationIcon().pixmap(icon->size()));
    icon->setAlignment(Qt::AlignCenter);
    setFixedText(icon, kAboutIconAccessibleName, TextRole::AccessibleName);

    // Index 0 is the grey shadow; index 1 is made later so that it sits on top.
    const QString title = QString::fromUtf8(kApplicationTitle);
    // The shadow is made first so that it lies under the front copy; raise() below makes that
    // order certain.
    QLabel* shadow =
        addLabel(this, "lblTitle_0", twips.rect(1050, 120, 4095, 480), titleFont(20.25));
    hideFromReaders(*shadow);  // before its text: the title is read once, from the front label
    setTextColor(shadow, QColor(0x80, 0x80, 0x80));
    shadow->setText(title);
    QLabel* front =
        addLabel(this, "lblTitle_1", twips.rect(1000, 100, 4095, 480), titleFont(20.25));
    setTextColor(front, QColor(0x80, 0x80, 0xFF));
    front->setText(title);
    front->raise();

    // Reuses the heavy italic title face at 12 points for the version line.
    QLabel* version = addLabel(this, "lblVersion", twips.rect(1050, 600, 2295, 345), titleFont(12));
    version->setText(aboutVersionText());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twips.rect(3600, 600, 1467, 345));
    // As the default button, Enter activates it.
    ok->setDefault(true);
    ok->setFocus();
    // Esc already rejects a QDialog, which closes it just the same.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void showAboutBox(QWidget* parent) {
    // The box lives only for this call: exec() blocks until it closes, and the box is destroyed on
    // return.
    AboutBox box(parent);
    box.exec();
}

}  // namespace korimet
