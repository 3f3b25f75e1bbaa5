#include "form1.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "picture_label.h"
#include "platform/tool_run.h"
#include "platform/user_dialogs.h"
#include "texts.h"

namespace {

constexpr int kClientWidth = 239;
constexpr int kClientHeight = 271;

QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

QFont BoldFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

QLabel* Picture(QWidget* parent, const char* resource, const QRect& geometry)
{
    auto* label = new PictureLabel(QString::fromLatin1(resource), parent);
    label->setGeometry(geometry);
    return label;
}

QPushButton* Button(QWidget* parent, const char* caption, const QRect& geometry)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    // Outside a dialog Qt presses a focused button with the space bar only;
    // this makes Enter press it too.
    button->setAutoDefault(true);
    return button;
}

// The arrows were laid out for a bitmap font whose "- - ->" just fills the
// label's 32 x 16 pixels; the font that stands in for it may be wider. The
// letter spacing is narrowed, then the size reduced, until the whole text
// fits.
QFont FittedFont(QFont font, const QString& text, const QSize& room)
{
    for (int pixels = 13; pixels >= 6; --pixels) {
        font.setPixelSize(pixels);
        for (const qreal spacing : {0.0, -0.5, -1.0}) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
            const QFontMetrics metrics(font);
            const int width = qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
            if (width <= room.width() && metrics.height() <= room.height())
                return font;
        }
    }
    return font;
}

QLabel* Arrow(QWidget* parent, const QRect& geometry)
{
    const QString caption = QString::fromUtf8(ArrowCaption);
    auto* label = new QLabel(caption, parent);
    label->setFont(FittedFont(BoldFont(), caption, geometry.size()));
    label->setGeometry(geometry);
    return label;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 128})
        icon.addFile(QStringLiteral(":/images/farovi-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

TForm1::TForm1(UserDialogs& userDialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dialogs(userDialogs), toolProgram(FindToolProgram())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(FormCaption));
    setWindowIcon(ApplicationIcon());
    setFixedSize(kClientWidth, kClientHeight);
    setFont(WindowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    CreateComponents();
}

// A window that goes without being closed (its program ends otherwise) still
// leaves the files as a close does.
TForm1::~TForm1()
{
    LeaveFiles();
}

void TForm1::CreateComponents()
{
    Image3 = Picture(this, ":/images/places_table.jpg", QRect(24, 16, 83, 77));
    Image3->setObjectName(QStringLiteral("Image3"));
    Label2 = Arrow(this, QRect(115, 38, 32, 16));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = Arrow(this, QRect(115, 51, 32, 16));
    Label3->setObjectName(QStringLiteral("Label3"));
    Image1 = Picture(this, ":/images/point_marker.jpg", QRect(152, 16, 63, 72));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);

    Button3 = Button(this, CategoriesButtonCaption, QRect(24, 112, 193, 33));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QString::fromUtf8(CategoriesButtonHint));
    Button1 = Button(this, ConvertButtonCaption, QRect(24, 160, 105, 25));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QString::fromUtf8(ConvertButtonHint));
    Image2 = Picture(this, ":/images/database.jpg", QRect(144, 160, 68, 63));
    Image2->setObjectName(QStringLiteral("Image2"));
    Button2 = Button(this, ExitButtonCaption, QRect(24, 200, 105, 25));
    Button2->setObjectName(QStringLiteral("Button2"));

    Panel1 = new QLabel(QString::fromUtf8(PanelInitialCaption), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 240, kClientWidth, 31);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFont(BoldFont());
    Panel1->setAutoFillBackground(true);
    QPalette panelColours = Panel1->palette();
    // A light grey, as the text of inactive window captions is on the desktop
    // this window was laid out for; the toolkit has no such colour role.
    panelColours.setColor(QPalette::Window, QColor(0xd4, 0xd0, 0xc8));
    panelColours.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(panelColours);

    // Tab order 0, 2, 1: the focus starts on Button3, then Button2, Button1.
    setTabOrder(Button3, Button2);
    setTabOrder(Button2, Button1);
    Button3->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !activationSeen) {
        activationSeen = true;
        // Queued, so that the handler's dialogs do not open inside the
        // activation event itself.
        QMetaObject::invokeMethod(this, &TForm1::FormActivate, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Show && !shownBefore) {
        shownBefore = true;
        CentreOnDesktop();
        // Without a window manager a new window is not activated by itself.
        QMetaObject::invokeMethod(this, [this] { activateWindow(); }, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

// Before the window is mapped its frame may still be unknown; then the
// client area is centred instead.
void TForm1::CentreOnDesktop()
{
    if (const QScreen* desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::Button2Click()
{
    close();
}
