/*
 * Implements the edit box, radio button and radio group widgets and the accessibility interfaces
 * that present them to a screen reader. EditControl sends every printable key press and every
 * input-method commit through AcceptsTyped, which builds the text as it would read after the
 * typing and checks it against the digits-only, typing-limit and width rules; Copy from the
 * keyboard or the menu goes through CopiedText. RadioControl only ever checks itself, and
 * RadioGroup holds guarded pointers to its buttons, so deleted buttons drop out of it.
 * CreateRadioAccessible and CreateGroupedWindowAccessible build the interfaces, and
 * DropEarlyAccessible discards any other interface Qt cached while a control was still being
 * constructed.
 */
#include "platform/Controls.h"

#include "platform/Win.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>

#include <algorithm>

namespace {
// QLineEdit keeps this many pixels between its contents rectangle and the
// text on either side.
constexpr int kLineEditHorizontalMargin = 2;
} // namespace

EditControl::EditControl(bool digitsOnly, bool autoScroll, QWidget* parent)
    : QLineEdit(parent), m_digitsOnly(digitsOnly), m_autoScroll(autoScroll)
{
}

int EditControl::InnerTextWidth() const
{
    // The style's contents rectangle for the frame, less the text margins and QLineEdit's fixed
    // margin on each side. For example, a contents width of 100 with no text margins leaves 96
    // pixels.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditHorizontalMargin;
}

void EditControl::ShrinkTextToFit()
{
    // Start again from the window's font, so a shorter text grows back.
    setFont(QFont());
    // Steps down a quarter point at a time until the text fits or 5 points is reached, so a
    // 9-point font takes at most 16 steps.
    QFont font = this->font();
    constexpr qreal kSmallestPoints = 5.0;
    while (QFontMetrics(font).horizontalAdvance(text()) > InnerTextWidth() &&
           font.pointSizeF() > kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    // When the text already fits, the reset font is kept as it is rather than set again
    // explicitly.
    if (font != this->font())
        setFont(font);
}

bool EditControl::AcceptsTyped(const QString& typed) const
{
    // Only the typed characters are checked for digits, never the text already in the box.
    if (m_digitsOnly) {
        for (const QChar c : typed) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    // The text as it would be after the typing: a selection is replaced, otherwise the typing goes
    // in at the cursor. For example, "123" with the cursor at the end and a limit of 3 becomes
    // "1234" and is refused, while "12" selected and replaced by "4" gives "43" and is accepted.
    QString after = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        after.remove(at, selectedText().size());
    }
    after.insert(at, typed);
    if (m_maxTyped > 0 && after.size() > m_maxTyped)
        return false;
    // The width is measured in the box's current font, which ShrinkTextToFit may have made
    // smaller.
    if (!m_autoScroll && fontMetrics().horizontalAdvance(after) > InnerTextWidth())
        return false;
    return true;
}

QString EditControl::CopiedText() const
{
    const QString selected = selectedText();
    // A rule given by the window takes precedence, for read-only boxes as well.
    if (copiedText)
        return copiedText(selected);
    // A read-only box loses its leading and trailing blanks; an editable box copies its selection
    // as it stands.
    return isReadOnly() ? selected.trimmed() : selected;
}

void EditControl::CopySelection() const
{
    const QString text = CopiedText();
    // With nothing selected the clipboard keeps what it had.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void EditControl::keyPressEvent(QKeyEvent* event)
{
    // In a read-only box Copy goes through CopySelection, so the trimmed or window-given text
    // reaches the clipboard.
    if (isReadOnly() && event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Chords with Ctrl, Alt or Meta pass unfiltered, which is why pasting is never filtered; keys
    // with no printable text, such as Backspace or the arrows, also pass.
    const bool command =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (!command && printable && !isReadOnly() && !AcceptsTyped(typed)) {
        // Accepting the refused key swallows it, so it neither edits the box nor travels on to the
        // parent.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditControl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (menu == nullptr)
        return;
    // The popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (isReadOnly()) {
        // The standard Copy would take the padding along.
        const QString copyText = QCoreApplication::translate("QLineEdit", "&Copy");
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) != copyText)
                continue;
            QObject::disconnect(action, &QAction::triggered, this, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { CopySelection(); });
        }
    }
    // A popup takes the activation with it, and offscreen and bare X servers
    // do not hand it back after a choice: the window menu's rule.
    QObject::connect(menu, &QMenu::triggered, this, [this] {
        // Runs only when an action is chosen, and only while the window is still shown.
        if (window()->isVisible())
            ReactivateWindow(window());
    });
    menu->popup(event->globalPos());
}

