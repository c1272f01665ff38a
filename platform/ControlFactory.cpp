#include "platform/ControlFactory.h"

#include "platform/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

QSize BaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

qreal DesktopFontScale()
{
    const QFont desktop = QApplication::font();
    qreal points = desktop.pointSizeF();
    if (points <= 0 && desktop.pixelSize() > 0) {
        // A theme may give its font in pixels; compare it in points.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        points = desktop.pixelSize() * 72.0 / dpi;
    }
    return points > 0 ? points / kUntouchedDesktopPoints : 1.0;
}

QFont TemplateFont(const DialogTemplate& t)
{
    QFont font(QString::fromLatin1(t.fontName));
    const qreal scale = DesktopFontScale();
    if (scale == 1.0)
        font.setPointSize(t.pointSize);
    else
        font.setPointSizeF(t.pointSize * scale);
    return font;
}

QIcon WindowIconWithApplicationSizes(const QIcon& own)
{
    QIcon icon = own;
    const QIcon application = QGuiApplication::windowIcon();
    const QList<QSize> ownSizes = own.availableSizes();
    for (const QSize& size : application.availableSizes()) {
        if (!ownSizes.contains(size))
            icon.addPixmap(application.pixmap(size, 1.0));
    }
    return icon;
}

namespace {

// A font is never shrunk below this, however little room there is.
constexpr qreal kSmallestPoints = 5.0;
// A letter is drawn at most this much closer to the next before the font
// is made smaller instead.
constexpr qreal kTightestSpacing = 1.0;

QString TextOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    return {};
}

int WidestLine(const QFont& font, const QStringList& lines)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

int TextRoom(const QWidget* control)
{
    const QStyle* style = control->style();
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = label->margin();
        int indent = label->indent();
        // A framed label without an indent of its own keeps half an x from
        // its frame at the aligned side; the other side needs as much.
        if (indent < 0)
            indent = label->frameWidth() > 0
                         ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin
                         : 0;
        return label->contentsRect().width() - 2 * margin - 2 * std::max(indent, 0);
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(control)) {
        return radio->width() -
               style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Half the style's button margin on either side of the text.
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
               style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->width() - 2 * style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, box);
    return -1;
}

void FitTextToRoom(QWidget* control)
{
    const QString text = TextOf(control);
    const int room = TextRoom(control);
    if (text.isEmpty() || room < 0)
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QFont font = control->font();
    const int needed = WidestLine(font, lines);
    if (needed <= room)
        return;
    qsizetype gaps = 0;
    for (const QString& line : lines)
        gaps = std::max(gaps, line.size() - 1);
    const qreal perGap =
        gaps > 0 ? static_cast<qreal>(needed - room) / static_cast<qreal>(gaps) : 0;
    if (gaps > 0 && perGap + 0.05 <= kTightestSpacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, -(perGap + 0.05));
        if (WidestLine(font, lines) <= room) {
            control->setFont(font);
            return;
        }
    }
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    while (WidestLine(font, lines) > room && font.pointSizeF() > kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    control->setFont(font);
}