void EditControl::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed through an input method is typing too.
    if (!event->commitString().isEmpty() && !isReadOnly() && !AcceptsTyped(event->commitString())) {
        // A refused commit is replaced by an event with the same composition and attributes but no
        // committed text, so composing goes on while the committed text is dropped.
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void EditControl::focusInEvent(QFocusEvent* event)
{
    // The base handler runs first, so the box has its new focus state when the callback sees it.
    QLineEdit::focusInEvent(event);
    if (onFocusChange)
        onFocusChange(true);
}

void EditControl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (onFocusChange)
        onFocusChange(false);
}

RadioControl::RadioControl(const QString& text, QWidget* parent) : QRadioButton(parent)
{
    // Qt then never unchecks the siblings; the dialog does that for the run.
    setAutoExclusive(false);
    // The text only now: setting it makes Qt ask for the button's interface,
    // and a button still being built would get Qt's check box.
    DropEarlyAccessible(this);
    setText(text);
}

void RadioControl::nextCheckState()
{
    // Clicking a checked button leaves it checked instead of toggling it off.
    setChecked(true);
}

void RadioGroup::Add(RadioControl* radio)
{
    // Nothing stops a button being added twice; it would then be listed twice.
    m_buttons.append(radio);
    radio->m_group = this;
}

QList<RadioControl*> RadioGroup::Buttons() const
{
    QList<RadioControl*> alive;
    // A guarded pointer turns null when its button is destroyed, so Buttons skips it and keeps the
    // rest in order.
    for (const QPointer<RadioControl>& button : m_buttons) {
        if (button)
            alive.append(button.data());
    }
    return alive;
}

// ---------------------------------------------------------------------------
// Accessibility

namespace {

QString WithoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each '&' followed by another character is dropped and that character kept, so "&Yes"
        // gives "Yes", "&&" gives "&", and a trailing '&' stays.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain.append(text.at(i));
    }
    return plain;
}

/// A radio button as a radio button, with its checked state and its group
/// as its parent.
class RadioAccessible : public QAccessibleWidget {
  public:
    explicit RadioAccessible(RadioControl* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton)
    {
    }

    RadioControl* Radio() const { return static_cast<RadioControl*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = Radio()->accessibleName();
            // An accessible name set on the button wins over its text.
            return name.isEmpty() ? WithoutMnemonic(Radio()->text()) : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Radio()->isChecked();
        s.pressed = Radio()->isDown();
        return s;
    }

    QAccessibleInterface* parent() const override
    {
        // With a group the tree runs window, group, button; without one the button hangs from its
        // widget parent.
        if (RadioGroup* group = Radio()->Group())
            return QAccessible::queryAccessibleInterface(group);
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // Toggle is offered only while the button is enabled, ahead of the base class's actions.
        if (Radio()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != toggleAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (!Radio()->isEnabled())
            return;
        // As the operator's click: the window checks it and clears the rest
        // of its run. Shortly after, as Qt's own buttons do, so that an
        // assistive technology's call returns before a handler that opens a
        // window runs.
        Radio()->setFocus(Qt::OtherFocusReason);
        Radio()->animateClick();
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName == toggleAction())
            return {};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }
};