std::vector<std::unique_ptr<CWnd>> CreateDialogControls(const DialogTemplate& t, QWidget* window,
                                                        const ControlEvents& events)
{
    std::vector<std::unique_ptr<CWnd>> controls;
    const QFont font = TemplateFont(t);
    window->setFont(font);
    const QSize base = BaseUnits(font);
    const auto px = [&](int x, int y, int cx, int cy) {
        return QRect(MulDiv(x, base.width(), 4), MulDiv(y, base.height(), 8),
                     MulDiv(cx, base.width(), 4), MulDiv(cy, base.height(), 8));
    };

    window->setWindowTitle(QString::fromLatin1(t.caption));
    if (t.accessibleDescription)
        window->setAccessibleDescription(QString::fromLatin1(t.accessibleDescription));
    window->setFixedSize(px(0, 0, t.cx, t.cy).size());

    Qt::WindowFlags flags = (t.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if (t.style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (t.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);

    std::vector<QWidget*> groupBoxes;
    // The radio buttons of each run, for screen readers; a run ends where
    // the next control that starts a group stands.
    RadioGroup* group = nullptr;
    QString groupName;
    bool groupNamed = true;
    const auto nameGroup = [&] {
        if (group)
            group->SetName(groupNamed ? groupName : QString());
    };
    for (const DialogItemTemplate& item : t.items) {
        if (item.style & WS_GROUP) {
            nameGroup();
            group = nullptr;
        }
        const QString text = item.text ? QString::fromLatin1(item.text) : QString();
        QWidget* widget = nullptr;
        switch (item.kind) {
        case ControlKind::Edit: {
            auto* edit = new EditControl((item.style & ES_NUMBER) != 0,
                                         (item.style & ES_AUTOHSCROLL) != 0, window);
            edit->setFrame((item.style & WS_BORDER) != 0);
            edit->setAlignment(((item.style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
            edit->setReadOnly((item.style & ES_READONLY) != 0);
            edit->setText(text);
            if (edit->isReadOnly() && !(item.style & ES_AUTOHSCROLL))
                QObject::connect(edit, &QLineEdit::textChanged, edit,
                                 [edit] { edit->ShrinkTextToFit(); });
            const UINT id = static_cast<UINT>(item.id);
            QObject::connect(edit, &QLineEdit::textChanged, window,
                             [&events, id] { events.command(id, EN_CHANGE); });
            edit->onFocusChange = [&events, id](bool gained) {
                events.command(id, gained ? EN_SETFOCUS : EN_KILLFOCUS);
            };
            widget = edit;
            break;
        }
        case ControlKind::RadioButton: {
            auto* radio = new RadioControl(text, window);
            // A group is named by the description its buttons share.
            const QString description = item.accessibleDescription
                                            ? QString::fromLatin1(item.accessibleDescription)
                                            : QString();
            if (group == nullptr) {
                group = new RadioGroup(window);
                groupName = description;
                groupNamed = true;
            } else if (description != groupName) {
                groupNamed = false;
            }
            group->Add(radio);
            widget = radio;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, window);
            button->setAutoDefault(false);
            button->setDefault((item.style & BS_DEFPUSHBUTTON) != 0);
            const UINT id = static_cast<UINT>(item.id);
            QObject::connect(button, &QPushButton::clicked, window,
                             [&events, id] { events.command(id, BN_CLICKED); });
            widget = button;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(text, window);
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            groupBoxes.push_back(box);
            widget = box;
            break;
        }
        case ControlKind::Static: {
            auto* label = new QLabel(text, window);
            label->setTextFormat(Qt::PlainText);
            Qt::Alignment align = (item.style & SS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
            align |= (item.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
            label->setAlignment(align);
            label->setWordWrap(!(item.style & SS_CENTERIMAGE));
            if (item.style & SS_SUNKEN) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setLineWidth(1);
            }
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(window);
            if (HICON icon = LoadIconResource(item.resourceId)) {
                const int size = GetSystemMetrics(SM_CXICON);
                label->setPixmap(icon->pixmap(size, size));
            }
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
            break;
        }
        }

        QRect rect = px(item.x, item.y, item.cx, item.cy);
        if (item.kind == ControlKind::Icon) {
            // An icon shows at its own size from the item's corner.
            const int size = GetSystemMetrics(SM_CXICON);
            rect.setSize({size, size});
        }
        widget->setGeometry(rect);
        if (item.accessibleName)
            widget->setAccessibleName(QString::fromLatin1(item.accessibleName));
        if (item.accessibleDescription)
            widget->setAccessibleDescription(QString::fromLatin1(item.accessibleDescription));
        FitTextToRoom(widget);

        const bool interactive = item.kind == ControlKind::Edit ||
                                 item.kind == ControlKind::RadioButton ||
                                 item.kind == ControlKind::PushButton;
        // Our own tab chain decides where Tab goes; Qt only needs to know
        // which widgets may take the focus at all.
        widget->setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
        if (interactive)
            widget->installEventFilter(window);

        auto control = std::make_unique<CWnd>(widget, item.id, item.kind, item.style);
        if (item.kind == ControlKind::RadioButton) {
            CWnd* self = control.get();
            QObject::connect(static_cast<RadioControl*>(widget), &QAbstractButton::clicked, window,
                             [&events, self] {
                                 events.radioClicked(self);
                                 events.command(static_cast<UINT>(self->GetDlgCtrlID()),
                                                BN_CLICKED);
                             });
        }
        controls.push_back(std::move(control));
    }
    nameGroup();
    // Group boxes frame their rows from behind, as the template draws them.
    for (QWidget* box : groupBoxes)
        box->lower();
    return controls;
}