/// One run's radio buttons as a named grouping (AT-SPI's "panel", which
/// screen readers announce as the buttons' group).
class RadioGroupAccessible : public QAccessibleObject {
  public:
    explicit RadioGroupAccessible(RadioGroup* group) : QAccessibleObject(group) {}

    RadioGroup* Group() const { return static_cast<RadioGroup*>(object()); }

    QWindow* window() const override
    {
        // The group's parent is the window it was built with; a group that has lost it has no
        // window.
        QWidget* owner = qobject_cast<QWidget*>(Group()->parent());
        return owner ? owner->window()->windowHandle() : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QList<RadioControl*> buttons = Group()->Buttons();
        // An empty group counts as both invisible and disabled, since none_of over no buttons is
        // true.
        s.invisible =
            std::none_of(buttons.begin(), buttons.end(), [](QWidget* b) { return b->isVisible(); });
        s.disabled =
            std::none_of(buttons.begin(), buttons.end(), [](QWidget* b) { return b->isEnabled(); });
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Group()->Name() : QString();
    }
    QRect rect() const override
    {
        // The union of the buttons' rectangles; an empty group gives a null rectangle.
        QRect united;
        for (RadioControl* button : Group()->Buttons()) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button))
                united = united.united(iface->rect());
        }
        return united;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(Group()->parent());
    }
    int childCount() const override { return static_cast<int>(Group()->Buttons().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<RadioControl*> buttons = Group()->Buttons();
        if (index < 0 || index >= buttons.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(buttons.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        // A child that is no radio button casts to null, which is never in Buttons, so the result
        // is -1.
        return static_cast<int>(
            Group()->Buttons().indexOf(dynamic_cast<RadioControl*>(child->object())));
    }
};

/// A window whose radio buttons are listed through their groups: each group
/// stands where its first button does, the buttons inside it.
class GroupedWindowAccessible : public QAccessibleWidget {
  public:
    explicit GroupedWindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Dialog)
    {
    }

    // Children is rebuilt on every call, so counts and indexes follow the window's current
    // widgets.
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QObject*> children = Children();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(Children().indexOf(child->object())) : -1;
    }

  private:
    // The widgets Qt itself would list, a group in place of its buttons.
    QList<QObject*> Children() const
    {
        QList<QObject*> children;
        // Top-level windows, focus frames and menus are skipped. A group is listed once, where its
        // first button stands: a label, radio A and radio B of group G, then a button, give label,
        // G, button.
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w == nullptr || w->isWindow() || qobject_cast<QFocusFrame*>(w) ||
                qobject_cast<QMenu*>(w))
                continue;
            auto* radio = dynamic_cast<RadioControl*>(w);
            if (radio && radio->Group()) {
                if (!children.contains(radio->Group()))
                    children.append(radio->Group());
                continue;
            }
            children.append(w);
        }
        return children;
    }
};

} // namespace

QAccessibleInterface* CreateRadioAccessible(QObject* object)
{
    // Buttons are tested before groups; any other object gets null, which leaves it to Qt's other
    // factories.
    if (auto* radio = dynamic_cast<RadioControl*>(object))
        return new RadioAccessible(radio);
    if (auto* group = dynamic_cast<RadioGroup*>(object))
        return new RadioGroupAccessible(group);
    return nullptr;
}

QAccessibleInterface* CreateGroupedWindowAccessible(QWidget* window)
{
    return new GroupedWindowAccessible(window);
}

void DropEarlyAccessible(QObject* object)
{
    // Nothing asks early while no assistive technology listens, and asking
    // here would make every interface at start-up for nobody.
    if (!QAccessible::isActive())
        return;
    // The query creates an interface when none is cached yet; any interface other than one of
    // these three is deleted, so the next query after construction gets ours.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    const bool ours = dynamic_cast<RadioAccessible*>(iface) ||
                      dynamic_cast<RadioGroupAccessible*>(iface) ||
                      dynamic_cast<GroupedWindowAccessible*>(iface);
    if (iface && !ours)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}
